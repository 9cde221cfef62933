// Which translation the program loads for the system's locale, and that a loaded one reaches the texts.
#include "Program.h"
#include "SystemUtils.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Covers the two steps that give the program its language: turning a locale into the base name of
// a translation file, and loading that file from a folder into the running application. The first
// step is a table test, in which Qt Test feeds each row of the _data slot to the slot of the same
// name. The second works on a temporary folder holding one real German file, and judges success by
// what QCoreApplication::translate returns. Installed translators are shared by the whole
// application, so the test removes its own again.
class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void translationFileNames_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("baseName");
        // For Chinese the territory decides the script: TW, HK and MO give the traditional file,
        // CN and SG the simplified one. The comparison is case-sensitive, so the lower-case names
        // here and the capitalised ones further down must stay exactly as spelled.
        QTest::newRow("zh_TW") << "zh_TW"
                               << "chinese_traditional";
        QTest::newRow("zh_HK") << "zh_HK"
                               << "chinese_traditional";
        QTest::newRow("zh_MO") << "zh_MO"
                               << "chinese_traditional";
        QTest::newRow("zh_CN") << "zh_CN"
                               << "chinese_simplified";
        QTest::newRow("zh_SG") << "zh_SG"
                               << "chinese_simplified";
        // Both written forms of Norwegian, nb and nn, share one file.
        QTest::newRow("nb_NO, Norwegian Bokmal") << "nb_NO"
                                                 << "norwegian";
        QTest::newRow("nn_NO, Norwegian Nynorsk") << "nn_NO"
                                                  << "norwegian";
        QTest::newRow("de_DE") << "de_DE"
                               << "German";
        QTest::newRow("de_AT") << "de_AT"
                               << "German";
        QTest::newRow("en_US") << "en_US"
                               << "English";
        QTest::newRow("pt_BR") << "pt_BR"
                               << "Portuguese";
        QTest::newRow("C") << "C"
                           << "C";
    }
    void translationFileNames()
    {
        QFETCH(QString, locale);
        QFETCH(QString, baseName);
        QCOMPARE(SystemUtils::getTranslationFileName(QLocale(locale)), baseName);
    }

    void aTranslationFoundInTheFolderIsInstalled()
    {
        QTemporaryDir folder;
        // The trailing slash is needed, because the file name is appended to this string directly.
        const QString languages = folder.filePath(QStringLiteral("Languages/"));
        QVERIFY(QDir().mkpath(languages));
        QVERIFY(QFile::copy(QStringLiteral(TM_GERMAN_QM), languages + QStringLiteral("German.qm")));

        // An existing folder without a French file and a folder that does not exist must both give
        // false. Afterwards translate still returns the source text, which is its answer when no
        // installed translator knows the string.
        QTranslator french;
        QVERIFY(!Program::installTranslation(french, languages, QLocale(QLocale::French)));
        QTranslator missingFolder;
        QVERIFY(!Program::installTranslation(
            missingFolder, folder.filePath(QStringLiteral("none/")), QLocale(QLocale::German)));
        QCOMPARE(QCoreApplication::translate("PageHandler", "Error: "), QStringLiteral("Error: "));

        QTranslator german;
        QVERIFY(Program::installTranslation(german, languages, QLocale(QLocale::German, QLocale::Germany)));
        QCOMPARE(QCoreApplication::translate("PageHandler", "Error: "), QStringLiteral("Fehler: "));
        QCoreApplication::removeTranslator(&german);
    }
};

// A QCoreApplication is enough to install translators, so this test needs no display.
QTEST_GUILESS_MAIN(TestTranslation)
#include "test_translation.moc"
