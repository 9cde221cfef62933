/*
 * Tests the queries of SystemUtils against a simulated PC: processor, memory, system version, boot
 * options, installation paths and file versions. A test describes its machine by writing a JSON
 * profile or registry values into a temporary installation, then calls the query and compares the
 * answer. Processor answers are cached, and classification also sets global variables, so init and
 * cleanup reset both around every test and data row. A test that changes the processor halfway has
 * to reset the caches itself before the change shows.
 */
#include "ErrorPair.h"
#include "Log.h"
#include "SystemUtils.h"
#include "TempInstallation.h"

#include "platform/BootOptions.h"
#include "platform/Registry.h"
#include "platform/SimulatedPc.h"
#include "platform/VersionRecord.h"

#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {
// A profile with only the fields a case needs; everything else takes the loader's defaults.
std::string profile(const std::string& processor, const std::string& rest = {})
{
    // The parts are pasted in as JSON text: "brand": "X" becomes {"processor": {"brand": "X"}},
    // and rest, if given, follows after a comma as further top-level fields.
    return "{\"processor\": {" + processor + "}" + (rest.empty() ? "" : ", " + rest) + "}";
}

// Takes the module objects as one comma-separated text; an empty text gives an empty list, a
// machine without memory modules.
std::string modulesProfile(const QString& modules)
{
    return "{\"memory\": {\"modules\": [" + modules.toStdString() + "]}}";
}
} // namespace

class TestSystemUtils : public QObject {
    Q_OBJECT

private:
    // Made anew in init, so files and settings of one case do not reach the next.
    std::unique_ptr<tmtest::TempInstallation> m_install;

private slots:
    void init()
    {
        m_install = std::make_unique<tmtest::TempInstallation>();
        // An earlier answer would otherwise hide the new machine.
        SystemUtils::resetCachesForTesting();
    }
    void cleanup()
    {
        // The simulated PC goes first and the caches after it, so no answer about it outlives it.
        m_install.reset();
        SystemUtils::resetCachesForTesting();
    }

    // The result is 1 when a is newer, 2 when b is newer and 3 when no difference is found. The
    // parts of a set how far the comparison goes, so swapping the arguments can change more than
    // the direction.
    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("result");
        // a has two parts, so 1 and 2 are compared, both are equal, and the 5 is not reached.
        QTest::newRow("b's extra part is not looked at") << "1.2"
                                                         << "1.2.5" << 3;
        // As numbers 10 is above 9, while as text "1.10" would sort before "1.9".
        QTest::newRow("numbers, not text") << "1.10"
                                           << "1.9" << 1;
        QTest::newRow("b newer") << "1.9"
                                 << "1.10" << 2;
        // The mirror of the first case: the part missing in b counts as 0, and 5 is above 0. With
        // the arguments swapped the answer is 3.
        QTest::newRow("a's extra part against 0") << "1.2.5"
                                                  << "1.2" << 1;
        QTest::newRow("a's extra zero") << "1.2.0"
                                        << "1.2" << 3;
        QTest::newRow("equal") << "2.0.1.7"
                               << "2.0.1.7" << 3;
        // The first difference ends the comparison, so the 99 does not matter.
        QTest::newRow("first part decides") << "2.0"
                                            << "1.99" << 1;
        // Reads as 1, 0, 3 against 1, 0, 2, and the third part decides.
        QTest::newRow("empty part counts 0") << "1..3"
                                             << "1.0.2" << 1;
        QTest::newRow("not a number counts 0") << "1.x"
                                               << "1.1" << 2;
        QTest::newRow("both empty") << ""
                                    << "" << 3;
    }
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, result);
        QCOMPARE(SystemUtils::compareVersions(a, b), result);
    }

    // Colons are replaced by blanks within the first 16 bytes of the brand and kept after that;
    // blanks at both ends are removed last. The cases at bytes 15 and 16 pin down the border.
    void processorName_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Valmor Kestrel 9 K960 16-Core Processor"
                               << "Valmor Kestrel 9 K960 16-Core Processor";
        QTest::newRow("colon in the first 16 bytes") << "Valmor:Kestrel 9 K960"
                                                     << "Valmor Kestrel 9 K960";
        // The colon is the sixteenth character, index 15. It becomes a blank, which the trimming
        // then removes together with the one before it.
        QTest::newRow("colon at byte 15, then trimmed") << "Valmor Kestrel :"
                                                        << "Valmor Kestrel";
        // The 9 takes index 15 here, so the colon falls on index 16 and is kept.
        QTest::newRow("colon at byte 16 stays") << "Valmor Kestrel 9:K960"
                                                << "Valmor Kestrel 9:K960";
        // The first colon is at index 22, already past the replaced range.
        QTest::newRow("colons only in the last 32 bytes stay") << "Valmor Processor Model: K960: Rev:B"
                                                               << "Valmor Processor Model: K960: Rev:B";
        QTest::newRow("surrounding blanks") << "   Valmor X   "
                                            << "Valmor X";
        // A processor's brand text has room for 48 bytes. When all are used there is no
        // terminating zero, so reading has to stop by length.
        QTest::newRow("48 bytes, no end mark")
            << QString(48, QLatin1Char('k')) << QString(48, QLatin1Char('k'));
    }
    void processorName()
    {
        QFETCH(QString, brand);
        QFETCH(QString, name);
        m_install->writeMachineProfile(profile("\"brand\": \"" + brand.toStdString() + "\""));
        QCOMPARE(SystemUtils::getProcessorName(), name);
    }

    // A changed profile must not change the name until the caches are reset. The middle comparison
    // shows the cache at work, the last one shows that the reset clears it.
    void processorNameIsCached()
    {
        m_install->writeMachineProfile(profile(R"("brand": "First")"));
        QCOMPARE(SystemUtils::getProcessorName(), QStringLiteral("First"));
        m_install->writeMachineProfile(profile(R"("brand": "Second")"));
        QCOMPARE(SystemUtils::getProcessorName(), QStringLiteral("First"));
        SystemUtils::resetCachesForTesting();
        QCOMPARE(SystemUtils::getProcessorName(), QStringLiteral("Second"));
    }

    // An unclassified processor has type -1, no flags, 0 cores per CCX and a clock limit of 6375.
    // The vendor is judged separately, so a processor of the right vendor can still be
    // unclassified.
    void classification_data()
    {
        QTest::addColumn<std::string>("machine"); // a shipped profile's file name, or a profile's text
        QTest::addColumn<bool>("vendor");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("flags"); // the family flags set, A-E
        QTest::addColumn<int>("coresPerCcx");
        QTest::addColumn<int>("clockLimitMhz");
        QTest::newRow("default.json") << std::string("default.json") << true << 20 << "AC" << 8 << 8000;
        QTest::newRow("one-ccd.json") << std::string("one-ccd.json") << true << 18 << "AC" << 8 << 8000;
        QTest::newRow("four-ccd.json") << std::string("four-ccd.json") << true << 22 << "ACE" << 8 << 8000;
        QTest::newRow("ddr4-older.json") << std::string("ddr4-older.json") << true << 11 << "A" << 8 << 6375;
        QTest::newRow("foreign-vendor.json")
            << std::string("foreign-vendor.json") << false << -1 << "" << 0 << 6375;
        QTest::newRow("unsupported.json") << std::string("unsupported.json") << true << -1 << "" << 0 << 6375;
        // The same signature without the mark is 20. The mark is found in lower case and directly
        // behind other characters, as in K960zvk.
        QTest::newRow("ZVK brand takes the higher number")
            << profile(R"("signature": "0x00B40F40", "brand": "Valmor Kestrel 9 K960zvk")") << true << 21
            << "AC" << 8 << 8000;
        // The signature alone is not enough: this one is known, but not with package type 1.
        QTest::newRow("signature known only for another package")
            << profile(R"("signature": "0x00B40F40", "packageType": 1)") << true << -1 << "" << 0 << 6375;
        QTest::newRow("flag D comes with 13")
            << profile(R"("signature": "0x00A40F41", "packageType": 1)") << true << 13 << "AD" << 8 << 6375;
        // Together with the next row this isolates the brand: signature and package are equal, and
        // the brand text alone makes the difference between 4 and 3.
        QTest::newRow("older family's brand test")
            << profile(R"("signature": "0x00810F10", "packageType": 1, "brand": "Valmor Merivo 3 2300")")
            << true << 4 << "" << 4 << 6375;
        QTest::newRow("older family without it")
            << profile(R"("signature": "0x00810F10", "packageType": 1, "brand": "Valmor Merivo 2 2300")")
            << true << 3 << "" << 4 << 6375;
        QTest::newRow("second stepping of one processor")
            << profile(R"("signature": "0x00A20F10")") << true << 11 << "A" << 8 << 6375;
        QTest::newRow("the transition generation")
            << profile(R"("signature": "0x00A60F12")") << true << 14 << "B" << 8 << 6375;
        // Types 15 and 16 are the two for which the test expects iMinActiveCoresPerCcx to be 1
        // instead of 0.
        QTest::newRow("the family that keeps a core per CCX")
            << profile(R"("signature": "0x00A70F41", "packageType": 1)") << true << 15 << "AC" << 8 << 6375;
        QTest::newRow("the same family's ZVK part")
            << profile(R"("signature": "0x00A70F41", "packageType": 1, "brand": "Valmor Kestrel ZVK")")
            << true << 16 << "AC" << 8 << 6375;
        // A profile that cannot be parsed gives the neutral answers, including a vendor check that
        // fails.
        QTest::newRow("broken profile") << std::string("{ broken") << false << -1 << "" << 0 << 6375;
    }
    void classification()
    {
        QFETCH(std::string, machine);
        QFETCH(bool, vendor);
        QFETCH(int, type);
        QFETCH(QString, flags);
        QFETCH(int, coresPerCcx);
        QFETCH(int, clockLimitMhz);
        // The profile texts used here end in a brace or in "broken", so the ending tells a file
        // name from a profile.
        if (machine.ends_with(".json"))
            m_install->useShippedProfile(machine);
        else
            m_install->writeMachineProfile(machine);
        QCOMPARE(SystemUtils::isVendorProcessor(), vendor);
        QCOMPARE(SystemUtils::getProcessorType(), type);
        // Collects the letters of the set flags in the order A to E, so the expected text must be
        // in that order too, as in "ACE". The flags are read after getProcessorType, which has to
        // run first.
        QString set;
        for (const auto& [letter, flag] : { std::pair { 'A', bFamilyFlagA }, { 'B', bFamilyFlagB },
                 { 'C', bFamilyFlagC }, { 'D', bFamilyFlagD }, { 'E', bFamilyFlagE } })
            if (flag)
                set += QLatin1Char(letter);
        QCOMPARE(set, flags);
        QCOMPARE(iCoresPerCcx, coresPerCcx);
        // All classified types have 8 cores per CCD; an unclassified one leaves the value at 0.
        QCOMPARE(iCoresPerCcd, type > 0 ? 8 : 0);
        QCOMPARE(iPeakClockLimitMhz, clockLimitMhz);
        QCOMPARE(iMinActiveCoresPerCcx, type == 15 || type == 16 ? 1 : 0);

        // Cached: another profile changes nothing until the caches are reset.
        m_install->useShippedProfile("unsupported.json");
        // Computed afresh, unsupported.json would give -1, so a positive type here comes from the
        // cache.
        QCOMPARE(SystemUtils::getProcessorType(), type);
    }

    // Covers three globals set along with the type: family A goes with 13, family B with 18, 23
    // and 24, and bLiveSocVoltage with all four of these. The other types listed must leave all
    // three false.
    void memoryFamilyFlags_data()
    {
        QTest::addColumn<std::string>("machine");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("familyA");
        QTest::addColumn<bool>("familyB");
        QTest::addColumn<bool>("liveSoc");
        QTest::newRow("13") << profile(R"("signature": "0x00A40F41", "packageType": 1)") << 13 << true
                            << false << true;
        QTest::newRow("one-ccd.json, 18") << std::string("one-ccd.json") << 18 << false << true << true;
        // The ZVK mark moves the processor from 18 to 19, and with that both flags of 18 are gone.
        QTest::newRow("18's ZVK part is 19")
            << profile(R"("signature": "0x00B20F40", "brand": "Valmor Kestrel 9 K950zvk")") << 19 << false
            << false << false;
        QTest::newRow("default.json, 20") << std::string("default.json") << 20 << false << false << false;
        QTest::newRow("four-ccd.json, 22") << std::string("four-ccd.json") << 22 << false << false << false;
        QTest::newRow("23") << profile(R"("signature": "0x00B60F00", "packageType": 1)") << 23 << false
                            << true << true;
        QTest::newRow("24") << profile(R"("signature": "0x00B70F00", "packageType": 1)") << 24 << false
                            << true << true;
        QTest::newRow("unsupported.json") << std::string("unsupported.json") << -1 << false << false << false;
    }
    void memoryFamilyFlags()
    {
        QFETCH(std::string, machine);
        QFETCH(int, type);
        QFETCH(bool, familyA);
        QFETCH(bool, familyB);
        QFETCH(bool, liveSoc);
        if (machine.ends_with(".json"))
            m_install->useShippedProfile(machine);
        else
            m_install->writeMachineProfile(machine);
        QCOMPARE(SystemUtils::getProcessorType(), type);
        QCOMPARE(bProcessorFamilyA, familyA);
        QCOMPARE(bProcessorFamilyB, familyB);
        QCOMPARE(bLiveSocVoltage, liveSoc);
        // The reset must clear the globals as well as the cached number, or flags of one processor
        // would remain for the next.
        SystemUtils::resetCachesForTesting();
        QVERIFY(!bProcessorFamilyA && !bProcessorFamilyB && !bLiveSocVoltage);
    }

    // The count asked about is count itself in full mode and half of it otherwise. The result is 1
    // if the start options hold that number, 2 if they hold half of it, and 0 for another number
    // or no option.
    void numProcBootOption_data()
    {
        QTest::addColumn<QString>("startOptions");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("result");
        // Half of 8 is 4, the number in force, so the answer is 1.
        QTest::newRow("half mode in force") << " NOEXECUTE=OPTIN  NUMPROC=4" << 8 << false << 1;
        // Half mode asks about 4, and 2 is half of that, so the answer is 2.
        QTest::newRow("half of half") << " NOEXECUTE=OPTIN  NUMPROC=2" << 8 << false << 2;
        QTest::newRow("full in force") << "NUMPROC=8" << 8 << true << 1;
        QTest::newRow("full, half in force") << "NUMPROC=4" << 8 << true << 2;
        QTest::newRow("no option") << " NOEXECUTE=OPTIN" << 8 << true << 0;
        QTest::newRow("other count") << "NUMPROC=6" << 8 << true << 0;
        // Reading two digits would give 12, which matches neither 128 nor 64.
        QTest::newRow("three digits stay three digits") << "NUMPROC=128  NOEXECUTE=OPTIN" << 128 << true << 1;
        QTest::newRow("three digits, half") << "NUMPROC=128" << 256 << true << 2;
        // Cut to two digits this would be 12, half of 24, and the answer would wrongly be 2.
        QTest::newRow("three digits are not their first two") << "NUMPROC=120" << 24 << true << 0;
        // The number ends at the blank; what follows is not part of it.
        QTest::newRow("two digits before a blank") << "NUMPROC=16 X" << 16 << true << 1;
    }
    void numProcBootOption()
    {
        QFETCH(QString, startOptions);
        QFETCH(int, count);
        QFETCH(bool, full);
        QFETCH(int, result);
        plat::Registry registry;
        // Puts the text where the running system's start options are read from, without going
        // through the boot options tool. A failed write ends the case here.
        QCOMPARE(
            registry.setValue(plat::kStartOptionsKey, plat::kStartOptionsValue, startOptions.toStdString()),
            plat::regcode::kSuccess);
        QCOMPARE(SystemUtils::getNumProcBootOption(count, full), result);
    }

    // Follows one option through its life: set, pending, in force after a restart, then deleted.
    void numProcBootOptionGoesThroughTheBootOptionsTool()
    {
        QCOMPARE(SystemUtils::setNumProcBootOption(8), 0);
        // The stored option changes at once, while the query below looks at the options the system
        // was started with.
        QCOMPARE(plat::bootOptions().at("numproc"), std::string("8"));
        QCOMPARE(SystemUtils::getNumProcBootOption(8, true), 0); // in force only after a restart
        // Makes the simulated PC take over the stored options as its start options.
        plat::requestRestart("test");
        QCOMPARE(SystemUtils::getNumProcBootOption(8, true), 1);
        SystemUtils::clearNumProcBootOption();
        QVERIFY(plat::bootOptions().empty());
        // One call set the option and one deleted it; the queries in between did not run the tool.
        QCOMPARE(plat::toolCalls("bcdedit").size(), size_t(2));
        QCOMPARE(plat::toolCalls("bcdedit")[1],
            (std::vector<std::string> { "bcdedit", "/deletevalue", "numproc" }));
    }

    // The capacity is the sum over the modules, 12 and 8 GiB giving "20 GB". The type is a name
    // looked up by SMBIOS number, such as 26 for DDR4 and 34 for DDR5.
    void memoryDescription_data()
    {
        QTest::addColumn<QString>("modules");
        QTest::addColumn<QString>("capacity");
        QTest::addColumn<QString>("type");
        // The numbers 23 and 35 lie inside the table but have no name, and 37 lies past its end.
        // These three must give an empty text, unlike type 0, which is named "Unknown".
        const struct {
            const char* name;
            const char* modules;
            const char* capacity;
            const char* type;
        } rows[] = {
            { "two of 16 GiB, DDR5",
                R"({"capacityGiB": 16, "smbiosType": 34}, {"capacityGiB": 16, "smbiosType": 34})", "32 GB",
                "DDR5" },
            { "12 and 8 GiB",
                R"({"capacityGiB": 12, "smbiosType": 26}, {"capacityGiB": 8, "smbiosType": 26})", "20 GB",
                "DDR4" },
            { "one module", R"({"capacityGiB": 8, "smbiosType": 24})", "8 GB", "DDR3" },
            { "type 0", R"({"capacityGiB": 4, "smbiosType": 0})", "4 GB", "Unknown" },
            { "type 22", R"({"capacityGiB": 4, "smbiosType": 22})", "4 GB", "DDR2 FB-DIMM" },
            { "type 36", R"({"capacityGiB": 4, "smbiosType": 36})", "4 GB", "HBM3" },
            { "gap 23", R"({"capacityGiB": 4, "smbiosType": 23})", "4 GB", "" },
            { "gap 35", R"({"capacityGiB": 4, "smbiosType": 35})", "4 GB", "" },
            { "beyond the table", R"({"capacityGiB": 4, "smbiosType": 37})", "4 GB", "" },
            { "no modules", "", "0 GB", "" },
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << QString(row.modules) << QString(row.capacity) << QString(row.type);
    }
    void memoryDescription()
    {
        QFETCH(QString, modules);
        QFETCH(QString, capacity);
        QFETCH(QString, type);
        m_install->writeMachineProfile(modulesProfile(modules));
        QCOMPARE(SystemUtils::getInstalledMemoryCapacity(), capacity);
        QCOMPARE(SystemUtils::getInstalledMemoryType(), type);
        // The blank is added even when the type is empty, so a machine without modules reads "0
        // GB" with a blank at the end.
        QCOMPARE(SystemUtils::getMemoryDescription(), capacity + " " + type);
    }

    // A refused version must log exactly the text in the last column, which is compared as a
    // whole. An empty text means that the version is accepted and nothing is logged.
    void checkWindowsVersion_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("workstation");
        QTest::addColumn<QString>("logged"); // empty: accepted
        QTest::newRow("10.0") << 10 << 0 << true << "";
        QTest::newRow("10, any minor") << 10 << 3 << true << "";
        // The version number is acceptable here; the edition alone causes the refusal.
        QTest::newRow("server edition")
            << 10 << 0 << false << "Windows Server detected - not supported. Error Code: 104";
        QTest::newRow("6.1 is older than 10")
            << 6 << 1 << true << "Unsupported Windows version detected. Major: 6, Minor: 1. Error Code: 104";
        QTest::newRow("6.3") << 6 << 3 << true
                             << "Unsupported Windows version detected. Major: 6, Minor: 3. Error Code: 104";
        // The major number must be exactly 10, so a higher one is refused too. Windows 11 still
        // reports 10 and is not what this row describes.
        QTest::newRow("11.0") << 11 << 0 << true
                              << "Unsupported Windows version detected. Major: 11, Minor: 0. Error Code: 104";
    }
    void checkWindowsVersion()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, workstation);
        QFETCH(QString, logged);
        // The third placeholder receives the bare word true or false, so it becomes a JSON boolean
        // and not a text. The line break inside the literal is plain white space to a JSON parser.
        m_install->writeMachineProfile(QStringLiteral(R"({"system": {"os": {"major": %1, "minor": %2,
            "workstation": %3}}})")
                                           .arg(major)
                                           .arg(minor)
                                           .arg(workstation ? "true" : "false")
                                           .toStdString());
        QStringList lines;
        Log::ScopedSink sink([&](const QString& line) { lines << line; });
        try {
            SystemUtils::checkWindowsVersion();
            // Reached when nothing was thrown, which is right just for the rows without a log
            // text.
            QVERIFY2(logged.isEmpty(), "accepted a version it must refuse");
        } catch (const ErrorPair& error) {
            QCOMPARE(error.code, 104);
            // The user sees the same text whatever the reason; the details are in the log line.
            QCOMPARE(error.text,
                QStringLiteral("Tunemark requires Windows 10 or greater.\n\nMissing required OS!"));
            QCOMPARE(lines, QStringList { logged });
        }
        // Also covers the accepted versions, which skip the catch block and must have logged
        // nothing.
        QCOMPARE(lines.isEmpty(), logged.isEmpty());
    }

    void brokenProfileRefusesTheVersionAndAnswersNeutrally()
    {
        m_install->writeMachineProfile("{ broken");
        // An unknown version counts as a refused one: the check throws instead of letting the
        // program go on.
        QVERIFY_THROWS_EXCEPTION(ErrorPair, SystemUtils::checkWindowsVersion());
        QVERIFY(!SystemUtils::isUserAdmin());
        QCOMPARE(SystemUtils::getProcessorName(), QString());
        QCOMPARE(SystemUtils::getInstalledVersion(), QString());
        QCOMPARE(SystemUtils::getInstalledMemoryType(), QString());
    }

    // The second profile takes effect without a reset, so this answer must be read anew and not
    // cached.
    void rightsComeFromTheProfile()
    {
        m_install->writeMachineProfile(R"({"system": {"administrator": true}})");
        QVERIFY(SystemUtils::isUserAdmin());
        m_install->writeMachineProfile(R"({"system": {"administrator": false}})");
        QVERIFY(!SystemUtils::isUserAdmin());
    }

    // Asks first with nothing registered, where the answers must be empty, and then again after
    // the registry values are written.
    void installationQueries()
    {
        const QString dir = QString::fromStdString(m_install->dir().string());
        QCOMPARE(SystemUtils::getApplicationDirPath(), dir);
        QCOMPARE(SystemUtils::getInstalledPath(), dir);

        // Without an installation path there is no library to load: the working folder is never tried.
        QCOMPARE(SystemUtils::getHwplatLibraryPath(), QString());
        QCOMPARE(SystemUtils::getInstalledVersion(), QString());
        QCOMPARE(SystemUtils::getDriverSuiteLocation(), QString());
        QVERIFY(!SystemUtils::isDriverSuiteInstalled());

        plat::Registry registry;
        registry.setValue(
            "HKLM\\SOFTWARE\\Valmor\\Tunemark", "InstallationPath", std::string("/opt/Tunemark/"));
        // Written in lower case here and in mixed case further down. Both writes reach the value
        // the query reads, so the names of values must match regardless of case.
        registry.setValue("HKLM\\SOFTWARE\\Valmor\\Tunemark", "versionnumber", std::string("1.2.3.4"));
        registry.setValue("HKLM\\SOFTWARE\\Tecnova\\Install\\Cindral", "Location", std::string("/opt/suite"));
        QCOMPARE(SystemUtils::getHwplatLibraryPath(), QString()); // outside the installation folder
        QCOMPARE(SystemUtils::getInstalledVersion(), QStringLiteral("1.2.3.4"));
        QCOMPARE(SystemUtils::getDriverSuiteLocation(), QStringLiteral("/opt/suite"));
        QVERIFY(SystemUtils::isDriverSuiteInstalled());

        // Replaces the text by a number, and the query has to turn that into text as well.
        registry.setValue("HKLM\\SOFTWARE\\Valmor\\Tunemark", "VersionNumber", std::uint32_t(7));
        QCOMPARE(SystemUtils::getInstalledVersion(), QStringLiteral("7"));
    }

    // The accepted rows are two spellings of one existing file. The refused ones cover paths that
    // are relative, empty, missing or a folder, and paths that end up outside the installation.
    void libraryPathsStayInsideTheInstallation_data()
    {
        QTest::addColumn<QString>("path"); // <install> is the installation folder, <outside> a sibling of it
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the library") << "<install>/bin/libHwplat.so" << true;
        // Accepted in this spelling, but the result must be the normal form without the extra dot
        // and slash.
        QTest::newRow("the library, path not normal") << "<install>/./bin//libHwplat.so" << true;
        QTest::newRow("relative") << "bin/libHwplat.so" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("missing") << "<install>/bin/libMissing.so" << false;
        QTest::newRow("a folder") << "<install>/bin" << false;
        QTest::newRow("outside") << "<outside>/libHwplat.so" << false;
        // Starts with the installation folder as text, yet leads to the sibling folder once the
        // dots are resolved.
        QTest::newRow("out by ..") << "<install>/bin/../../<outsidename>/libHwplat.so" << false;
        // A comparison of leading text alone would accept this path, so the folder name has to end
        // where the installation's does.
        QTest::newRow("a name that only starts like the folder") << "<install>2/libHwplat.so" << false;
        // The link's own path is inside; the place it points to decides.
        QTest::newRow("a link inside leading outside") << "<install>/bin/libLinked.so" << false;
    }
    void libraryPathsStayInsideTheInstallation()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        const auto dir = m_install->dir();
        // Both extra folders lie beside the installation and hold a real library, so a refusal
        // cannot be put down to a missing file.
        const auto outside = fs::path(dir.string() + "-outside");
        const auto lookalike = fs::path(dir.string() + "2");
        tmtest::writeFile(dir / "bin/libHwplat.so", "library");
        tmtest::writeFile(outside / "libHwplat.so", "library");
        tmtest::writeFile(lookalike / "libHwplat.so", "library");
        fs::create_symlink(outside / "libHwplat.so", dir / "bin/libLinked.so");
        // The order of the replacements does not matter: with its closing bracket, <outside> is
        // not found inside <outsidename>.
        path.replace(QLatin1String("<install>"), QString::fromStdString(dir.string()));
        path.replace(QLatin1String("<outsidename>"), QString::fromStdString(outside.filename().string()));
        path.replace(QLatin1String("<outside>"), QString::fromStdString(outside.string()));
        const QString result = SystemUtils::libraryInInstallation(path);
        // Removed before the comparison, because a failed QCOMPARE leaves the function at once and
        // the folders would stay behind.
        fs::remove_all(outside);
        fs::remove_all(lookalike);
        QCOMPARE(result, accepted ? QString::fromStdString((dir / "bin/libHwplat.so").string()) : QString());
    }

    void fileVersion()
    {
        const auto file = m_install->dir() / "libX.so";
        // The record stands between other bytes, so it has to be searched for. 258 does not fit in
        // one byte and would come out as 2; 40000 is above 32767 and would turn negative if read
        // as a signed 16-bit number.
        tmtest::writeFile(file, "head" + plat::versionRecordBytes({ 1, 2, 258, 40000 }) + "tail");
        QCOMPARE(SystemUtils::getFileVersion(QString::fromStdString(file.string())),
            QStringLiteral("1.2.258.40000"));
        // A file without a record and a file that does not exist give the same zero version, with
        // no error raised.
        tmtest::writeFile(file, "no record");
        QCOMPARE(
            SystemUtils::getFileVersion(QString::fromStdString(file.string())), QStringLiteral("0.0.0.0"));
        QCOMPARE(
            SystemUtils::getFileVersion(QStringLiteral("/nonexistent/libX.so")), QStringLiteral("0.0.0.0"));
    }

    void randomString()
    {
        const QRegularExpression shape(QStringLiteral("^[a-zA-Z0-9]{8}$"));
        const QString first = SystemUtils::randomString();
        QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
        // With 62 possible characters in 8 places there are about 218 million million texts, so
        // two equal ones in a row point to a generator that repeats itself.
        QVERIFY(SystemUtils::randomString() != first);
    }
};

QTEST_GUILESS_MAIN(TestSystemUtils)
#include "test_systemutils.moc"
