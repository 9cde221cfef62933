// Component details, option texts and memory-profile values.
#include "HardwareConversions.h"
#include "LabelTable.h"
#include "ProcessorTable.h"
#include "SDKCallTrace.h"
#include "TQ2SDKInterface.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Answers three kinds of question about a component ID: its range or choices, the text for a
// choice, and the value a stored memory profile gives it. A details request asks the firmware
// object first, adjusts the record for the processor type, and turns to cached processor state and
// further library calls when that yields no success. Text lookups in both directions share
// mappingTable, so a text and its number come from the same table. The answers depend on the
// processor class, component index, option tables and profiles held by the object, so those must
// be filled beforehand.
constexpr uint32_t kMaxValues = sizeof(ComponentDetails::values) / sizeof(ComponentDetails::values[0]);

// Everything but the reserved pair at 418, which the library owns.
void zeroRecord(ComponentDetails& details)
{
    // The two bytes are copied out first because the memset below covers the whole record,
    // including them. Clearing by bytes also requires ComponentDetails to stay a plain record
    // without constructors or owning members.
    const uint8_t reserved0 = details.reserved0[0];
    const uint8_t reserved1 = details.reserved0[1];
    std::memset(&details, 0, sizeof details);
    details.reserved0[0] = reserved0;
    details.reserved0[1] = reserved1;
}

// Moves both flags together. Where a component can be shown but not changed, as with 4003 or 6002
// in applyFallback, the fields are written one by one instead.
void setFlags(ComponentDetails& details, bool on)
{
    details.isSupported = on ? 1 : 0;
    details.isTunable = on ? 1 : 0;
}

// A library that reports more values than the record holds must not make a reader run past it.
uint32_t valueCountOf(const ComponentDetails& details)
{
    return std::min(details.valueCount, kMaxValues);
}

QString labelText(int componentId)
{
    return LabelTable::name(componentId);
}
} // namespace

// Rewrites the record's limits from voltage codes to whole numbers that carry `scale` units per
// volt. With a scale of 1000, a minimum code that converts to 0.7 is stored as 700. Without
// processor 0 the record and `scale` stay as they were, and the result is still 0.
int TQ2SDKInterface::decimalScale(ComponentDetails& details, int& scale)
{
    ICPUEx* cpu0 = processor(0);
    if (!cpu0)
        return 0;
    const auto convert = [cpu0](int32_t code) {
        double value = 0.0;
        cpu0->ConvertVidToVoltage(code, value);
        return value;
    };
    const double dMin = convert(details.minimum);
    const double dMax = convert(details.maximum);
    // The step is measured as the distance between two neighbouring codes. The absolute value
    // keeps it positive even where the voltage falls as the code rises.
    const double dStep = std::fabs(convert(2) - convert(1));
    scale = hwconv::decimalScaleFor(dMin, dMax, dStep);
    details.minimum = hwconv::roundHalfAway(scale * dMin);
    details.maximum = hwconv::roundHalfAway(scale * dMax);
    details.step = hwconv::roundHalfAway(scale * dStep);
    return 0;
}

// Fills `details` and sets `scale`, the number of record units in one unit of the value. The order
// matters: library answer, adjustments per index, fallback on a nonzero status, then the cap on
// the value count. applyFallback clears the record, so adjustments to it last only when the
// library call succeeded.
int TQ2SDKInterface::getComponentDetails(int configID, ComponentDetails& details, int& scale)
{
    if (!m_bios)
        return noSuchFirmware(QStringLiteral("getComponentDetails"));
    // An ID without an index keeps this -1 and so goes straight to applyFallback.
    int status = -1;
    scale = 1;
    const int type = m_processorClass.type;
    const int index = m_componentIndex.indexOf(configID);
    if (index >= 0) {
        status = m_bios->GetComponentDetails(index, details);
        // This second call replaces both the record and the status of the first, so only its
        // outcome decides whether the fallback runs.
        if (configID == 7003) {
            // The library describes the memory-access mode under its own index; it is shown, never set.
            status = m_bios->GetComponentDetails(56, details);
            details.isTunable = 0;
        } else {
            switch (index) {
            case 81:
                // When the library calls index 81 fixed, the memory mode record gets a second say.
                // Its ecoTunable value goes into both flags, and the choices become 0 and 1. If
                // that query fails, the library's description stands.
                if (!details.isTunable) {
                    MemoryModeRecord eco {};
                    if (m_bios->GetMemoryModeRecord(eco) == 0) {
                        details.isSupported = details.isTunable = eco.ecoTunable;
                        details.values[0] = 0;
                        details.values[1] = 1;
                        details.valueCount = 2;
                    }
                }
                break;
            case 0:
            case 1:
            case 48:
            case 50:
            case 51:
            case 52:
            case 53:
            case 57:
            case 58:
            case 75:
            case 79:
            case 80:
            case 110:
                scale = 1000;
                if (index == 51 || index == 52) {
                    // Several IDs lead to indexes 51 and 52, and the processor's family flags
                    // decide which are offered. With either flag set, 3010 and 3011 are switched
                    // off; with neither, 3012 and 3014 are. The remaining IDs keep the library's
                    // flags.
                    const bool socRails = m_processorClass.familyFlagD || m_processorClass.familyFlagC;
                    if (socRails ? (configID == 3010 || configID == 3011)
                                 : (configID == 3012 || configID == 3014))
                        setFlags(details, false);
                }
                break;
            case 54:
                // Takes the range from the list of choices, which must be in ascending order for
                // this to hold. Values 100, 200, 300 give minimum 100, maximum 300 and step 100.
                // The capped count keeps `n - 1` inside the array.
                if (details.isTunable && valueCountOf(details) > 0) {
                    const uint32_t n = valueCountOf(details);
                    details.minimum = details.values[0];
                    details.maximum = details.values[n - 1];
                    // One value gives no distance; the library's step stands.
                    if (n >= 2)
                        details.step = details.values[1] - details.values[0];
                }
                break;
            case 86:
                scale = 1000000;
                break;
            case 84:
                scale = 1000000;
                // The `||` binds before the `?:`, so types 17 and 22 lose 5011 while other types
                // lose 5012 and 5013. One index thus serves either the single ID or the pair.
                if (type == 17 || type == 22 ? configID == 5011 : (configID == 5012 || configID == 5013))
                    setFlags(details, false);
                break;
            case 62:
                // Converting only after success leaves `scale` at 1 when the fallback is about to
                // clear the record.
                if (status == 0)
                    decimalScale(details, scale);
                break;
            case 49:
            case 59:
                scale = 1000;
                // Type 14 is the dividing line: from there on 8028 and 8029 are switched off,
                // below it 8030 and 8032.
                if (type >= 14 ? (configID == 8028 || configID == 8029)
                               : (configID == 8030 || configID == 8032))
                    setFlags(details, false);
                break;
            default:
                break;
            }
        }
    }
    if (status != 0)
        status = applyFallback(configID, details, scale, status);
    // Stores the capped count in the record itself, so later loops over `values`, including the
    // trace below, stay within the array.
    details.valueCount = valueCountOf(details);

    if (!SDKCallTrace::wanted())
        return status;
    QString arguments;
    // A successful record with choices is traced as the bare list of values, without its ID. One
    // without choices is traced as ID, limits, step, count and flags, and a failure as the ID
    // alone.
    if (status == 0 && details.valueCount > 0) {
        for (uint32_t i = 0; i < details.valueCount; ++i) {
            if (i)
                arguments += QLatin1Char(',');
            arguments += QString::number(details.values[i]);
        }
    } else if (status == 0) {
        SDKCallTrace::appendArg(arguments, QString::number(configID), details.minimum, details.maximum,
            details.step, static_cast<int>(details.valueCount), details.isSupported != 0,
            details.isTunable != 0, details.reserved1);
    } else {
        arguments = QString::number(configID);
    }
    SDKCallTrace::emitLine(SDKCallTrace::line(QStringLiteral("getComponentDetails"), arguments), status);
    return status;
}

// Describes components from the processor type, capability bits, live data and extra library
// calls. Result 0 means the ID was handled, even if the record then says unsupported; otherwise
// the incoming status is returned with a cleared record. It uses m_bios unchecked and relies on
// getComponentDetails having tested it.
int TQ2SDKInterface::applyFallback(int configID, ComponentDetails& details, int& scale, int status)
{
    zeroRecord(details);
    const int type = m_processorClass.type;
    const bool dualRail = type == 17 || type == 22;
    const uint32_t word = m_ocCapabilityWord;
    const auto range = [&details](int32_t minimum, int32_t maximum) {
        details.minimum = minimum;
        details.maximum = maximum;
    };
    // Queries into a record of its own, so the range already placed in `details` is not
    // overwritten. A failed query counts as unsupported.
    const auto askSeparately = [this](int index) {
        ComponentDetails other {};
        return m_bios->GetComponentDetails(index, other) == 0 && other.isSupported != 0;
    };

    switch (configID) {
    case 2002:
        details.isSupported = 1;
        range(0, m_processorClass.peakClockLimitMhz);
        return 0;
    case 2003:
        details.isSupported = 1;
        // The upper limit follows the live thermal limit at the time of the call; the cast drops
        // any fraction.
        range(-50, static_cast<int32_t>(m_liveData.powerMonitor.values[PM_THERMAL_LIMIT]));
        return 0;
    case 2004:
    case 2005:
        details.isSupported = 1;
        return 0;
    case 2006:
        details.isSupported = 1;
        range(0, 100);
        return 0;
    case 2007:
    case 2009:
        range(0, 100);
        details.isSupported = dualRail ? 0 : 1;
        return 0;
    case 2008:
    case 2010:
        range(0, 100);
        details.isSupported = askSeparately(configID == 2008 ? 58 : 57) ? 1 : 0;
        return 0;
    case 2011:
    case 2012:
    case 2013:
    case 2014:
        range(0, 100);
        details.isSupported = dualRail ? 1 : 0;
        return 0;
    case 2015:
    case 2016:
    case 2017:
    case 2018: {
        // Borrows the range and scale of 5011. The recursion ends there because 5011 has no case
        // in this switch. Support is set afterwards, since the nested call fills in the flags for
        // 5011 itself and may have switched them off for this processor type.
        const int result = getComponentDetails(5011, details, scale);
        if (configID == 2015)
            details.isSupported = dualRail ? 0 : 1;
        else if (configID == 2018)
            details.isSupported = 1;
        else
            details.isSupported = dualRail ? 1 : 0;
        return result;
    }
    case 2019: {
        // The record comes from index 67, but its limits are replaced by those the processor
        // reports when processor 0 is present. The result is 0 either way.
        if (m_bios->GetComponentDetails(67, details) == 0) {
            if (ICPUEx* cpu0 = processor(0)) {
                uint16_t low = 0, high = 0;
                cpu0->GetIOClockMinMax(low, high);
                range(low, high);
            }
        }
        return 0;
    }
    case 3002:
    case 3004:
        setFlags(details, true);
        return 0;
    case 3005: {
        // Starting from false makes a missing processor count as no support.
        bool qbx = false;
        if (ICPUEx* cpu0 = processor(0))
            cpu0->IsQbxSupported(&qbx, 0);
        setFlags(details, proc::offersSpecMode(type) && qbx);
        return 0;
    }
    case 3006:
        // Each of these three modes has its own capability bit: 0x2 for 3006, 0x4 for 3007 and 0x1
        // for 3008. A word of 0x5 therefore offers 3007 and 3008 but not 3006.
        setFlags(details, (word & 0x2u) != 0);
        return 0;
    case 3007:
        setFlags(details, (word & 0x4u) != 0);
        return 0;
    case 3008:
        setFlags(details, (word & 0x1u) != 0);
        return 0;
    case 4003:
        details.isSupported = 1;
        details.isTunable = (type == 12 || type == 16 || type == 21) ? 0 : 1;
        return 0;
    // A processor offers either CCD parking or the Active CCD Mode: the cores page asks for 5005 only when
    // 5004 is not described, so each answers 0 only on the processors that have it.
    case 5004:
        if ((type == 14 || type == 15 || type == 16 || type == 20 || type == 21) && m_coreCount > 8) {
            setFlags(details, true);
            return 0;
        }
        return status;
    case 5005:
        if ((type == 11 || dualRail) && m_ccdCount > 1) {
            static constexpr int32_t choices[] = { 1, 2, 4, 8, 12 };
            // Picks how many entries of `choices` to offer by the first limit that the CCD count
            // does not exceed. Four CCDs give n = 3 and the choices 1, 2, 4; twelve give all five.
            // `values` must have room for five.
            const uint32_t n = m_ccdCount <= 2 ? 2 : m_ccdCount <= 4 ? 3 : m_ccdCount <= 8 ? 4 : 5;
            setFlags(details, true);
            std::copy(choices, choices + n, details.values);
            details.valueCount = n;
            return 0;
        }
        return status;
    case 6002: {
        bool overclockable = false;
        bool graphicsClock = false;
        if (ICPUEx* cpu0 = processor(0)) {
            uint8_t o = 0;
            cpu0->IsGfxOverclockSupported(o);
            overclockable = o != 0;
            int mhz = 0;
            const int clockStatus = cpu0->GetGfxClockCurrentValue(mhz);
            SDKCallTrace::trace(QStringLiteral("isGfxClockSupported"), clockStatus, mhz);
            graphicsClock = clockStatus == 0;
        }
        // A readable graphics clock is enough to show the component, but only overclocking support
        // makes it tunable.
        details.isSupported = (overclockable || graphicsClock) ? 1 : 0;
        details.isTunable = overclockable ? 1 : 0;
        return 0;
    }
    case 8013:
        // 8013 and 8019 depend on the same bit, 0x10, and the type decides which one is offered:
        // 8013 below 15, 8019 from 15 on. The other still returns 0, with its flags left cleared.
        if (type < 15 && (word & 0x10u))
            setFlags(details, true);
        return 0;
    case 8019:
        if (type >= 15 && (word & 0x10u))
            setFlags(details, true);
        return 0;
    default:
        return status;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Option texts

const OptionLabelTable* TQ2SDKInterface::mappingTable(int configID, bool inverse) const
{
    const int type = m_processorClass.type;
    // The pointer leads into m_optionTables, so it must not be kept beyond the life of that entry.
    const auto table = [this](const char* name) { return &m_optionTables.at(QLatin1String(name)); };
    switch (configID) {
    case 5002:
    case 8013:
    case 8019:
        // No table for the inverse direction means these IDs can turn a number into text but not a
        // text into a number. The same holds for 5004 and 5008 below.
        return inverse ? nullptr : table("ONOFF");
    case 6007:
    case 7002:
    case 7004:
    case 8016:
        return table("ONOFF");
    case 5004:
    case 5008:
        return inverse ? nullptr : table("ENABLE");
    case 8069:
    case 8073:
    case 8106:
        return table("ENABLE");
    case 6002:
        return table("MODE");
    case 8068:
        return table("CMDRATE");
    case 8070:
    case 8071:
    case 8072:
        return table("OHM3");
    case 8074:
    case 8075:
    case 8076:
        return m_processorClass.familyFlagC ? table("OHM5") : table("OHM8");
    case 8077:
    case 8082:
    case 8083:
        return type < 15 ? table("OHM18") : table("OHM20");
    case 8085:
        return table("RZQA1");
    case 8086:
        return type >= 15 ? table("RTT1") : table("RZQB");
    case 8087:
        return table("RTT3");
    case 8088:
        return table("RTT4");
    case 8089:
        return table("RTT5");
    case 8090:
        return type >= 15 ? table("RTT2") : table("RZQA2");
    case 8096:
        return table("OHM6N2");
    case 8098:
        return table("OHM6N3");
    case 8099:
        return table("OHM6N4");
    case 8097:
        return type < 15 ? table("OHM6N1") : nullptr;
    case 7003: {
        if (!m_bios)
            return nullptr;
        ComponentDetails probe {};
        // The label set depends on whether the library describes index 13: NPS if that query
        // fails, ACCESS if it succeeds. The question is asked again on each lookup.
        return m_bios->GetComponentDetails(13, probe) != 0 ? table("NPS") : table("ACCESS");
    }
    default:
        return nullptr;
    }
}

int TQ2SDKInterface::getMemoryMappingValueFromIndex(int configID, const int& index, QString& text)
{
    // Text and status begin as "not found", so an unknown ID or an index outside 0 to 2 for 8006
    // needs no code of its own.
    text = OptionLabelTable::invalidIndexText();
    int status = 23;
    const auto xprfName
        = [](const char* name) { return QCoreApplication::translate("TQ2SDKInterface", name); };
    switch (configID) {
    case 3002:
    case 4002:
    case 8005:
        // For these IDs the index is itself a component ID, and its label is the option text.
        // getBufferIndexFromValue returns the same kind of ID.
        text = labelText(index);
        status = 0;
        break;
    case 3016:
        text = index != 0 ? QStringLiteral("105 W") : QStringLiteral("65 W");
        status = 0;
        break;
    case 4003:
        text = labelText(index != 0 ? 4005 : 4004);
        status = 0;
        break;
    case 8006:
        if (index == 0) {
            text = xprfName("XPRF 1");
            // The name is filled in even when the profile is absent; only the status of -1 tells
            // the caller so.
            status = m_xprfProfiles.size() >= 1 ? 0 : -1;
        } else if (index == 1) {
            text = xprfName("XPRF 2");
            status = m_xprfProfiles.size() == 2 ? 0 : -1;
        } else if (index == 2) {
            text = xprfName("OPP");
            status = m_oppProfiles.empty() ? -1 : 0;
        }
        break;
    default:
        if (const OptionLabelTable* table = mappingTable(configID, false)) {
            int found = 23;
            text = table->label(index, found);
            status = found;
        }
        break;
    }
    SDKCallTrace::trace(QStringLiteral("getMemoryMappingValueFromIndex"), status, configID, index, text);
    return status;
}

// Finds the number behind a displayed text by comparing with the current labels, so the text must
// come from the same language and tables. Unmatched text leaves index -1, mostly with status 23.
int TQ2SDKInterface::getBufferIndexFromValue(int configID, const QString& text, int& index)
{
    index = -1;
    int status = 23;
    // Returns the component ID whose label matches. If two labels were equal, the earlier ID in
    // the list would win.
    const auto firstLabelled = [&](std::initializer_list<int> ids) {
        for (int id : ids) {
            if (labelText(id) == text) {
                index = id;
                status = 0;
                return;
            }
        }
    };
    switch (configID) {
    case 3002:
        firstLabelled({ 3004, 3005, 3006, 3007, 3008 });
        break;
    case 4002:
        firstLabelled({ 4006, 4007, 4008, 4009 });
        break;
    case 8005:
        firstLabelled({ 8007, 8008, 8009 });
        break;
    case 4003:
        if (text == labelText(4004)) {
            index = 0;
            status = 0;
        } else if (text == labelText(4005)) {
            index = 1;
            status = 0;
        }
        break;
    case 6002:
    case 6007:
    case 7002:
    case 7004: {
        // These answer "not found" as index -1 with success.
        int ignored = 23;
        // The pointer is used without a test because mappingTable gives these four IDs a table in
        // both directions. Moving one of them to a group that returns null for `inverse` would
        // break this line.
        index = mappingTable(configID, true)->key(text, ignored);
        status = 0;
        break;
    }
    case 8006: {
        // Position in this array is the profile number, so the order and the source strings must
        // match case 8006 in getMemoryMappingValueFromIndex.
        const char* names[] = { "XPRF 1", "XPRF 2", "OPP" };
        for (int i = 0; i < 3; ++i) {
            if (text == QCoreApplication::translate("TQ2SDKInterface", names[i])) {
                index = i;
                status = 0;
                break;
            }
        }
        break;
    }
    case 8013:
    case 8019:
    case 3016:
    case 5002:
    case 5004:
    case 5008:
        // These have no way back from text, so index -1 and status 23 stand.
        break;
    default:
        if (const OptionLabelTable* table = mappingTable(configID, true)) {
            int found = 23;
            index = table->key(text, found);
            status = found;
        }
        break;
    }
    SDKCallTrace::trace(QStringLiteral("getBufferIndexFromValue"), status, configID, text, index);
    return status;
}

// ---------------------------------------------------------------------------------------------------------
// Memory-profile values

namespace {
QVariant volts(uint16_t millivolts)
{
    // Dividing by a floating-point 1000 keeps the fraction: 1350 becomes 1.35.
    return QVariant(millivolts / 1000.0);
}

// The value of one field of a module profile, selected by component ID; invalid when the profile has
// no such field.
QVariant xprfField(const XprfProfileRecord& record, bool extendedPresent, int configID)
{
    switch (configID) {
    case 8020:
    case 8022:
    case 8023:
        return volts(record.vddMv);
    case 8021:
        return volts(record.vddqMv);
    case 8034:
        return volts(record.vppMv);
    case 8014:
        return QVariant(int(record.memClockMhz));
    case 8036:
        return QVariant(int(record.tcl));
    case 8064:
        return QVariant(int(record.trcd));
    case 8037:
        return QVariant(int(record.trp));
    case 8041:
        return QVariant(int(record.tras));
    case 8040:
        return QVariant(int(record.trc));
    case 8049:
        return QVariant(int(record.twr));
    case 8043:
        return QVariant(int(record.trfc));
    case 8044:
        return QVariant(int(record.trfc2));
    case 8065:
        return QVariant(int(record.trfcSb));
    default:
        break;
    }
    // Fields from here on exist only with the extended timings. Without them the result is an
    // invalid QVariant, which the caller reports as not found instead of passing on a number.
    if (!extendedPresent)
        return {};
    switch (configID) {
    case 8048:
        return QVariant(int(record.trrdL));
    case 8046:
        return QVariant(int(record.tfaw));
    case 8051:
        return QVariant(int(record.twtrL));
    case 8050:
        return QVariant(int(record.twtrS));
    case 8053:
        return QVariant(int(record.trtp));
    default:
        return {};
    }
}

// The board maker's profile leaves a field unset as 0 (voltages, timings) or 0xFF (termination codes).
QVariant oppField(const OppProfileRecord& record, int configID)
{
    const auto voltage = [](uint16_t mv) { return mv == 0 ? QVariant() : volts(mv); };
    const auto timing = [](unsigned raw) { return raw == 0 ? QVariant() : QVariant(int(raw)); };
    // Zero passes through as a real code here, unlike in the two helpers above, which is why the
    // unset mark differs.
    const auto code = [](uint8_t raw) { return raw == 0xFF ? QVariant() : QVariant(int(raw)); };
    switch (configID) {
    case 8020:
    case 8022:
    case 8023:
        return voltage(record.vddMv);
    case 8021:
        return voltage(record.vddqMv);
    case 8034:
        return voltage(record.vppMv);
    case 8014:
        // The clock skips the unset test, so a stored 0 is returned as a valid value.
        return QVariant(int(record.memClockMhz));
    case 8036:
        return timing(record.tcl);
    case 8064:
        return timing(record.trcd);
    case 8037:
        return timing(record.trp);
    case 8041:
        return timing(record.tras);
    case 8040:
        return timing(record.trc);
    case 8049:
        return timing(record.twr);
    case 8043:
        return timing(record.trfc);
    case 8044:
        return timing(record.trfc2);
    case 8065:
        return timing(record.trfcSb);
    case 8087:
        return code(record.rttNomWr);
    case 8088:
        return code(record.rttNomRd);
    case 8086:
        return code(record.rttWr);
    case 8090:
        return code(record.rttPark);
    case 8089:
        return code(record.rttParkDqs);
    case 8071:
        return code(record.dramDataDriveStrengthPullUp);
    case 8072:
        return code(record.dramDataDriveStrengthPullDown);
    case 8082:
        return code(record.procOdtPullUp);
    case 8083:
        return code(record.procOdtPullDown);
    case 8075:
        return code(record.procDataDriveStrengthPullUp);
    case 8076:
        return code(record.procDataDriveStrengthPullDown);
    default:
        return {};
    }
}
} // namespace

// Profiles 0 and 1 are module profiles and 2 is the board maker's. An unmapped ID, a missing
// profile and an unset field end alike: status 23 with `value` untouched.
int TQ2SDKInterface::getXPRFProfileValueByID(int configID, const int& profile, QVariant& value)
{
    int status = 23;
    QVariant found;
    if (m_componentIndex.contains(configID)) {
        // Testing for 0 or 1 first keeps a negative profile from becoming a huge number in the
        // cast to size_t.
        if ((profile == 0 || profile == 1) && static_cast<std::size_t>(profile) < m_xprfProfiles.size()) {
            // The extended timings are flagged in the first record for both profiles.
            const bool extended = m_xprfProfiles.front().extendedPresent != 0;
            found = xprfField(m_xprfProfiles[static_cast<std::size_t>(profile)], extended, configID);
        } else if (profile == 2 && !m_oppProfiles.empty()) {
            found = oppField(m_oppProfiles.front(), configID);
        }
    }
    if (found.isValid()) {
        value = found;
        status = 0;
    }
    // After a failed lookup the traced value is whatever the caller passed in, since `value` is
    // only assigned on success.
    SDKCallTrace::trace(
        QStringLiteral("getXPRFProfileValueByID"), status, configID, profile, value.toString());
    return status;
}
