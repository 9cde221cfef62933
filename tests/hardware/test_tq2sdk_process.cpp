// A separate process starts the wrapper from a temporary installation folder: the library is found through
// the installation path, loaded, and answers for the machine profile.
#include "PlantedLibrary.h"
#include "TempInstallation.h"

#include <platform/Registry.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The wrapper runs in a probe process, so its only results here are the exit code and the printed
// text. Each test prepares the folder and the registry value before starting the probe, since the
// probe reads them on its own.
class Tq2SdkProcessTest : public QObject {
    Q_OBJECT

private slots:
    void startsFromTheInstallationFolder()
    {
        tmtest::TempInstallation install;
        install.useShippedProfile("four-ccd.json");
        install.copyBuilt("bin/libHwplat.so");
        plat::Registry registry;
        // The stored path ends with a slash, as in the other tests that name a folder. The write
        // is checked so that a failed registry write is not mistaken for a loading error.
        QCOMPARE(registry.setValue("HKLM\\SOFTWARE\\Valmor\\Tunemark", "InstallationPath",
                     std::string(install.dir().string() + "/")),
            0L);

        QProcess probe;
        probe.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        probe.start(QStringLiteral(TM_HARDWARE_PROBE), {});
        // False here means that the probe did not start or ran longer than 30 seconds; the exit
        // code means something only after this check.
        QVERIFY(probe.waitForFinished(30000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        const QString err = QString::fromUtf8(probe.readAllStandardError());
        QVERIFY2(probe.exitCode() == 0, qPrintable(out + err));
        // These numbers belong to the four-CCD profile. The default profile would give 16 cores
        // and 2 CCDs, so the match also proves that the installed profile was used.
        QVERIFY2(out.contains(QLatin1String("cores=32 ccds=4")), qPrintable(out));
    }

    void missingLibraryEndsWith107()
    {
        // No library is copied into this installation, so the registry path is valid but leads to
        // a folder without one.
        tmtest::TempInstallation install;
        plat::Registry registry;
        registry.setValue("HKLM\\SOFTWARE\\Valmor\\Tunemark", "InstallationPath",
            std::string(install.dir().string() + "/"));
        QProcess probe;
        probe.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        probe.start(QStringLiteral(TM_HARDWARE_PROBE), {});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 2);
        QVERIFY(probe.readAllStandardOutput().contains("error=107"));
    }

    // A library planted outside the installation folder is never loaded, whatever the product key
    // says: the start-up ends with 107 as for a missing library.
    void plantedLibraryIsNeverLoaded_data()
    {
        QTest::addColumn<QString>("installationPath"); // "-": no value; <plant>, <install>: those folders
        QTest::newRow("no installation path, planted in the working folder") << "-";
        QTest::newRow("relative path") << "./";
        QTest::newRow("another folder") << "<plant>/";
        QTest::newRow("out of the installation by ..") << "<install>/../<plantname>/";
        QTest::newRow("through a link in the installation") << "<install>/link/";
    }
    void plantedLibraryIsNeverLoaded()
    {
        QFETCH(QString, installationPath);
        tmtest::TempInstallation install;
        // The installation does hold the built library, so the 107 expected below comes from the
        // configured path and not from an absent file.
        install.copyBuilt("bin/libHwplat.so");
        tmtest::PlantedLibrary plant(install, "libHwplat.so");
        // For "-" nothing is written, which leaves the product key without a path.
        if (installationPath != QLatin1String("-")) {
            QString path = installationPath;
            path.replace(QLatin1String("<install>"), QString::fromStdString(install.dir().string()));
            // With folders /tmp/a and /tmp/b the row with .. becomes /tmp/a/../b/, which starts
            // with the installation folder yet resolves to the planted one. The order of the
            // replacements does not matter, as "<plant>" is not part of "<plantname>".
            path.replace(
                QLatin1String("<plantname>"), QString::fromStdString(plant.dir().filename().string()));
            path.replace(QLatin1String("<plant>"), QString::fromStdString(plant.dir().string()));
            QCOMPARE(plat::Registry().setValue(
                         "HKLM\\SOFTWARE\\Valmor\\Tunemark", "InstallationPath", path.toStdString()),
                0L);
        }

        QProcess probe;
        probe.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // Running in the planted folder gives the first two rows their meaning: "./" and a search
        // in the working folder would both find the planted library.
        probe.setWorkingDirectory(QString::fromStdString(plant.dir().string()));
        probe.start(QStringLiteral(TM_HARDWARE_PROBE), {});
        QVERIFY(probe.waitForFinished(30000));
        // Checked before the exit code, because a failed check ends the test and a load should be
        // reported as such.
        QVERIFY2(!plant.loaded(), "the planted library was loaded");
        QCOMPARE(probe.exitCode(), 2);
        QVERIFY(probe.readAllStandardOutput().contains("error=107"));
    }
};

QTEST_GUILESS_MAIN(Tq2SdkProcessTest)
#include "test_tq2sdk_process.moc"
