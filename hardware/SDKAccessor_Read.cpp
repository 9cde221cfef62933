// Reading a value by component ID (IDs up to 8000) and the single-ID and record-valued readers.

#include "SDKAccessor.h"
#include "SDKAccessorValues.h"

using namespace sdkvalues;

namespace {

// Elements of the power-monitor record that the live gauges and the limit readings use.
float element(const PowerMonitorBlock& block, int index)
{
    // The index is not checked, so callers must pass a position inside the record; here they pass
    // the PM_ constants. The float widens to double without loss when it goes on to truncToInt or
    // fromDouble.
    return block.values[index];
}

// The eco preset in force sits in bits 4-5 of the operating-mode word.
constexpr int kEcoShift = 4;

// Curve optimizer scopes as the library numbers them, and the option IDs the pages show for them.
int curveOptimizerOptionId(int scope, int keep)
{
    // The numbering is not in step: scope 2 is option 4009 and scope 3 is option 4008. readById
    // holds the reverse mapping, so the two must change together. An unknown scope returns keep,
    // which leaves the caller's option as it was.
    switch (scope) {
    case 0:
        return 4006;
    case 1:
        return 4007;
    case 2:
        return 4009;
    case 3:
        return 4008;
    default:
        return keep;
    }
}

} // namespace

// The three public getters differ only in the kind they ask for; readById converts whatever the
// component delivers. A voltage of 1.35 read through this one arrives as 1.
int SDKAccessor::getValueByID(const int& id, int& value) const
{
    return readById(id, value);
}

// Whole numbers and switches are widened, so an enabled switch reads as 1.0.
int SDKAccessor::getValueByIDDouble(const int& id, double& value) const
{
    return readById(id, value);
}

// A reading counts as true when it is not zero. Gauges that go through wholeElement are truncated
// first, so 0.7 there gives false, while 0.7 from an exact element gives true.
int SDKAccessor::getValueByIDBool(const int& id, bool& value) const
{
    return readById(id, value);
}

// The ranges are tested from the highest down, so each test needs only a lower bound. The order
// matters: with the 2000 test first, 8014 would land among the gauges and find no case.
template <typename T> int SDKAccessor::readById(const int& id, T& value) const
{
    TQ2SDKInterface& sdk = *m_sdk;

    // 8000 itself is not above the bound, so it falls into the 7000 range and gets kNoReadCase.
    if (id > 8000)
        return readMemory(id, value);

    if (id > 7000) {
        switch (id) {
        case 7002:
            return readBool(value, [&](bool& on) { return sdk.isSMTEnabled(&on, 0); });
        case 7004:
            return readInt(value, [&](int& mode) { return sdk.getLCMMode(mode); });
        case 7005:
            return readInt(value, [&](int& celsius) { return sdk.getcHTCLimit(celsius); });
        default:
            // Group headings and controls read through their own operations (7003, 7006-7008).
            return kNoReadCase;
        }
    }

    if (id > 6000) {
        switch (id) {
        case 6002:
            return readBool(value, [&](bool& on) { return sdk.isGfxOverclockingEnabled(&on, 0); });
        case 6005:
            return readInt(value, [&](int& mhz) { return sdk.getGfxClockCurrentValue(mhz, 0); });
        case 6006:
            // Uses the same getter and rounding as 8026 in readMemory, so the two IDs show the
            // same figure.
            return read<double>(
                value, [&](double& volts) { return sdk.getVDDCR_SOC(volts); },
                [](double volts) { return fromDouble<T>(roundTo3Decimals(volts)); });
        case 6007:
            // Shares its getter with 6008 but answers only whether an offset is set. With an
            // offset of -15 an int caller gets 1 here and -15 from 6008, which is why the
            // conversion is given explicitly and not left to readInt.
            return read<int>(
                value, [&](int& offset) { return sdk.getGFXCurveOptimizer(offset); },
                [](int offset) { return fromBool<T>(offset != 0); });
        case 6008:
            return readInt(value, [&](int& offset) { return sdk.getGFXCurveOptimizer(offset); });
        default:
            return kNoCase;
        }
    }

    if (id > 5000) {
        switch (id) {
        case 5005:
            return readInt(value, [&](int& count) { return sdk.getActiveCCDCount(count, 0); });
        case 5011:
        case 5012:
        case 5014:
        case 5015:
            return readDouble(value, [&](double& volts) { return sdk.getCurrentVoltage(volts); });
        case 5013:
        case 5016:
            return readDouble(value, [&](double& volts) { return sdk.getCurrentVoltage_1(volts); });
        case 5017:
        case 5018:
            return readDouble(value, [&](double& volts) { return sdk.getAvgCoreVoltage(volts); });
        case 5019:
            return readDouble(value, [&](double& volts) { return sdk.getAvgCoreVoltage_1(volts); });
        default:
            return kNoCase;
        }
    }

    // The curve shaper has no by-ID value; its table has operations of its own.
    if (id > 4100)
        return kNoCase;

    if (id > 4000) {
        int scope = 0;
        switch (id) {
        case 4007:
            scope = 1;
            break;
        case 4008:
            scope = 3;
            break;
        case 4009:
            scope = 2;
            break;
        default:
            return kNoCase;
        }
        int mode = 0;
        const int status = sdk.getCurrentCurveOptimizerStatus(mode);
        // The IDs behave like radio buttons over one mode: with mode 2, 4009 reads true while 4007
        // and 4008 read false. The mode starts at 0, which matches none of the three scopes, so a
        // getter that writes nothing leaves them all false.
        value = fromBool<T>(mode == scope);
        return status;
    }

    if (id > 3000)
        return readPowerAndOc(id, value);

    if (id > 2000) {
        // Gauges that show a limit's share as a whole number.
        const auto wholeElement = [&](int index) {
            // The braces initialise the record, so its elements are defined even if the getter
            // fills none of them. Unlike the read helpers, these two lambdas overwrite the
            // caller's value whatever the status is.
            PowerMonitorBlock block {};
            const int status = sdk.getPowerMonitorDetails(block, 0);
            // Truncates before converting, so 87.9 is 87 for an int caller and 87.0 for a double
            // caller. exactElement would give the double caller the fraction as well.
            value = fromInt<T>(truncToInt(element(block, index)));
            return status;
        };
        const auto exactElement = [&](int index) {
            PowerMonitorBlock block {};
            const int status = sdk.getPowerMonitorDetails(block, 0);
            value = fromDouble<T>(element(block, index));
            return status;
        };
        switch (id) {
        case 2002:
            return readDouble(value, [&](double& mhz) { return sdk.getCorePeakSpeed(mhz); });
        case 2003:
            // Whole degrees, whichever kind is read.
            return read<double>(
                value, [&](double& celsius) { return sdk.getCoreTemperature(celsius); },
                [](double celsius) { return fromInt<T>(truncToInt(celsius)); });
        case 2004:
            return exactElement(PM_CPU_POWER);
        case 2005:
            return exactElement(PM_SOC_POWER);
        case 2006:
            return wholeElement(PM_PPT_VALUE);
        case 2007:
        case 2011:
            return wholeElement(PM_TDC_VALUE);
        case 2008:
            return wholeElement(PM_SOC_TDC_VALUE);
        case 2009:
        case 2013:
            return wholeElement(PM_EDC_VALUE);
        case 2010:
            return wholeElement(PM_SOC_EDC_VALUE);
        case 2012:
            return wholeElement(PM_TDC1_VALUE);
        case 2014:
            return wholeElement(PM_EDC1_VALUE);
        case 2015:
        case 2016:
            return readDouble(value, [&](double& volts) { return sdk.getCPUTelemetryVoltage_0(volts); });
        case 2017:
            return readDouble(value, [&](double& volts) { return sdk.getCPUTelemetryVoltage_1(volts); });
        case 2018:
            return readDouble(value, [&](double& volts) { return sdk.getSOCTelemetryVoltage(volts); });
        case 2019:
            return readInt(value, [&](int& mhz) { return sdk.getIOClockValue(mhz); });
        default:
            return kNoCase;
        }
    }

    // Only IDs of 2000 and below get here; the higher ranges have all returned by now.
    return kNoCase;
}

// readById sends the IDs from 3001 to 4000 here. The lambdas below capture value by reference and
// store the converted result themselves, so each case only picks one and passes on its status.
template <typename T> int SDKAccessor::readPowerAndOc(const int& id, T& value) const
{
    TQ2SDKInterface& sdk = *m_sdk;

    // The modes share one word, with a bit for each, so a single read answers any of them. The
    // word starts at 0, so a getter that writes nothing reads as false.
    const auto modeBit = [&](int bit) {
        int word = 0;
        const int status = sdk.getCurrentOCMode(word);
        value = fromBool<T>((word & bit) != 0);
        return status;
    };

    // Older parts report the eco state as a firmware byte; the others through the mode word.
    const auto ecoPreset = [&](bool asNumber) {
        bool firmwareFlag = false;
        int status = sdk.getMemoryModeFlag(firmwareFlag);
        // Status 0 means that the firmware byte answered, and the mode word is then not consulted.
        // That path knows only on and off, so 3016 can give no more than 1 there.
        if (status == 0) {
            value = fromBool<T>(firmwareFlag);
            return status;
        }
        int word = 0;
        status = sdk.getCurrentOCMode(word);
        // The shift has to match the lowest bit of the mask. A word of 0x20 gives (0x20 & mask) >>
        // 4 = 2, so 3003 reads true and 3016 reads 2.
        const int preset = (word & OC_MODE_ECO_MASK) >> kEcoShift;
        value = asNumber ? fromInt<T>(preset) : fromBool<T>(preset != 0);
        return status;
    };

    // In Manual mode the limit set by the user is shown; a limit that start-up never read (-1) or that is
    // not positive is absent, so the ceiling in force is shown instead of a meaningless -1 W or -1 A.
    const auto limit = [&](int QbxLimits::*field, int ceilingIndex, int inForceIndex) {
        // The pointer to member picks which of the user's limits is meant, so one lambda serves
        // power and all the currents. The two indices are the matching record elements for Manual
        // mode and for the other modes.
        QbxLimits limits; // every limit -1 until the wrapper copies its own
        sdk.getQbxLimitRecord(limits);
        int word = 0;
        sdk.getCurrentOCMode(word);
        PowerMonitorBlock block {};
        const int status = sdk.getPowerMonitorDetails(block, 0);
        int shown = 0;
        // In Manual mode a user limit of 142 is shown as 142, while -1 or 0 falls back to the
        // ceiling, where 141.9 shows as 141. Outside Manual mode the user's limit plays no part.
        if ((word & OC_MODE_MANUAL) != 0) {
            const int userLimit = limits.*field;
            shown = userLimit > 0 ? userLimit : truncToInt(element(block, ceilingIndex));
        } else {
            shown = truncToInt(element(block, inForceIndex));
        }
        value = fromInt<T>(shown);
        return status;
    };

    switch (id) {
    case 3003:
        return ecoPreset(false);
    case 3004:
        return modeBit(OC_MODE_DEFAULT);
    case 3005:
        return modeBit(OC_MODE_SPEC);
    case 3006:
        return modeBit(OC_MODE_QBX);
    case 3007:
        return modeBit(OC_MODE_QBX_ADVANCED);
    case 3008:
        return modeBit(OC_MODE_MANUAL);
    case 3009:
        return limit(&QbxLimits::pptW, PM_PPT_CEILING, PM_PPT_LIMIT);
    case 3010:
    case 3012:
        return limit(&QbxLimits::tdcA, PM_TDC_CEILING, PM_TDC_LIMIT);
    case 3011:
    case 3014:
        return limit(&QbxLimits::edcA, PM_EDC_CEILING, PM_EDC_LIMIT);
    case 3013:
        return limit(&QbxLimits::tdcSocA, PM_SOC_TDC_CEILING, PM_SOC_TDC_LIMIT);
    case 3015:
        return limit(&QbxLimits::edcSocA, PM_SOC_EDC_CEILING, PM_SOC_EDC_LIMIT);
    case 3016:
        return ecoPreset(true);
    case 3017:
        return readInt(value, [&](int& mhz) { return sdk.getAutoOverclockingCPU(mhz); });
    case 3018:
        return readInt(value, [&](int& mhz) { return sdk.getAutoOverclockingGPU(mhz); });
    case 3019:
        return readInt(value, [&](int& scalar) { return sdk.getQBXScalarValue(scalar, 0); });
    default:
        // 3002 and 3020 have record readers of their own.
        return kNoCase;
    }
}

int SDKAccessor::getCurrentOCMode(const int& id, int& mode) const
{
    // Hands out the whole mode word, from which readPowerAndOc extracts single bits for 3003 to
    // 3008. With another ID, mode is left untouched.
    if (id != 3002)
        return kNoCase;
    return m_sdk->getCurrentOCMode(mode);
}

// Serves the components whose reading is a pair; what first and second mean depends on the ID. An
// ID without a case leaves both as they were.
int SDKAccessor::getListValueByID(const int& id, ListValue& value) const
{
    switch (id) {
    case 3020:
        return m_sdk->getPerCCDFrequencyOptimizer(value.first, value.second);
    case 7007:
    case 7008:
        return m_sdk->getIOClockMinMax(value.first, value.second);
    case 8005: {
        int mode = 0;
        int profile = 0;
        const int status = m_sdk->getXPRFMode(mode, profile);
        // The reverse of what writeMemory does for 8005: mode 1 becomes option 8009, mode 2
        // becomes 8008, and everything else, including the initial 0, becomes 8007.
        value.first = mode == 1 ? 8009 : (mode == 2 ? 8008 : 8007);
        // Keeps the low byte only, so 0x0102 gives profile 2.
        value.second = profile & 0xFF;
        return status;
    }
    default:
        return kNoCase;
    }
}

int SDKAccessor::getVDDGPerDie(const int& id, DieVoltage& value) const
{
    switch (id) {
    case 8030:
        return m_sdk->getCurrentVDDGPerCCD(value.volts, value.index);
    case 8032:
        return m_sdk->getCurrentVDDGPerIOD(value.volts, value.index);
    default:
        return kNoCase;
    }
}

// Wraps the die and the caller's voltage in a DieVoltage for the overload above, then copies back
// the voltage alone. Because the voltage goes in pre-filled, an ID without a case returns it
// unchanged.
int SDKAccessor::getVDDGPerDie(const int& id, const int& die, double& volts) const
{
    DieVoltage value { die, volts };
    const int status = getVDDGPerDie(id, value);
    volts = value.volts;
    return status;
}

int SDKAccessor::getCurrentCurveOptimizerStatus(const int& id, CurveOptimizerStatus& status) const
{
    if (id != 4002)
        return kNoCase;
    // -1 is no valid scope, so if the library reports none, curveOptimizerOptionId returns the
    // option ID that the caller's record already held.
    int scope = -1;
    const int result = m_sdk->getCurrentCurveOptimizerStatus(scope, status.offsets);
    status.optionId = curveOptimizerOptionId(scope, status.optionId);
    return result;
}

int SDKAccessor::getCurveShaper(const int& id, CurveShaperTable& table) const
{
    if (id != 4102)
        return kNoCase;
    return m_sdk->getCurveShaper(table, 0);
}

int SDKAccessor::getDfPstateData(const int& id, std::vector<DfPStateEntry>& entries) const
{
    if (id != 8003)
        return kNoCase;
    return m_sdk->getDfPstateData(entries);
}

int SDKAccessor::getDfPstateData(const int& id, QList<DfPStateEntry>& entries) const
{
    if (id != 8003)
        return kNoCase;
    // The wrapper fills a std::vector, so the entries are read into one and then copied. For 8003
    // the caller's list is replaced whole whatever the status is, so a read that yields no entries
    // empties it; with any other ID it stays as it was.
    std::vector<DfPStateEntry> read;
    const int status = m_sdk->getDfPstateData(read);
    entries = QList<DfPStateEntry>(read.begin(), read.end());
    return status;
}

// The text reader for 7003, an ID that readById answers with kNoReadCase because its value is not
// a number or a switch.
int SDKAccessor::getMAMValue(const int& id, QString& text) const
{
    if (id != 7003)
        return kNoCase;
    return m_sdk->getMAMValue(text);
}
