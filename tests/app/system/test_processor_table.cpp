// The program and the installer support library classify the processor from one table: every row must
// give both the same number, so that what the installer accepts the program runs.
#include "ProcessorTable.h"
#include "SystemInfo.h"
#include "SystemUtils.h"
#include "TempInstallation.h"

#include <QTest>

#include <cstdio>
#include <set>
#include <tuple>

namespace {
// Builds the JSON for a machine with just these three processor fields. The signature is written
// as text, 0x00B40F40 for instance, whose ten characters and end mark fit the 16-byte buffer. The
// brand is pasted in unescaped, so it must hold no quotes or backslashes.
std::string profile(std::uint32_t signature, std::uint32_t packageType, const std::string& brand)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", signature);
    return std::string("{\"processor\": {\"signature\": \"") + hex
        + "\", \"packageType\": " + std::to_string(packageType) + ", \"brand\": \"" + brand + "\"}}";
}

// A brand that passes the row's own test and none of its siblings'.
std::string brandOf(proc::BrandMark mark)
{
    switch (mark) {
    case proc::BrandMark::Zvk:
        return "Valmor Test 9 7950ZVK 16-Core Processor";
    case proc::BrandMark::Merivo3:
        return "Valmor Merivo 3 2300 Processor";
    case proc::BrandMark::None:
        break;
    }
    return "Valmor Test 5 3600 6-Core Processor";
}
} // namespace

// Checks the table from two directions: the data-driven test runs both classifiers on profiles
// built from the rows, and tableShape checks the rows against one another.
class TestProcessorTable : public QObject {
    Q_OBJECT

    // Both sides' numbers for the processor of a fresh simulated PC.
    static std::pair<int, int> classifyOn(const std::string& machine)
    {
        // Lives until the function returns, so both sides read the same machine profile.
        tmtest::TempInstallation install;
        install.writeMachineProfile(machine);
        // Without this the program would answer with the number cached for the previous row.
        SystemUtils::resetCachesForTesting();
        const int program = SystemUtils::getProcessorType();
        SystemUtils::resetCachesForTesting();
        return { program, tqi::processorType() };
    }

private slots:
    // Derives the cases from the table itself, so a row added there is tested without a change
    // here. The handwritten cases at the end cover processors that must miss a row or fall back to
    // a plain one.
    void everyRowGivesBothSidesOneAnswer_data()
    {
        QTest::addColumn<std::string>("machine");
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("installer");
        for (const proc::ProcessorRow& row : proc::processorRows()) {
            const std::string brand = brandOf(row.mark);
            // Where the installer support library has no such number it names the plain row's.
            const int installer = row.installerSupportKnows
                ? row.type
                : proc::findProcessor(row.signature, row.packageType, "", proc::Reader::Program)->type;
            const std::string name = "type " + std::to_string(row.type);
            QTest::newRow(name.c_str())
                << profile(row.signature, row.packageType, brand) << row.type << installer;
            // A zero here means the row has no second signature.
            if (row.otherSignature != 0)
                QTest::newRow((name + ", second stepping").c_str())
                    << profile(row.otherSignature, row.packageType, brand) << row.type << installer;
            // The mark must be recognised in lower case too. The search cannot fail, because
            // brandOf puts "ZVK" into the brand of such a row.
            if (row.mark == proc::BrandMark::Zvk) {
                std::string lower = brand;
                lower.replace(lower.find("ZVK"), 3, "zvk");
                QTest::newRow((name + ", mark in lower case").c_str())
                    << profile(row.signature, row.packageType, lower) << row.type << installer;
            }
        }
        // Differs from the known 0x00B40F40 in the last digit alone, and both sides must answer -1
        // instead of taking the nearest row.
        QTest::newRow("a stepping no row names") << profile(0x00B40F41, 0, brandOf({})) << -1 << -1;
        QTest::newRow("a known signature in another package")
            << profile(0x00B40F40, 1, brandOf({})) << -1 << -1;
        // The signature is right but the brand mark belongs to another family, so the plain row,
        // 15, is expected.
        QTest::newRow("Merivo 3 is a name, not a mark of every family")
            << profile(0x00A70F41, 1, brandOf(proc::BrandMark::Merivo3)) << 15 << 15;
        // This mark is case-sensitive, unlike ZVK: in capitals it does not count and the plain
        // row, 3, answers.
        QTest::newRow("Merivo 3 is read as written")
            << profile(0x00810F10, 1, "Valmor MERIVO 3 2300 Processor") << 3 << 3;
    }
    void everyRowGivesBothSidesOneAnswer()
    {
        QFETCH(std::string, machine);
        QFETCH(int, program);
        QFETCH(int, installer);
        const auto [programType, installerType] = classifyOn(machine);
        QCOMPARE(programType, program);
        QCOMPARE(installerType, installer);
        // Whatever the installer installs, the program starts on.
        QCOMPARE(installerType >= 1, programType >= 1);
    }

    void tableShape()
    {
        std::set<int> types;
        // A processor is identified by signature, package type and brand mark together; the same
        // signature may appear again with another package or mark.
        std::set<std::tuple<std::uint32_t, std::uint32_t, proc::BrandMark>> keys;
        int codeNames = 0;
        for (const proc::ProcessorRow& row : proc::processorRows()) {
            // The insert reports false for a number that is already in the set.
            QVERIFY2(types.insert(row.type).second, "one row per number");
            for (const std::uint32_t signature : { row.signature, row.otherSignature }) {
                if (signature != 0)
                    QVERIFY2(keys.insert({ signature, row.packageType, row.mark }).second,
                        "a processor named by two rows");
            }
            // A marked row needs a plain row to fall back on.
            if (row.mark != proc::BrandMark::None)
                QVERIFY(proc::findProcessor(row.signature, row.packageType, "", proc::Reader::Program));
            const std::string codeName = row.codeName;
            if (!codeName.empty()) {
                ++codeNames;
                // An empty code name is allowed and skipped; the others have at most 7 characters,
                // all capitals, digits or underscores.
                QVERIFY(codeName.size() <= 7);
                QCOMPARE(
                    codeName.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string::npos);
            }
        }
        // 24 different whole numbers with 1 as the smallest and 24 as the largest leave no gap
        // between them.
        QCOMPARE(types.size(), std::size_t(24));
        QCOMPARE(*types.begin(), 1);
        QCOMPARE(*types.rbegin(), 24);
        QCOMPARE(codeNames, 19);
    }
};

QTEST_GUILESS_MAIN(TestProcessorTable)
#include "test_processor_table.moc"
