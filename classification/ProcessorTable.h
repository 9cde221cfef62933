#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace proc {

// The brand test that picks a row over the plain row of its signature.
enum class BrandMark {
    None, // the plain row: taken when no marked row of the signature passes
    Zvk, // "ZVK" anywhere in the brand, in any case: the 3D-cache models
    Merivo3, // "Merivo 3" anywhere in the brand, exactly so: the one older family told apart by name
};

// Who asks. The installer support library has no number 21: its installer description lists that
// group's 3D-cache models under the plain number.
enum class Reader { Program, InstallerSupport };

// One classification number. Every value that depends on the number is a column here with the value most
// rows share as its default, so a row names only what sets it apart.
struct ProcessorRow {
    int type = -1; // classification number 1-24
    std::uint32_t packageType = 0; // identification leaf 0x80000001 EBX bits 31-28
    std::uint32_t signature = 0; // the same leaf's EAX: family, model, stepping
    std::uint32_t otherSignature = 0; // a second stepping of the same processor; 0 for none
    BrandMark mark = BrandMark::None;
    bool installerSupportKnows = true; // false: the installer support library takes the plain row
    const char* codeName = ""; // the installer description's name for the number; empty for none

    // The program's per-generation values.
    int coresPerCcx = 8;
    int coresPerCcd = 8;
    int peakClockLimitMhz = 6375; // maximum of the peak-clock gauge
    bool familyFlagA = false;
    bool familyFlagB = false;
    bool familyFlagC = false;
    bool familyFlagD = false;
    bool familyFlagE = false;
    // The memory page's families; either one enables the fabric-clock rule and names 8026 "SOC Voltage".
    bool processorFamilyA = false;
    bool processorFamilyB = false;
    bool liveSocVoltage = false; // the metrics tick re-reads the SOC voltage
    // Cores every CCX must keep running when cores are switched off; 0 for no minimum.
    int minActiveCoresPerCcx = 0;

    bool matches(std::uint32_t id, std::uint32_t package) const
    {
        return package == packageType && (id == signature || (otherSignature != 0 && id == otherSignature));
    }
};

// Every row, in order of the classification number.
std::span<const ProcessorRow> processorRows();

// The row of the processor with this signature, package type and brand string as `reader` sees it;
// nullptr for a processor no row names (classification number -1).
const ProcessorRow* findProcessor(
    std::uint32_t signature, std::uint32_t packageType, std::string_view brand, Reader reader);

// The row of a classification number; nullptr for a number without one.
const ProcessorRow* processorRowOfType(int type);

bool brandPasses(BrandMark mark, std::string_view brand);

// Whether processors of a classification number that offer the power-limit modes also offer the mode that
// holds the limits to the maker's rated values ("Valmor Spec").
inline bool offersSpecMode(int type)
{
    return type >= 20;
}

} // namespace proc
