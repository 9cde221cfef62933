/*
 * Pins down the exact strings NumberText::fixed and NumberText::general produce. Qt Test calls
 * each _data slot first to fill a table, then runs the slot of the same name once per row, each
 * row naming its locale. The last two slots have no table: one covers NaN and infinity, the other
 * swaps the process-wide default locale and puts it back.
 */
#include "NumberText.h"

#include <QTest>

#include <limits>

// The one form a quantity takes on every page: the locale's digits and grouping, a fixed number of places
// for live readings, the shortest form for settings.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void fixed_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        QTest::newRow("clock, grouped") << "en_US" << 2400.0 << 0 << "2,400";
        QTest::newRow("rounded to a whole") << "en_US" << 1013.6 << 0 << "1,014";
        QTest::newRow("zeros kept") << "en_US" << 9.71 << 3 << "9.710";
        QTest::newRow("rounded to its places") << "en_US" << 12.0456 << 3 << "12.046";
        QTest::newRow("voltage") << "en_US" << 1.05 << 3 << "1.050";
        QTest::newRow("large and fractional") << "en_US" << 1234567.891 << 2 << "1,234,567.89";
        QTest::newRow("negative") << "en_US" << -30.0 << 0 << "-30";
        // At three places -0.0004 rounds to zero, and a plain conversion would keep the sign as
        // -0.000.
        QTest::newRow("a small negative reads 0") << "en_US" << -0.0004 << 3 << "0.000";
        QTest::newRow("minus zero reads 0") << "en_US" << -0.0 << 0 << "0";
        QTest::newRow("German") << "de_DE" << 2400.5 << 3 << "2.400,500";
        // Twelve places are asked for but nine come out, so an oversized request is cut down, not
        // refused.
        QTest::newRow("places held to 9") << "en_US" << 0.5 << 12 << "0.500000000";
        // A negative count acts as 0 places, so 7.6 rounds to 8.
        QTest::newRow("no places below 0") << "en_US" << 7.6 << -2 << "8";
    }
    void fixed()
    {
        // QFETCH finds a column by this variable's name and type, so both must match the addColumn
        // calls.
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, text);
        QCOMPARE(NumberText::fixed(value, places, QLocale(locale)), text);
    }

    void general_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("significant");
        QTest::addColumn<QString>("text");
        QTest::newRow("clock, grouped") << "en_US" << 5700.0 << 6 << "5,700";
        QTest::newRow("only the places it has") << "en_US" << 1.1 << 6 << "1.1";
        QTest::newRow("whole voltage") << "en_US" << 1.0 << 6 << "1";
        // Four of the six digits stand before the point, which leaves two for the fraction.
        QTest::newRow("six digits at most") << "en_US" << 5712.4444 << 6 << "5,712.44";
        QTest::newRow("fewer digits asked") << "en_US" << 0.95123 << 2 << "0.95";
        QTest::newRow("minus zero reads 0") << "en_US" << -0.0 << 6 << "0";
        QTest::newRow("German") << "de_DE" << 34.3 << 6 << "34,3";
    }
    void general()
    {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, significant);
        QFETCH(QString, text);
        QCOMPARE(NumberText::general(value, significant, QLocale(locale)), text);
    }

    // What is no number reads as the locale writes it, never as a made-up figure.
    void notANumber()
    {
        const QLocale english(QStringLiteral("en_US"));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        // The expected text comes from QLocale itself, so the test does not fix how NaN is spelt.
        // Strings are compared, so NaN being unequal to itself does not matter.
        QCOMPARE(NumberText::fixed(nan, 3, english), english.toString(nan, 'f', 3));
        QCOMPARE(NumberText::fixed(infinity, 0, english), english.toString(infinity, 'f', 0));
        QCOMPARE(NumberText::general(nan, 6, english), english.toString(nan, 'g', 6));
    }

    // Without a locale given, the program's default locale decides, as it does for the pages.
    void defaultLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const QString fixedText = NumberText::fixed(2400.5, 1);
        const QString generalText = NumberText::general(1.05);
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave German as the default for whatever runs next.
        QLocale::setDefault(before);
        QCOMPARE(fixedText, QStringLiteral("2.400,5"));
        QCOMPARE(generalText, QStringLiteral("1,05"));
    }
};

// Formatting needs no application object, so this main creates none.
QTEST_APPLESS_MAIN(TestNumberText)
#include "test_numbertext.moc"
