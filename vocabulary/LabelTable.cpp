/*
 * Maps component IDs to the texts shown for them: a name, a description, a unit and a suffix. The
 * texts sit in one compile-time table sorted by ID, and the lookups by ID reach it through
 * findRow, a binary search. From the row found, find hands back the source texts as written, while
 * name, description, unit and suffix each pass one text through translated, which asks the
 * installed translations at the moment of the call. Nothing here changes the table, so no set-up
 * call is needed before a lookup; without a catalogue the translated getters give the source text.
 */
#include "LabelTable.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

// One row as written in the source: plain UTF-8 literals, so the table is constant-initialised and no
// other static initialiser can see it half built. The texts are marked for the translation tools.
struct RawRow {
    // The search key, and the one field the order of the rows depends on. The numbering has gaps,
    // for instance 5008 is followed by 5010, so an ID cannot be turned into an index by arithmetic
    // and has to go through findRow. Only this number tells rows apart, because names repeat:
    // 4002, 6002 and 8005 are all called Mode.
    ComponentId id;
    // Points at a string literal, so a row owns no memory and its texts stay valid for the whole
    // run. A row must spell out all four texts, with an empty literal where there is none: a text
    // left off the end of a row would still compile, but as a null pointer, which translated would
    // then dereference. Equal names share one translation, since the context and the source text
    // together are the catalogue key.
    const char* name;
    // Long texts are split over several literals that the compiler joins without adding anything,
    // so the space at the end of a piece has to stay or two words run together. The joined text is
    // also the catalogue key: after even a small change of wording the existing translation no
    // longer matches, and the source text is shown until the catalogue is updated.
    const char* description;
    // May hold characters outside ASCII: the degree sign in °C takes two bytes in UTF-8, so the
    // text is three bytes long but two characters once decoded. It is not always a bare unit of
    // measure either; 2006 has "% of" here and keeps its W in the suffix.
    const char* unit;
    // How this relates to the unit differs from row to row. In 2006 the unit is "% of" and the
    // suffix W, in 8014 both are MHz, and in 8036 the unit is the short BCLK while the suffix
    // spells out Bus Clocks. Code that uses both texts therefore cannot take one for a copy of the
    // other.
    const char* suffix;
};

// Sorted by ID, so a lookup is a binary search; the static_asserts below keep it that way.
constexpr std::array kRows = std::to_array<RawRow>({
    { 1014, QT_TRANSLATE_NOOP("QObject", "Show CCDs"), QT_TRANSLATE_NOOP("QObject", "Show CCDs"), "", "" },
    { 2001, QT_TRANSLATE_NOOP("QObject", "Gauges"), QT_TRANSLATE_NOOP("QObject", "Gauges"), "", "" },
    { 2002, QT_TRANSLATE_NOOP("QObject", "Peak Clock Speed"),
        QT_TRANSLATE_NOOP("QObject", "Peak clock speed from all active cores"),
        QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 2003, QT_TRANSLATE_NOOP("QObject", "CPU Temperature"),
        QT_TRANSLATE_NOOP("QObject", "Current Processor Temperature"), QT_TRANSLATE_NOOP("QObject", "°C"),
        "" },
    { 2004, QT_TRANSLATE_NOOP("QObject", "CPU Power"), QT_TRANSLATE_NOOP("QObject", "VDDCR CPU Power"),
        QT_TRANSLATE_NOOP("QObject", "W"), "" },
    { 2005, QT_TRANSLATE_NOOP("QObject", "SOC Telemetry Power"),
        QT_TRANSLATE_NOOP("QObject", "VDDCR SOC Telemetry Power"), QT_TRANSLATE_NOOP("QObject", "W"), "" },
    { 2006, QT_TRANSLATE_NOOP("QObject", "PPT"), QT_TRANSLATE_NOOP("QObject", "Total Socket Power CPU"),
        QT_TRANSLATE_NOOP("QObject", "% of"), QT_TRANSLATE_NOOP("QObject", "W") },
    { 2007, QT_TRANSLATE_NOOP("QObject", "TDC (CPU)"),
        QT_TRANSLATE_NOOP("QObject", "Sustained Current Limit CPU"), QT_TRANSLATE_NOOP("QObject", "% of"),
        QT_TRANSLATE_NOOP("QObject", "A") },
    { 2008, QT_TRANSLATE_NOOP("QObject", "TDC (SOC)"),
        QT_TRANSLATE_NOOP("QObject", "Sustained Current Limit GPU"), QT_TRANSLATE_NOOP("QObject", "% of"),
        QT_TRANSLATE_NOOP("QObject", "A") },
    { 2009, QT_TRANSLATE_NOOP("QObject", "EDC (CPU)"), QT_TRANSLATE_NOOP("QObject", "Peak Current Limit CPU"),
        QT_TRANSLATE_NOOP("QObject", "% of"), QT_TRANSLATE_NOOP("QObject", "A") },
    { 2010, QT_TRANSLATE_NOOP("QObject", "EDC (SOC)"), QT_TRANSLATE_NOOP("QObject", "Peak Current Limit GPU"),
        QT_TRANSLATE_NOOP("QObject", "% of"), QT_TRANSLATE_NOOP("QObject", "A") },
    { 2011, QT_TRANSLATE_NOOP("QObject", "VDDCR CPU0 TDC0"),
        QT_TRANSLATE_NOOP("QObject", "Sustained Current Limit CPU 0"), QT_TRANSLATE_NOOP("QObject", "% of"),
        QT_TRANSLATE_NOOP("QObject", "A") },
    { 2012, QT_TRANSLATE_NOOP("QObject", "VDDCR CPU1 TDC1"),
        QT_TRANSLATE_NOOP("QObject", "Sustained Current Limit CPU 1"), QT_TRANSLATE_NOOP("QObject", "% of"),
        QT_TRANSLATE_NOOP("QObject", "A") },
    { 2013, QT_TRANSLATE_NOOP("QObject", "VDDCR CPU0 EDC0"),
        QT_TRANSLATE_NOOP("QObject", "Peak Current Limit CPU 0"), QT_TRANSLATE_NOOP("QObject", "% of"),
        QT_TRANSLATE_NOOP("QObject", "A") },
    { 2014, QT_TRANSLATE_NOOP("QObject", "VDDCR CPU1 EDC1"),
        QT_TRANSLATE_NOOP("QObject", "Peak Current Limit CPU 1"), QT_TRANSLATE_NOOP("QObject", "% of"),
        QT_TRANSLATE_NOOP("QObject", "A") },
    { 2015, QT_TRANSLATE_NOOP("QObject", "CPU Telemetry Voltage"),
        QT_TRANSLATE_NOOP("QObject",
            "Telemetry values might not be accurate if motherboard manufacturers/endusers override/offset "
            "the power rail via PM bus"),
        QT_TRANSLATE_NOOP("QObject", "V"), "" },
    { 2016, QT_TRANSLATE_NOOP("QObject", "CPU Telemetry Voltage 0"),
        QT_TRANSLATE_NOOP("QObject",
            "Telemetry values might not be accurate if motherboard manufacturers/endusers override/offset "
            "the power rail via PM bus"),
        QT_TRANSLATE_NOOP("QObject", "V"), "" },
    { 2017, QT_TRANSLATE_NOOP("QObject", "CPU Telemetry Voltage 1"),
        QT_TRANSLATE_NOOP("QObject",
            "Telemetry values might not be accurate if motherboard manufacturers/endusers override/offset "
            "the power rail via PM bus"),
        QT_TRANSLATE_NOOP("QObject", "V"), "" },
    { 2018, QT_TRANSLATE_NOOP("QObject", "SOC Telemetry Voltage"),
        QT_TRANSLATE_NOOP("QObject",
            "Telemetry values might not be accurate if motherboard manufacturers/endusers override/offset "
            "the power rail via PM bus"),
        QT_TRANSLATE_NOOP("QObject", "V"), "" },
    { 2019, QT_TRANSLATE_NOOP("QObject", "I/O Clock Speed"),
        QT_TRANSLATE_NOOP("QObject", "Current I/O Clock Speed"), QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 3001, QT_TRANSLATE_NOOP("QObject", "Tuning"), QT_TRANSLATE_NOOP("QObject", "Tuning"), "", "" },
    { 3002, QT_TRANSLATE_NOOP("QObject", "Control Mode"), QT_TRANSLATE_NOOP("QObject", "Control Mode"), "",
        "" },
    { 3003, QT_TRANSLATE_NOOP("QObject", "Eco Mode"), QT_TRANSLATE_NOOP("QObject", "Eco Mode"), "", "" },
    { 3004, QT_TRANSLATE_NOOP("QObject", "Default"), QT_TRANSLATE_NOOP("QObject", "Default"), "", "" },
    { 3005, QT_TRANSLATE_NOOP("QObject", "Valmor Spec"),
        QT_TRANSLATE_NOOP("QObject",
            "This mode enables the user to adjust QBX parameters (PPT, TDC, EDC) up to the Valmor Spec "
            "limits, but not exceeding them"),
        "", "" },
    { 3006, QT_TRANSLATE_NOOP("QObject", "QBX"),
        QT_TRANSLATE_NOOP("QObject",
            "Allows the processor to run beyond the default infrastructure limits up to the limits of the "
            "board to potentially achieve higher sustained frequencies"),
        "", "" },
    { 3007, QT_TRANSLATE_NOOP("QObject", "QBX Advanced"),
        QT_TRANSLATE_NOOP("QObject", "Sets a maximum boost frequency higher than the stock frequency."), "",
        "" },
    { 3008, QT_TRANSLATE_NOOP("QObject", "Manual"), QT_TRANSLATE_NOOP("QObject", "Manual"), "", "" },
    { 3009, QT_TRANSLATE_NOOP("QObject", "PPT"), QT_TRANSLATE_NOOP("QObject", "Total Socket Power"),
        QT_TRANSLATE_NOOP("QObject", "W"), "" },
    { 3010, QT_TRANSLATE_NOOP("QObject", "TDC"), QT_TRANSLATE_NOOP("QObject", "Sustained Current Limit"),
        QT_TRANSLATE_NOOP("QObject", "A"), "" },
    { 3011, QT_TRANSLATE_NOOP("QObject", "EDC"), QT_TRANSLATE_NOOP("QObject", "Peak Current Limit"),
        QT_TRANSLATE_NOOP("QObject", "A"), "" },
    { 3012, QT_TRANSLATE_NOOP("QObject", "TDC (CPU)"),
        QT_TRANSLATE_NOOP("QObject", "Sustained Current Limit CPU"), QT_TRANSLATE_NOOP("QObject", "A"), "" },
    { 3013, QT_TRANSLATE_NOOP("QObject", "TDC (SOC)"),
        QT_TRANSLATE_NOOP("QObject", "Sustained Current Limit SOC"), QT_TRANSLATE_NOOP("QObject", "A"), "" },
    { 3014, QT_TRANSLATE_NOOP("QObject", "EDC (CPU)"), QT_TRANSLATE_NOOP("QObject", "Peak Current Limit CPU"),
        QT_TRANSLATE_NOOP("QObject", "A"), "" },
    { 3015, QT_TRANSLATE_NOOP("QObject", "EDC (SOC)"), QT_TRANSLATE_NOOP("QObject", "Peak Current Limit SOC"),
        QT_TRANSLATE_NOOP("QObject", "A"), "" },
    { 3016, QT_TRANSLATE_NOOP("QObject", "Power Preset"), QT_TRANSLATE_NOOP("QObject", "Power Preset"), "",
        "" },
    { 3017, QT_TRANSLATE_NOOP("QObject", "Boost Override CPU"),
        QT_TRANSLATE_NOOP("QObject", "Boost Override CPU"), QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 3018, QT_TRANSLATE_NOOP("QObject", "Boost Override GPU"),
        QT_TRANSLATE_NOOP("QObject", "Boost Override GPU"), QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 3019, QT_TRANSLATE_NOOP("QObject", "QBX Scalar"), QT_TRANSLATE_NOOP("QObject", "QBX Scalar"), "", "" },
    { 3020, QT_TRANSLATE_NOOP("QObject", "CCD Frequency Optimizer"),
        QT_TRANSLATE_NOOP("QObject", "CCD Frequency Optimizer"), "", "" },
    { 4001, QT_TRANSLATE_NOOP("QObject", "Curve Optimizer"), QT_TRANSLATE_NOOP("QObject", "Curve Optimizer"),
        "", "" },
    { 4002, QT_TRANSLATE_NOOP("QObject", "Mode"), QT_TRANSLATE_NOOP("QObject", "Mode"), "", "" },
    { 4003, QT_TRANSLATE_NOOP("QObject", "Method"), QT_TRANSLATE_NOOP("QObject", "Method"), "", "" },
    { 4004, QT_TRANSLATE_NOOP("QObject", "Automatic"), QT_TRANSLATE_NOOP("QObject", "Automatic"), "", "" },
    { 4005, QT_TRANSLATE_NOOP("QObject", "Manual"), QT_TRANSLATE_NOOP("QObject", "Manual"), "", "" },
    { 4006, QT_TRANSLATE_NOOP("QObject", "OFF"), QT_TRANSLATE_NOOP("QObject", "OFF"), "", "" },
    { 4007, QT_TRANSLATE_NOOP("QObject", "All Cores"), QT_TRANSLATE_NOOP("QObject", "All Cores"), "", "" },
    { 4008, QT_TRANSLATE_NOOP("QObject", "Per Die"), QT_TRANSLATE_NOOP("QObject", "Per Die"), "", "" },
    { 4009, QT_TRANSLATE_NOOP("QObject", "Per Core"), QT_TRANSLATE_NOOP("QObject", "Per Core"), "", "" },
    { 4010, QT_TRANSLATE_NOOP("QObject", "Difference Offset Value"),
        QT_TRANSLATE_NOOP("QObject",
            "If set to 0, offsets are used as is; for higher values, offsets are adjusted by this amount "
            "before being applied"),
        "", "" },
    { 4101, QT_TRANSLATE_NOOP("QObject", "Curve Shaper"), QT_TRANSLATE_NOOP("QObject", "Curve Shaper"), "",
        "" },
    { 4102, QT_TRANSLATE_NOOP("QObject", "Curve Shaper Data"),
        QT_TRANSLATE_NOOP("QObject", "2D offset table for temperature and frequency based curve shaping"), "",
        "" },
    { 4103, QT_TRANSLATE_NOOP("QObject", "Minimum"), QT_TRANSLATE_NOOP("QObject", "Minimum frequency bucket"),
        "", "" },
    { 4104, QT_TRANSLATE_NOOP("QObject", "Low"), QT_TRANSLATE_NOOP("QObject", "Low frequency bucket"), "",
        "" },
    { 4105, QT_TRANSLATE_NOOP("QObject", "Medium"), QT_TRANSLATE_NOOP("QObject", "Medium frequency bucket"),
        "", "" },
    { 4106, QT_TRANSLATE_NOOP("QObject", "High"), QT_TRANSLATE_NOOP("QObject", "High frequency bucket"), "",
        "" },
    { 4107, QT_TRANSLATE_NOOP("QObject", "Maximum"), QT_TRANSLATE_NOOP("QObject", "Maximum frequency bucket"),
        "", "" },
    { 4108, QT_TRANSLATE_NOOP("QObject", "Mode"), QT_TRANSLATE_NOOP("QObject", "Curve Shaper Mode"), "", "" },
    { 5001, QT_TRANSLATE_NOOP("QObject", "Cores"), QT_TRANSLATE_NOOP("QObject", "Cores"), "", "" },
    { 5002, QT_TRANSLATE_NOOP("QObject", "Core Sync"), QT_TRANSLATE_NOOP("QObject", "Core Sync"), "", "" },
    { 5003, QT_TRANSLATE_NOOP("QObject", "Target Frequency"),
        QT_TRANSLATE_NOOP("QObject", "Target Frequency"), QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 5004, QT_TRANSLATE_NOOP("QObject", "CCD"), "", "", "" },
    { 5005, QT_TRANSLATE_NOOP("QObject", "Active CCD Mode"),
        QT_TRANSLATE_NOOP("QObject", "Select number of active CCDs required"), "", "" },
    { 5006, QT_TRANSLATE_NOOP("QObject", "Combination"),
        QT_TRANSLATE_NOOP("QObject", "Select a combination of active CCDs for the selected Active CCD Mode"),
        "", "" },
    { 5007, QT_TRANSLATE_NOOP("QObject", "Core"), "", "", "" },
    { 5008, QT_TRANSLATE_NOOP("QObject", "Core"), "", "", "" },
    { 5010, QT_TRANSLATE_NOOP("QObject", "CPU Voltage (VDDCR)"),
        QT_TRANSLATE_NOOP("QObject", "CPU Voltage (VDDCR)"), "", "" },
    { 5011, QT_TRANSLATE_NOOP("QObject", "Target VDDCR"),
        QT_TRANSLATE_NOOP("QObject", "Maximum CPU Voltage (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 5012, QT_TRANSLATE_NOOP("QObject", "Target VDDCR 0"),
        QT_TRANSLATE_NOOP("QObject", "Maximum CPU Voltage 0 (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 5013, QT_TRANSLATE_NOOP("QObject", "Target VDDCR 1"),
        QT_TRANSLATE_NOOP("QObject", "Maximum CPU Voltage 1 (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 5014, QT_TRANSLATE_NOOP("QObject", "Peak Core Voltage"),
        QT_TRANSLATE_NOOP("QObject", "Peak Core Voltage (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"), "" },
    { 5015, QT_TRANSLATE_NOOP("QObject", "Peak Core Voltage 0"),
        QT_TRANSLATE_NOOP("QObject", "Peak Core Voltage 0 (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 5016, QT_TRANSLATE_NOOP("QObject", "Peak Core Voltage 1"),
        QT_TRANSLATE_NOOP("QObject", "Peak Core Voltage 1 (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 5017, QT_TRANSLATE_NOOP("QObject", "Average Core Voltage"),
        QT_TRANSLATE_NOOP("QObject", "Average Core Voltage (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 5018, QT_TRANSLATE_NOOP("QObject", "Average Core Voltage 0"),
        QT_TRANSLATE_NOOP("QObject", "Average Core Voltage 0 (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 5019, QT_TRANSLATE_NOOP("QObject", "Average Core Voltage 1"),
        QT_TRANSLATE_NOOP("QObject", "Average Core Voltage 1 (in volts)"), QT_TRANSLATE_NOOP("QObject", "V"),
        "" },
    { 6001, QT_TRANSLATE_NOOP("QObject", "Integrated Graphics"),
        QT_TRANSLATE_NOOP("QObject", "Integrated Graphics"), "", "" },
    { 6002, QT_TRANSLATE_NOOP("QObject", "Mode"), QT_TRANSLATE_NOOP("QObject", "Mode"), "", "" },
    { 6003, QT_TRANSLATE_NOOP("QObject", "Default"), QT_TRANSLATE_NOOP("QObject", "Default"), "", "" },
    { 6004, QT_TRANSLATE_NOOP("QObject", "Manual"), QT_TRANSLATE_NOOP("QObject", "Manual"), "", "" },
    { 6005, QT_TRANSLATE_NOOP("QObject", "Current Frequency"),
        QT_TRANSLATE_NOOP("QObject", "Current Frequency"), QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 6006, QT_TRANSLATE_NOOP("QObject", "Max Voltage"), QT_TRANSLATE_NOOP("QObject", "Max Voltage"),
        QT_TRANSLATE_NOOP("QObject", "V"), "" },
    { 6007, QT_TRANSLATE_NOOP("QObject", "Curve Optimizer"), QT_TRANSLATE_NOOP("QObject", "Curve Optimizer"),
        "", "" },
    { 6008, QT_TRANSLATE_NOOP("QObject", "Curve Offset"), QT_TRANSLATE_NOOP("QObject", "Curve Offset"), "",
        "" },
    { 7001, QT_TRANSLATE_NOOP("QObject", "Additional Controls"),
        QT_TRANSLATE_NOOP("QObject", "Additional Controls"), "", "" },
    { 7002, QT_TRANSLATE_NOOP("QObject", "Simultaneous Multithreading"),
        QT_TRANSLATE_NOOP("QObject", "Simultaneous Multithreading"), "", "" },
    { 7003, QT_TRANSLATE_NOOP("QObject", "Memory Access Mode"),
        QT_TRANSLATE_NOOP("QObject", "Memory Access Mode"), "", "" },
    { 7004, QT_TRANSLATE_NOOP("QObject", "Legacy Compatibility Mode"),
        QT_TRANSLATE_NOOP("QObject", "Legacy Compatibility Mode"), "", "" },
    { 7005, QT_TRANSLATE_NOOP("QObject", "Max Temperature"), QT_TRANSLATE_NOOP("QObject", "Max Temperature"),
        QT_TRANSLATE_NOOP("QObject", "°C"), "" },
    { 7006, QT_TRANSLATE_NOOP("QObject", "I/O Clock"), QT_TRANSLATE_NOOP("QObject", "I/O Clock"),
        QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 7007, QT_TRANSLATE_NOOP("QObject", "Min I/O Clock"), QT_TRANSLATE_NOOP("QObject", "Min I/O Clock"),
        QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 7008, QT_TRANSLATE_NOOP("QObject", "Max I/O Clock"), QT_TRANSLATE_NOOP("QObject", "Max I/O Clock"),
        QT_TRANSLATE_NOOP("QObject", "MHz"), "" },
    { 8002, QT_TRANSLATE_NOOP("QObject", "DF PState"), QT_TRANSLATE_NOOP("QObject", "DF PState"), "", "" },
    { 8004, QT_TRANSLATE_NOOP("QObject", "XPRF"), QT_TRANSLATE_NOOP("QObject", "XPRF"), "", "" },
    { 8005, QT_TRANSLATE_NOOP("QObject", "Mode"), QT_TRANSLATE_NOOP("QObject", "Mode"), "", "" },
    { 8006, QT_TRANSLATE_NOOP("QObject", "Profile"), QT_TRANSLATE_NOOP("QObject", "Profile"), "", "" },
    { 8007, QT_TRANSLATE_NOOP("QObject", "OFF"), QT_TRANSLATE_NOOP("QObject", "Turn off XPRF Mode"), "", "" },
    { 8008, QT_TRANSLATE_NOOP("QObject", "Persistent"),
        QT_TRANSLATE_NOOP(
            "QObject", "Enables users to apply XPRF Profile values that will persist across system restarts"),
        "", "" },
    { 8009, QT_TRANSLATE_NOOP("QObject", "OTF"),
        QT_TRANSLATE_NOOP("QObject",
            "Enables users to apply XPRF Profile values on-the-fly. Note that a one-time system restart is "
            "necessary before the XPRF Profile can be applied"),
        "", "" },
    { 8011, QT_TRANSLATE_NOOP("QObject", "Show Parameters"), QT_TRANSLATE_NOOP("QObject", "Show Parameters"),
        "", "" },
    { 8012, QT_TRANSLATE_NOOP("QObject", "Clock Control"), QT_TRANSLATE_NOOP("QObject", "Clock Control"), "",
        "" },
    { 8013, QT_TRANSLATE_NOOP("QObject", "Coupled Mode"),
        QT_TRANSLATE_NOOP("QObject",
            "In Coupled mode Memory Clock and Meshlink clock are automatically set to Memory Clock. \n NOTE: "
            "Uncoupled mode will induces some added latency"),
        "", "" },
    { 8014, QT_TRANSLATE_NOOP("QObject", "Memory Clock"), QT_TRANSLATE_NOOP("QObject", "Memory Clock"),
        QT_TRANSLATE_NOOP("QObject", "MHz"), QT_TRANSLATE_NOOP("QObject", "MHz") },
    { 8015, QT_TRANSLATE_NOOP("QObject", "Fabric Clock"), QT_TRANSLATE_NOOP("QObject", "Meshlink Clock"),
        QT_TRANSLATE_NOOP("QObject", "MHz"), QT_TRANSLATE_NOOP("QObject", "MHz") },
    { 8016, QT_TRANSLATE_NOOP("QObject", "U Clock Mode"), QT_TRANSLATE_NOOP("QObject", "U Clock Mode"), "",
        "" },
    { 8017, QT_TRANSLATE_NOOP("QObject", "U Clock"), QT_TRANSLATE_NOOP("QObject", "U Clock"),
        QT_TRANSLATE_NOOP("QObject", "MHz"), QT_TRANSLATE_NOOP("QObject", "MHz") },
    { 8018, QT_TRANSLATE_NOOP("QObject", "Voltage"), QT_TRANSLATE_NOOP("QObject", "Voltage"), "", "" },
    { 8019, QT_TRANSLATE_NOOP("QObject", "Coupled Mode"),
        QT_TRANSLATE_NOOP("QObject",
            "Turning ON will push PMIC VDD and VDDQ  to coupled mode. \n NOTE: Setting VDDQ value not same "
            "as that of PMIC VDD(non-coupled mode) may cause memory stability issues. Recommended for "
            "advanced users only."),
        "", "" },
    { 8020, QT_TRANSLATE_NOOP("QObject", "PMIC VDD"), QT_TRANSLATE_NOOP("QObject", "PMIC VDD"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8021, QT_TRANSLATE_NOOP("QObject", "VDDQ"), QT_TRANSLATE_NOOP("QObject", "Adjust DIMM DQ Power Supply"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8022, QT_TRANSLATE_NOOP("QObject", "APU VDDIO"),
        QT_TRANSLATE_NOOP("QObject", "Adjust the VDDIO voltage"), QT_TRANSLATE_NOOP("QObject", "V"),
        QT_TRANSLATE_NOOP("QObject", "V") },
    { 8023, QT_TRANSLATE_NOOP("QObject", "VDD 11 S3"),
        QT_TRANSLATE_NOOP("QObject", "Supplies power to DDR PHY I/O"), QT_TRANSLATE_NOOP("QObject", "V"),
        QT_TRANSLATE_NOOP("QObject", "V") },
    { 8024, QT_TRANSLATE_NOOP("QObject", "VDD MISC"), QT_TRANSLATE_NOOP("QObject", "VDD Misc Voltage"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8025, QT_TRANSLATE_NOOP("QObject", "MEM VTT"), QT_TRANSLATE_NOOP("QObject", "MEM VTT"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8026, QT_TRANSLATE_NOOP("QObject", "VDDCR SOC"), QT_TRANSLATE_NOOP("QObject", "VDDCR SOC"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8027, QT_TRANSLATE_NOOP("QObject", "CLDO VDDP"), QT_TRANSLATE_NOOP("QObject", "CLDO VDDP"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8028, QT_TRANSLATE_NOOP("QObject", "CLDO VDDG CCD"), QT_TRANSLATE_NOOP("QObject", "CLDO VDDG CCD"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8029, QT_TRANSLATE_NOOP("QObject", "CLDO VDDG IOD"), QT_TRANSLATE_NOOP("QObject", "CLDO VDDG IOD"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8030, QT_TRANSLATE_NOOP("QObject", "CLDO VDDG Per CCD"),
        QT_TRANSLATE_NOOP("QObject", "CLDO VDDG Per CCD"), QT_TRANSLATE_NOOP("QObject", "V"),
        QT_TRANSLATE_NOOP("QObject", "V") },
    { 8032, QT_TRANSLATE_NOOP("QObject", "CLDO VDDG Per IOD"),
        QT_TRANSLATE_NOOP("QObject", "CLDO VDDG Per IOD"), QT_TRANSLATE_NOOP("QObject", "V"),
        QT_TRANSLATE_NOOP("QObject", "V") },
    { 8034, QT_TRANSLATE_NOOP("QObject", "MEM VPP"), QT_TRANSLATE_NOOP("QObject", "MEM VPP"),
        QT_TRANSLATE_NOOP("QObject", "V"), QT_TRANSLATE_NOOP("QObject", "V") },
    { 8035, QT_TRANSLATE_NOOP("QObject", "DRAM Timing Configuration"),
        QT_TRANSLATE_NOOP("QObject", "DRAM Timing Configuration"), "", "" },
    { 8036, QT_TRANSLATE_NOOP("QObject", "Tcl"), QT_TRANSLATE_NOOP("QObject", "CAS Latency"),
        QT_TRANSLATE_NOOP("QObject", "BCLK"), QT_TRANSLATE_NOOP("QObject", "Bus Clocks") },
    { 8037, QT_TRANSLATE_NOOP("QObject", "Trp"), QT_TRANSLATE_NOOP("QObject", "Row Precharge Delay"),
        QT_TRANSLATE_NOOP("QObject", "BCLK"), QT_TRANSLATE_NOOP("QObject", "Bus Clocks") },
    { 8038, QT_TRANSLATE_NOOP("QObject", "Trcdrd"), QT_TRANSLATE_NOOP("QObject", "Read Row-Column Delay"),
        QT_TRANSLATE_NOOP("QObject", "BCLK"), QT_TRANSLATE_NOOP("QObject", "Bus Clocks") },
    { 8039, QT_TRANSLATE_NOOP("QObject", "Trcdwr"), QT_TRANSLATE_NOOP("QObject", "Write Row-Column Delay"),
        QT_TRANSLATE_NOOP("QObject", "BCLK"), QT_TRANSLATE_NOOP("QObject", "Bus Clocks") },
    { 8040, QT_TRANSLATE_NOOP("QObject", "Trc"), QT_TRANSLATE_NOOP("QObject", "Row Cycle Time"),
        QT_TRANSLATE_NOOP("QObject", "BCLK"), QT_TRANSLATE_NOOP("QObject", "Bus Clocks") },
    { 8041, QT_TRANSLATE_NOOP("QObject", "Tras"), QT_TRANSLATE_NOOP("QObject", "RAS Active Time"),
        QT_TRANSLATE_NOOP("QObject", "BCLK"), QT_TRANSLATE_NOOP("QObject", "Bus Clocks") },
    { 8042, QT_TRANSLATE_NOOP("QObject", "Tcwl"), QT_TRANSLATE_NOOP("QObject", "CAS Write Latency"),
        QT_TRANSLATE_NOOP("QObject", "BCLK"), QT_TRANSLATE_NOOP("QObject", "Bus Clocks") },
    { 8043, QT_TRANSLATE_NOOP("QObject", "Trfc"),
        QT_TRANSLATE_NOOP("QObject", "Refresh Recovery Delay Time(tRFC1)"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8044, QT_TRANSLATE_NOOP("QObject", "Trfc2"),
        QT_TRANSLATE_NOOP("QObject", "Refresh Recovery Delay Time(tRFC2)"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8045, QT_TRANSLATE_NOOP("QObject", "Trfc4"),
        QT_TRANSLATE_NOOP("QObject", "Refresh Recovery Delay Time(tRFC4)"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8046, QT_TRANSLATE_NOOP("QObject", "Tfaw"), QT_TRANSLATE_NOOP("QObject", "Four Activate Windows Time"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8047, QT_TRANSLATE_NOOP("QObject", "TrrdS"),
        QT_TRANSLATE_NOOP("QObject", "Activate to Activate Delay Time, different bank group(tRRD_S)"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8048, QT_TRANSLATE_NOOP("QObject", "TrrdL"),
        QT_TRANSLATE_NOOP("QObject", "Activate to Activate Delay Time, same bank group(tRRD_L)"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8049, QT_TRANSLATE_NOOP("QObject", "Twr"), QT_TRANSLATE_NOOP("QObject", "Minimum Write Recovery Time"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8050, QT_TRANSLATE_NOOP("QObject", "TwtrS"),
        QT_TRANSLATE_NOOP("QObject", "Minimum Write to Read Time, different bank group"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8051, QT_TRANSLATE_NOOP("QObject", "TwtrL"),
        QT_TRANSLATE_NOOP("QObject", "Minimum Write to Read Time, same bank group"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8052, QT_TRANSLATE_NOOP("QObject", "TCke"),
        QT_TRANSLATE_NOOP("QObject", "CKE minimum high and low pulse width"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8053, QT_TRANSLATE_NOOP("QObject", "Trtp"), QT_TRANSLATE_NOOP("QObject", "Read CAS# to precharge time"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8054, QT_TRANSLATE_NOOP("QObject", "TrdrdSc"),
        QT_TRANSLATE_NOOP("QObject", "Read to Read timing same chip select"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8055, QT_TRANSLATE_NOOP("QObject", "TrdrdScL"),
        QT_TRANSLATE_NOOP("QObject", "Read to Read timing same chip select same bank group"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8056, QT_TRANSLATE_NOOP("QObject", "TrdrdSd"),
        QT_TRANSLATE_NOOP("QObject", "Read to Read timing same DIMM"), QT_TRANSLATE_NOOP("QObject", "CC"),
        QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8057, QT_TRANSLATE_NOOP("QObject", "Trcpage"),
        QT_TRANSLATE_NOOP("QObject", "SDRAM Optional Features(tMAW,MAC)"), QT_TRANSLATE_NOOP("QObject", "CC"),
        QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8058, QT_TRANSLATE_NOOP("QObject", "TrdrdDd"),
        QT_TRANSLATE_NOOP("QObject", "Read to Read timing different DIMM"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8059, QT_TRANSLATE_NOOP("QObject", "TwrwrSc"),
        QT_TRANSLATE_NOOP("QObject", "Write to Write timing same chip select"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8060, QT_TRANSLATE_NOOP("QObject", "TwrwrScL"),
        QT_TRANSLATE_NOOP("QObject", "Write to Write timing same chip select same bank group"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8061, QT_TRANSLATE_NOOP("QObject", "TwrwrSd"),
        QT_TRANSLATE_NOOP("QObject", "Write to Write timing same DIMM"), QT_TRANSLATE_NOOP("QObject", "CC"),
        QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8062, QT_TRANSLATE_NOOP("QObject", "TwrwrDd"),
        QT_TRANSLATE_NOOP("QObject", "Write to Write timing different DIMM"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8063, QT_TRANSLATE_NOOP("QObject", "Trdwr"), QT_TRANSLATE_NOOP("QObject", "Read to Write timing"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8064, QT_TRANSLATE_NOOP("QObject", "Trcd"),
        QT_TRANSLATE_NOOP("QObject", "Row Address to Column Address Delay"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8065, QT_TRANSLATE_NOOP("QObject", "TrfcSb"),
        QT_TRANSLATE_NOOP("QObject", "Refresh Recovery Delay Time (tRFCSb)"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8066, QT_TRANSLATE_NOOP("QObject", "Twrrd"), QT_TRANSLATE_NOOP("QObject", "Write to read timing"),
        QT_TRANSLATE_NOOP("QObject", "CC"), QT_TRANSLATE_NOOP("QObject", "Clock Cycles") },
    { 8067, QT_TRANSLATE_NOOP("QObject", "DRAM Controller Configuration"),
        QT_TRANSLATE_NOOP("QObject", "DRAM Controller Configuration"), "", "" },
    { 8068, QT_TRANSLATE_NOOP("QObject", "Cmd2t"),
        QT_TRANSLATE_NOOP("QObject",
            "The 2T Timing feature provides one additional MEMCLK of setup time on all DDR DRAM Address and "
            "Command signals(not including CS, CKE, and ODT). Important: The memory controller doesn't "
            "support 2T mode and Gear Down enabled together"),
        "", "" },
    { 8069, QT_TRANSLATE_NOOP("QObject", "GearDownEn"),
        QT_TRANSLATE_NOOP("QObject",
            "The Gear Down mode Timing feature provides one additional MEMCLK of setup time on all DDR DRAM "
            "Address and Command signals.  Important: The memory controller doesn't support 2T mode and Gear "
            "Down enabled together."),
        "", "" },
    { 8070, QT_TRANSLATE_NOOP("QObject", "DRAMDataDriveStrength"),
        QT_TRANSLATE_NOOP(
            "QObject", "Dram Pull-up and Pull-Down Output Driver Impedance for all DQ and DMI Ios"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8071, QT_TRANSLATE_NOOP("QObject", "DRAMDataDriveStrength_PullUp"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Dram DQ drive strengths Pull Up P0"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8072, QT_TRANSLATE_NOOP("QObject", "DRAMDataDriveStrength_PullDown"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Dram DQ drive strengths Pull Down P0"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8073, QT_TRANSLATE_NOOP("QObject", "Power Down Enable"),
        QT_TRANSLATE_NOOP("QObject", "Enable or disable DDR power down mode"), "", "" },
    { 8074, QT_TRANSLATE_NOOP("QObject", "PROCDataDriveStrength"),
        QT_TRANSLATE_NOOP("QObject", "Drive strength for all DQ and DMI Ios"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8075, QT_TRANSLATE_NOOP("QObject", "PROCDataDriveStrength_PullUp"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Processor DQ drive strengths Pull Up P0"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8076, QT_TRANSLATE_NOOP("QObject", "PROCDataDriveStrength_PullDown"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Processor DQ drive strengths Pull Down P0"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8077, QT_TRANSLATE_NOOP("QObject", "CPU On-Die Termination"),
        QT_TRANSLATE_NOOP("QObject", "CPU On-Die Termination"), QT_TRANSLATE_NOOP("QObject", "Ohms"),
        QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8078, QT_TRANSLATE_NOOP("QObject", "PROCODTCA"),
        QT_TRANSLATE_NOOP("QObject", "Select the ODT impedance for ACHAN CA IOs"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8079, QT_TRANSLATE_NOOP("QObject", "PROCODTCK"),
        QT_TRANSLATE_NOOP("QObject", "Select the ODT impedance for ACHAN CK IOs"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8080, QT_TRANSLATE_NOOP("QObject", "PROCODTDQ"),
        QT_TRANSLATE_NOOP("QObject", "Select the ODT impedance for ACHAN DQ IOs"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8081, QT_TRANSLATE_NOOP("QObject", "PROCODTDQS"),
        QT_TRANSLATE_NOOP("QObject", "Select the ODT impedance for ACHAN DQS IOs"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8082, QT_TRANSLATE_NOOP("QObject", "PROCODT_PullUp"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Processor ODT Impedance Pull Up P0"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8083, QT_TRANSLATE_NOOP("QObject", "PROCODT_PullDown"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Processor ODT Impedance Pull Down P0"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8084, QT_TRANSLATE_NOOP("QObject", "Data Bus Configuration User Controls"),
        QT_TRANSLATE_NOOP("QObject", "Data Bus Configuration User Controls"), "", "" },
    { 8085, QT_TRANSLATE_NOOP("QObject", "RttNom"), QT_TRANSLATE_NOOP("QObject", "DRAM Termination RTT_NOM"),
        "", "" },
    { 8086, QT_TRANSLATE_NOOP("QObject", "RttWr"), QT_TRANSLATE_NOOP("QObject", "DRAM Termination RTT_Wr"),
        "", "" },
    { 8087, QT_TRANSLATE_NOOP("QObject", "RttNomWr"),
        QT_TRANSLATE_NOOP("QObject", "DRAMs On-die Termination impedance for RTT_NOM_WR"), "", "" },
    { 8088, QT_TRANSLATE_NOOP("QObject", "RttNomRd"),
        QT_TRANSLATE_NOOP("QObject", "DRAMs On-die Termination impedance for RTT_NOM_RD"), "", "" },
    { 8089, QT_TRANSLATE_NOOP("QObject", "RttParkDqs"),
        QT_TRANSLATE_NOOP("QObject", "DRAMs On-die Termination impedance for DQS_RTT_PARK"), "", "" },
    { 8090, QT_TRANSLATE_NOOP("QObject", "RttPark"),
        QT_TRANSLATE_NOOP("QObject", "DRAM Termination RTT_Park"), "", "" },
    { 8091, QT_TRANSLATE_NOOP("QObject", "CAD Bus Timing User Controls"),
        QT_TRANSLATE_NOOP("QObject", "CAD Bus Timing User Controls"), "", "" },
    { 8092, QT_TRANSLATE_NOOP("QObject", "CsOdtSetup"),
        QT_TRANSLATE_NOOP("QObject", "CS/ODT Setup Timing Settings"), "", "" },
    { 8093, QT_TRANSLATE_NOOP("QObject", "AddrCmdSetup"),
        QT_TRANSLATE_NOOP("QObject", "Add/Cmd Setup Timing Settings"), "", "" },
    { 8094, QT_TRANSLATE_NOOP("QObject", "CkeSetup"),
        QT_TRANSLATE_NOOP("QObject", "CKE Setup Timing Settings"), "", "" },
    { 8095, QT_TRANSLATE_NOOP("QObject", "CAD Bus Drive Strength"),
        QT_TRANSLATE_NOOP("QObject", "CAD Bus Drive Strength"), "", "" },
    { 8096, QT_TRANSLATE_NOOP("QObject", "ClkDrvStren"),
        QT_TRANSLATE_NOOP("QObject",
            "Lower value in ohms will configure processor to drive stronger signal on address and command "
            "bus"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8097, QT_TRANSLATE_NOOP("QObject", "AddrCmdDrvStren"),
        QT_TRANSLATE_NOOP(
            "QObject", "Lower value in ohms will configure processor to drive stronger signal on CKE pins"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8098, QT_TRANSLATE_NOOP("QObject", "CsOdtCmdDrvStren"),
        QT_TRANSLATE_NOOP("QObject",
            "Lower value in ohms will configure processor to drive stronger signal on CS and ODT pins"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8099, QT_TRANSLATE_NOOP("QObject", "CkeDrvStren"),
        QT_TRANSLATE_NOOP("QObject",
            "Lower value in ohms will configure processor to drive stronger signal on Memory Clock pins"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8100, QT_TRANSLATE_NOOP("QObject", "PROC_CS_DriveStrength"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Processor CS drive strengths"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8101, QT_TRANSLATE_NOOP("QObject", "PROC_CK_DriveStrength"),
        QT_TRANSLATE_NOOP("QObject", "Specifies the Processor CK drive strengths"),
        QT_TRANSLATE_NOOP("QObject", "Ohms"), QT_TRANSLATE_NOOP("QObject", "Ohms") },
    { 8102, QT_TRANSLATE_NOOP("QObject", "DDR Velto Mode"), QT_TRANSLATE_NOOP("QObject", "DDR Velto Mode"),
        "", "" },
    { 8103, QT_TRANSLATE_NOOP("QObject", "Velto RX Data"),
        QT_TRANSLATE_NOOP("QObject", "Configures the RX timing between memory controller and PHY"), "", "" },
    { 8104, QT_TRANSLATE_NOOP("QObject", "Velto TX Data"),
        QT_TRANSLATE_NOOP("QObject", "Configures the TX timing between memory controller and PHY"), "", "" },
    { 8105, QT_TRANSLATE_NOOP("QObject", "Velto Control Line"),
        QT_TRANSLATE_NOOP(
            "QObject", "Configures the command timing latency between the memory controller and PHY"),
        "", "" },
    { 8106, QT_TRANSLATE_NOOP("QObject", "DDR5 Robust Training Mode"),
        QT_TRANSLATE_NOOP("QObject",
            "A more comprehensive memory training algorithm that increases boot time but can result in "
            "improved stability at overclocked memory settings"),
        "", "" },
});

// Compares each row with the one before it. As the less-than order carries over from pair to pair,
// neighbours in strictly rising order mean the whole table is rising and no ID occurs twice, so
// one pass is enough. Being constexpr, it can run inside the static_assert below, which makes a
// misplaced row a build error instead of a lookup that fails at run time.
constexpr bool sortedAndUnique()
{
    // Starts at 1 because each step looks back at i - 1; starting at 0 would wrap the unsigned
    // index round to a huge value. For a table of one row the body would not run and the answer
    // would be true.
    for (std::size_t i = 1; i < kRows.size(); ++i) {
        // The test is greater-or-equal, not just greater, so that equal neighbours fail as well.
        // The step from 8009 to 8011 passes, since gaps are allowed; 8011 before 8009 fails on
        // order, and 8009 twice in a row fails on the equality.
        if (kRows[i - 1].id >= kRows[i].id)
            return false;
    }
    // Reached only when no pair failed. It says nothing about how many rows there are or whether
    // an expected ID is present, which is why the count has an assertion of its own.
    return true;
}
// std::to_array takes the size from the initialiser, so a row lost in an edit or a merge would
// otherwise shrink the table silently, and the order check would still pass because the remaining
// rows keep rising. Whoever adds or removes a row on purpose has to change this number in the same
// edit. Replacing one ID by another leaves the count as it is and is not noticed here.
static_assert(kRows.size() == 193, "every labelled component ID has exactly one row");
// Guards the precondition of the binary search in findRow. In an unsorted table the search could
// turn into the wrong half and report an existing ID as unknown; with duplicates it would only
// ever reach the first of the equal rows, and the others would be dead text. A new row therefore
// goes in at its numeric place, not at the end of its group.
static_assert(sortedAndUnique(), "rows must be sorted by ID without duplicates");

// The single way from an ID to its row, shared by find and the four translated getters, so they
// all agree on which IDs are known. Returns null for an unknown ID, and each caller has to check
// for that before reading a field. The pointer leads into the constant table, so it stays valid
// for the whole run and must not be freed. With 193 rows the search needs about eight comparisons.
const RawRow* findRow(ComponentId id)
{
    // Finds the first row whose ID is not less than the one asked for, which is not yet a match.
    // For 5009 it stops at the row of 5010, for 1000 at the first row, 1014, and for 9000 it gives
    // end(). The comparison takes a row on the left and a bare ID on the right, the order in which
    // lower_bound passes them, so no dummy row has to be built around the key.
    const auto it = std::lower_bound(
        kRows.begin(), kRows.end(), id, [](const RawRow& row, ComponentId key) { return row.id < key; });
    // The end test has to come first, since an ID above the last row, 8106, gives an iterator that
    // must not be dereferenced. The equality test then rejects the next higher row: asked for
    // 5009, the search is at 5010 and the answer is null, not the text of a neighbour. The &*
    // turns the iterator into a plain pointer, because a std::array iterator need not be one.
    return (it != kRows.end() && it->id == id) ? &*it : nullptr;
}

// Turns one source text of a row into the text for the current language. Nothing is cached, so
// after a translator is installed or removed the next call gives the new text, while strings
// handed out earlier stay as they were and have to be fetched again. The pointer must not be null,
// as its first character is read straight away; the getters call this only after findRow has found
// a row.
QString translated(const char* source)
{
    // An empty text has nothing to translate, so the catalogue is not asked. The result is a null
    // QString, the same as the getters give for an unknown ID, so from the returned string a
    // caller cannot tell the two cases apart.
    if (*source == '\0')
        return {};
    // The context must be the one the rows are marked with, "QObject", because the catalogue files
    // each text under its context. If the two differed, no entry would match and translate would
    // return the source text, so the labels would stay untranslated without any error. Translate
    // reads the source as UTF-8, which is what the table holds.
    return QCoreApplication::translate(LabelTable::translationContext, source);
}

} // namespace

// Gives all four texts of a row at once, in the source language whatever translators are
// installed; for text in the user's language there are the getters below. An unknown ID gives the
// caller's fallback, so this lookup, unlike the getters, lets the caller decide what a missing
// label looks like. The result is returned by value and does not depend on the fallback living on
// after the call.
LabelEntry LabelTable::find(const ComponentId& id, const LabelEntry& fallback)
{
    // One search serves all four texts, where calling name, description, unit and suffix in turn
    // would search the table four times.
    const RawRow* row = findRow(id);
    // The fallback is used for a missing row only. It is not merged into a row that was found: if
    // one text of that row is empty, it is returned empty and not filled from the fallback.
    if (!row)
        return fallback;
    // The values fill LabelEntry by position, in the same order as the fields of RawRow. All four
    // are QStrings, so swapping two of them would still compile and only show up as a unit where a
    // description belongs. fromUtf8 decodes the bytes of the literal, so °C comes out as two
    // characters; read as Latin-1 it would come out as three. Each call builds new strings, as the
    // table holds only plain literals.
    return { QString::fromUtf8(row->name), QString::fromUtf8(row->description), QString::fromUtf8(row->unit),
        QString::fromUtf8(row->suffix) };
}

// The short label in the current language, looked up afresh on each call. Not usable as a key,
// both because it changes with the language and because several IDs share a name: 3012 and 2007
// both give TDC (CPU). An unknown ID gives a null string and no error.
QString LabelTable::name(const ComponentId& id)
{
    // The row is fetched first and the text translated second, so an unknown ID costs one search
    // and never reaches the catalogue.
    const RawRow* row = findRow(id);
    // The null check has to stay in front of the field access, since findRow answers null for any
    // ID without a row, such as 5009 in the gap between 5008 and 5010. The explicit QString()
    // gives both branches of the conditional the same type.
    return row ? translated(row->name) : QString();
}

// The long text in the current language, found the same way as the name. It may be the same words
// as the name, as for 2001, where both are Gauges; one catalogue entry then serves both, and they
// cannot be translated differently. Others run to whole sentences, and 8013 and 8019 contain a
// line break, so whatever shows the text should not count on a single line.
QString LabelTable::description(const ComponentId& id)
{
    // Searches again even if the caller has just asked for the name of the same ID, as no row is
    // kept between calls. That keeps the getters independent of each other and free of shared
    // state.
    const RawRow* row = findRow(id);
    // A line break or a double space inside a description is part of the source text that
    // translate looks up, so tidying the spacing in the table also breaks the match with the
    // catalogue.
    return row ? translated(row->description) : QString();
}

// The unit text in the current language: 2003 gives °C and 2006 gives "% of" when no translation
// is installed. It goes through the catalogue like any other label, so code should not compare the
// result with a fixed string such as MHz to find out what is being measured; the ID is the stable
// thing to test.
QString LabelTable::unit(const ComponentId& id)
{
    // Works on the same row as the other getters, so a known ID has a unit lookup that succeeds
    // even when the text itself is empty.
    const RawRow* row = findRow(id);
    // A null result can mean that the ID is unknown or that the row has no unit. A caller that has
    // to know which can look for the ID in the list from ids.
    return row ? translated(row->unit) : QString();
}

// The second measure text in the current language. For 2006 the source texts are "% of" from unit
// and W from here, and for 8043 they are CC and Clock Cycles. How the two are placed around a
// value is left to the caller; this only returns the text, with no space or bracket added.
QString LabelTable::suffix(const ComponentId& id)
{
    // Takes the ID as it is: there is no fallback to a related ID, so 3009, also named PPT, gets
    // the texts of its own row and not those of 2006.
    const RawRow* row = findRow(id);
    // Where a row has the same word as unit and suffix, such as MHz in 8014, both getters ask for
    // the same catalogue entry and so agree in every language.
    return row ? translated(row->suffix) : QString();
}

// Lists the known IDs, each once and in rising order, which follows from the compile-time checks
// on the table. Each ID in the list is one that findRow will find, so the list can drive a loop
// over the getters without a check for unknown IDs.
QList<ComponentId> LabelTable::ids()
{
    // A new list for each call, which the caller owns and may sort or shorten without touching the
    // table. A caller that needs it often should keep its copy, as the table cannot change while
    // the program runs.
    QList<ComponentId> out;
    // Room for all 193 entries is made at once, so the appends below do not have to regrow the
    // list. The cast is there because std::array counts in an unsigned type and QList in the
    // signed qsizetype; at this size no value is lost.
    out.reserve(static_cast<qsizetype>(kRows.size()));
    // Rows are taken by reference and only the ID is copied out. Going through the table from
    // front to back is what gives the list its order, with 1014 first and 8106 last.
    for (const RawRow& row : kRows)
        out.append(row.id);
    // Returned by value without copying the elements, since a local list is moved or built in
    // place.
    return out;
}

// Built with the same marking as the table and before any catalogue is installed, so they hold the
// source texts.
const QStringList listStrFrequencyBuckets = {
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Minimum")),
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Low")),
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Medium")),
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "High")),
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Maximum")),
};
// Runs from lowest to highest, so the order carries meaning and must stay if a text is changed.
// The three texts also occur in the bucket list above under the same context, so they share its
// translations. A user of the list has to translate each entry when showing it. Unlike the table,
// a QStringList is filled while the program starts, so a static initialiser in another source file
// must not count on it being ready. Being const at namespace scope, it is visible to other files
// only through an extern declaration seen before this point.
const QStringList listStrTemperatureLevels = {
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Low")),
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Medium")),
    QStringLiteral(QT_TRANSLATE_NOOP("QObject", "High")),
};
