/*
 * Identifies a processor from its CPUID signature, package type and brand string by scanning one
 * constant table, whose rows also carry the values that depend on the classification number. A
 * lookup narrows the rows by signature and package first, and uses the brand only to choose
 * between rows that share both. The result is a pointer into the table, or null when nothing fits,
 * so callers have to test it before reading a column. Nothing here changes at run time, so the
 * functions need no set-up and no order of calls.
 */
#include "ProcessorTable.h"

#include <algorithm>
#include <cctype>

namespace proc {

namespace {

// Types 1-5 are the first legacy group and 6-10 the second (the "2.14" line); the installer's update check
// relies on those groups. 11 and above belong to neither.
constexpr ProcessorRow kRows[] = {
    { .type = 1, .packageType = 2, .signature = 0x00800F11, .coresPerCcx = 4 },
    { .type = 2, .packageType = 2, .signature = 0x00800F82, .coresPerCcx = 4 },
    { .type = 3, .packageType = 1, .signature = 0x00810F10, .coresPerCcx = 4 },
    { .type = 4, .packageType = 1, .signature = 0x00810F10, .mark = BrandMark::Merivo3, .coresPerCcx = 4 },
    { .type = 5, .packageType = 1, .signature = 0x00820F01, .codeName = "DUNE", .coresPerCcx = 4 },
    { .type = 6, .packageType = 2, .signature = 0x00870F10, .codeName = "EMBER", .coresPerCcx = 4 },
    { .type = 7,
        .packageType = 1,
        .signature = 0x00860F01,
        .codeName = "FJORD",
        .coresPerCcx = 4,
        .familyFlagA = true },
    { .type = 8,
        .packageType = 1,
        .signature = 0x00860F81,
        .codeName = "GLADE",
        .coresPerCcx = 4,
        .familyFlagA = true },
    { .type = 9,
        .packageType = 1,
        .signature = 0x00860F82,
        .codeName = "HAVEN",
        .coresPerCcx = 4,
        .familyFlagA = true },
    { .type = 10,
        .packageType = 2,
        .signature = 0x00A00F00,
        .codeName = "ISLE",
        .coresPerCcx = 4,
        .familyFlagA = true },
    { .type = 11,
        .packageType = 0,
        .signature = 0x00A20F10,
        .otherSignature = 0x00A20F12,
        .codeName = "JUNIPR",
        .familyFlagA = true },
    { .type = 12, .packageType = 1, .signature = 0x00A50F00, .codeName = "KELP", .familyFlagA = true },
    { .type = 13,
        .packageType = 1,
        .signature = 0x00A40F41,
        .codeName = "LARCH",
        .familyFlagA = true,
        .familyFlagD = true,
        .processorFamilyA = true,
        .liveSocVoltage = true },
    { .type = 14, .packageType = 0, .signature = 0x00A60F12, .codeName = "MAPLE", .familyFlagB = true },
    { .type = 15,
        .packageType = 1,
        .signature = 0x00A70F41,
        .codeName = "NORTH",
        .familyFlagA = true,
        .familyFlagC = true,
        .minActiveCoresPerCcx = 1 },
    { .type = 16,
        .packageType = 1,
        .signature = 0x00A70F41,
        .mark = BrandMark::Zvk,
        .codeName = "NRTH_3D",
        .familyFlagA = true,
        .familyFlagC = true,
        .minActiveCoresPerCcx = 1 },
    { .type = 17,
        .packageType = 2,
        .signature = 0x00A10F11,
        .codeName = "OASIS",
        .familyFlagA = true,
        .familyFlagC = true },
    { .type = 18,
        .packageType = 0,
        .signature = 0x00B20F40,
        .codeName = "ONYX",
        .peakClockLimitMhz = 8000,
        .familyFlagA = true,
        .familyFlagC = true,
        .processorFamilyB = true,
        .liveSocVoltage = true },
    { .type = 19,
        .packageType = 0,
        .signature = 0x00B20F40,
        .mark = BrandMark::Zvk,
        .codeName = "ONYX_3D",
        .peakClockLimitMhz = 8000,
        .familyFlagA = true,
        .familyFlagC = true },
    { .type = 20,
        .packageType = 0,
        .signature = 0x00B40F40,
        .codeName = "QUARTZ",
        .peakClockLimitMhz = 8000,
        .familyFlagA = true,
        .familyFlagC = true },
    { .type = 21,
        .packageType = 0,
        .signature = 0x00B40F40,
        .mark = BrandMark::Zvk,
        .installerSupportKnows = false,
        .peakClockLimitMhz = 8000,
        .familyFlagA = true,
        .familyFlagC = true },
    { .type = 22,
        .packageType = 2,
        .signature = 0x00B50F00,
        .codeName = "TALON",
        .peakClockLimitMhz = 8000,
        .familyFlagA = true,
        .familyFlagC = true,
        .familyFlagE = true },
    { .type = 23,
        .packageType = 1,
        .signature = 0x00B60F00,
        .codeName = "TUNDRA",
        .peakClockLimitMhz = 8000,
        .familyFlagA = true,
        .familyFlagC = true,
        .familyFlagE = true,
        .processorFamilyB = true,
        .liveSocVoltage = true },
    { .type = 24,
        .packageType = 1,
        .signature = 0x00B70F00,
        .codeName = "TND_3D",
        .peakClockLimitMhz = 8000,
        .familyFlagA = true,
        .familyFlagC = true,
        .familyFlagE = true,
        .processorFamilyB = true,
        .liveSocVoltage = true },
};

// Compares both sides in upper case, character by character, without building converted copies of
// the strings.
bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
        // std::toupper is undefined for negative values other than EOF, and a plain char above 127
        // can be negative, hence the casts to unsigned char.
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

} // namespace

// The span views an array with static storage, so it and pointers to its rows stay valid for the
// whole run and nobody frees them.
std::span<const ProcessorRow> processorRows()
{
    return kRows;
}

bool brandPasses(BrandMark mark, std::string_view brand)
{
    switch (mark) {
    case BrandMark::None:
        return true;
    case BrandMark::Zvk:
        return containsIgnoringCase(brand, "ZVK");
    case BrandMark::Merivo3:
        // The search respects case and does not stop at a word's end: "Merivo 3400" passes,
        // "merivo 3400" does not.
        return brand.find("Merivo 3") != std::string_view::npos;
    }
    // Reached only if mark holds a value outside the enumerators; such a mark never passes.
    return false;
}

// A marked row whose brand test passes wins at once, while a plain row is only remembered until
// the scan ends. The plain row may therefore stand before its marked partner, as type 3 does
// before type 4. For signature 0x00B40F40, package type 0 and a brand containing "zvk",
// Reader::Program gets type 21.
const ProcessorRow* findProcessor(
    std::uint32_t signature, std::uint32_t packageType, std::string_view brand, Reader reader)
{
    const ProcessorRow* plain = nullptr;
    for (const ProcessorRow& row : kRows) {
        if (!row.matches(signature, packageType))
            continue;
        // Skipping the row here, before its brand is tested, is what makes the fallback work: for
        // the same 0x00B40F40 processor, InstallerSupport passes over type 21 and ends with the
        // plain type 20.
        if (reader == Reader::InstallerSupport && !row.installerSupportKnows)
            continue;
        // The first plain match is kept, so if two plain rows ever fitted the same processor, the
        // earlier one in the table would win.
        if (row.mark == BrandMark::None)
            plain = plain ? plain : &row;
        else if (brandPasses(row.mark, brand))
            return &row;
    }
    // Still null if no row matched, or if the only matches were marked rows whose brand test
    // failed.
    return plain;
}

// Compares the stored number instead of using it as an index, so -1, 0 or a number past the last
// row simply finds nothing. The installerSupportKnows column plays no part here: 21 returns its
// own row whoever asks.
const ProcessorRow* processorRowOfType(int type)
{
    for (const ProcessorRow& row : kRows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

} // namespace proc
