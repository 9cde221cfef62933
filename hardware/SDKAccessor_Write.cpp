// Writing a value by component ID (IDs up to 8000) and the record-valued writers.

#include "SDKAccessor.h"
#include "SDKAccessorValues.h"

#include <optional>
#include <vector>

using namespace sdkvalues;

namespace {

constexpr int kProcessor0 = 0;

// disableOverclocking's mode argument: which overclocking to switch off.
constexpr int kDisableCpuOverclocking = 1;
constexpr int kDisableGfxOverclocking = 2;

// Memory interleave modes written for the memory access mode switch.
constexpr int kInterleaveOn = 1;
constexpr int kInterleaveOff = 2;

// Hands the value to `write` as a whole number of the field type Field, or refuses it when it does not fit.
template <typename Field, typename T, typename Write>
int writeFitted(const char* writer, int id, const T& value, Write&& write)
{
    const std::optional<Field> field = fitted<Field>(value);
    if (!field)
        return refusedWrite(writer, id, value);
    return write(*field);
}

} // namespace

int SDKAccessor::setValueByID(int id, const int& value, const int& writeTarget) const
{
    return writeById(id, value, writeTarget);
}

int SDKAccessor::setValueByIDDouble(int id, const double& value, const int& writeTarget) const
{
    return writeById(id, value, writeTarget);
}

int SDKAccessor::setValueByIDBool(int id, const bool& value, const int& writeTarget) const
{
    return writeById(id, value, writeTarget);
}

template <typename T> int SDKAccessor::writeById(int id, const T& value, const int& writeTarget) const
{
    TQ2SDKInterface& sdk = *m_sdk;
    // The setters below take a 32-bit whole number unless they say otherwise.
    const auto whole = [&](auto&& write) { return writeFitted<int>("setValueByID", id, value, write); };

    if (id > 8000)
        return writeMemory(id, value);

    switch (id) {
    case 3008:
        // Only switching Manual mode off is a write; switching it on happens through the tuning writes.
        if (asBool(value))
            return 0;
        return sdk.disableOverclocking(false, kDisableCpuOverclocking, kProcessor0);
    case 3009:
        return whole([&](int v) { return sdk.setPPT(v, kProcessor0, writeTarget); });
    case 3010:
        return whole([&](int v) { return sdk.setTDC(v, kProcessor0, writeTarget); });
    case 3011:
        return whole([&](int v) { return sdk.setEDC(v, kProcessor0, writeTarget); });
    case 3012:
        return whole([&](int v) { return sdk.setTDCVDD(v, kProcessor0, writeTarget); });
    case 3013:
        return whole([&](int v) { return sdk.setTDCSOC(v, kProcessor0, writeTarget); });
    case 3014:
        return whole([&](int v) { return sdk.setEDCVDD(v, kProcessor0, writeTarget); });
    case 3015:
        return whole([&](int v) { return sdk.setEDCSOC(v, kProcessor0, writeTarget); });
    case 3016:
        return writeFitted<uint16_t>("setValueByID", id, value,
            [&](uint16_t preset) { return sdk.setEcoMode(preset, kProcessor0, writeTarget); });
    case 3017:
        return whole([&](int v) { return sdk.setAutoOverClockingCPU(v, kProcessor0, writeTarget); });
    case 3018:
        return whole([&](int v) { return sdk.setAutoOverClockingGPU(v, kProcessor0, writeTarget); });
    case 3019:
        return whole([&](int v) { return sdk.setQBXScalarValue(v, kProcessor0, writeTarget); });
    case 5003:
        return whole([&](int mhz) { return sdk.setOverclockFreqAllCores(mhz, kProcessor0); });
    case 5011:
        return sdk.setOverclockCPUVoltage(asDouble(value), 0, kProcessor0);
    case 6002:
        // Only Default mode can be selected by value; Manual is set with the clock and voltage together.
        if (asBool(value))
            return kNoCase;
        return sdk.disableOverclocking(false, kDisableGfxOverclocking, kProcessor0);
    case 6007: {
        // Switching the graphics curve optimizer on happens by writing an offset (6008).
        if (asBool(value))
            return kNoCase;
        const uint16_t off = 0;
        return sdk.setGFXCurveOptimizer(off, kProcessor0, writeTarget);
    }
    case 6008:
        // A signed offset, carried in the 16-bit field as its two's complement.
        return writeFitted<int16_t>("setValueByID", id, value, [&](int16_t offset) {
            const auto field = static_cast<uint16_t>(offset);
            return sdk.setGFXCurveOptimizer(field, kProcessor0, writeTarget);
        });
    case 7003:
        return sdk.setMemoryInterleaveMode(asBool(value) ? kInterleaveOn : kInterleaveOff);
    case 7005:
        return whole([&](int celsius) { return sdk.setcHTCLimit(celsius, kProcessor0); });
    default:
        // Curve optimizer and curve shaper values go through their own writers; live values are read-only.
        return kNoCase;
    }
}

int SDKAccessor::setListValueByID(int id, const VoltageSetting& value, const int& writeTarget) const
{
    switch (id) {
    case 3020:
        return writeFitted<uint16_t>("setListValueByID", id, value.value, [&](uint16_t optimizerValue) {
            return m_sdk->setPerCCDFrequencyOptimizer(optimizerValue, value.flag, value.index, writeTarget);
        });
    case 8030:
        return writeFitted<uint16_t>("setListValueByID", id, value.index,
            [&](uint16_t die) { return m_sdk->setCldoVDDG(value.value, value.flag, die); });
    case 8032:
        return writeFitted<uint16_t>("setListValueByID", id, value.index,
            [&](uint16_t die) { return m_sdk->setCldoVDDG_IOD(value.value, value.flag, die); });
    default:
        return kNoCase;
    }
}

int SDKAccessor::setCurveOptimizer(int id, const CurveOptimizerSetting& setting, const int& writeTarget) const
{
    int scope = 0;
    switch (id) {
    case 4002:
        scope = setting.mode;
        break;
    case 4007:
        scope = 1; // All Cores
        break;
    case 4008:
        scope = 3; // Per Die
        break;
    case 4009:
        scope = 2; // Per Core
        break;
    case 5007:
        return m_sdk->setOverclockFreqPerCore(setting.mode, setting.target, setting.third, setting.offset);
    default:
        return kNoCase;
    }
    const std::optional<uint16_t> scopeArg = fitted<uint16_t>(scope);
    const std::optional<uint16_t> first = fitted<uint16_t>(setting.target);
    const std::optional<uint16_t> second = fitted<uint16_t>(setting.third);
    const std::optional<int16_t> offset = fitted<int16_t>(setting.offset);
    if (!scopeArg || !first || !second || !offset)
        return refusedWrite("setCurveOptimizer", id,
            QStringLiteral("%1,%2,%3,%4")
                .arg(setting.mode)
                .arg(setting.target)
                .arg(setting.third)
                .arg(setting.offset));
    return m_sdk->setCurveOptimizer(*scopeArg, *first, *second, *offset, writeTarget);
}

int SDKAccessor::setCurrentVoltage(int id, const VoltagePair& volts, const int& /*writeTarget*/) const
{
    if (id != 5012 && id != 5013)
        return kNoCase;
    return m_sdk->setCurrentVoltage(volts.first, volts.second, 0, kProcessor0);
}

int SDKAccessor::setCoreConfigByID(int id, const ListValue& value, const int& /*writeTarget*/) const
{
    switch (id) {
    case 5005:
        return m_sdk->setActiveCCDMode(value.first, value.second);
    case 5008:
        return writeFitted<uint16_t>("setCoreConfigByID", id, value.second,
            [&](uint16_t ccd) { return m_sdk->setDownCoreConfig(value.first, ccd); });
    case 7002: {
        // Legacy compatibility mode depends on the SMT state, so when it is on it is written again with
        // the new SMT state. A failed SMT write is what the caller must hear about, even when the
        // rewrite of legacy compatibility mode succeeds.
        const bool smtOn = value.first != 0;
        const int smtStatus = m_sdk->setSMTEnableDisable(smtOn ? 1 : 0);
        int lcmMode = 0;
        getValueByID(7004, lcmMode);
        if (lcmMode != 0 && value.second != 0) {
            const int lcmStatus = m_sdk->setLCMEnableDisable(1, smtOn, false);
            return smtStatus != 0 ? smtStatus : lcmStatus;
        }
        return smtStatus;
    }
    case 7004:
        return m_sdk->setLCMEnableDisable(value.first, value.second != 0, false);
    case 7006:
    case 7007:
    case 7008:
        return writeFitted<uint16_t>("setCoreConfigByID", id, value.first, [&](uint16_t first) {
            return writeFitted<uint16_t>("setCoreConfigByID", id, value.second,
                [&](uint16_t second) { return m_sdk->setIOClock(first, second); });
        });
    default:
        return kNoCase;
    }
}

int SDKAccessor::setGfxClockCurrentValue(
    int id, const GfxClockSetting& value, const int& /*writeTarget*/) const
{
    if (id != 6005)
        return kNoCase;
    return m_sdk->setGfxClockCurrentValue(value.first, value.second, kProcessor0);
}

int SDKAccessor::setCurveShaper(int id, const CurveShaperBand& band, const int& writeTarget) const
{
    if (id < 4103 || id > 4107 || band.size() != 3)
        return kNoCase;
    // Each value is one signed byte, which the library reads back as signed.
    std::vector<uint8_t> bytes;
    bytes.reserve(3);
    for (int v : band) {
        const std::optional<int8_t> byte = fitted<int8_t>(v);
        if (!byte)
            return refusedWrite("setCurveShaper", id, v);
        bytes.push_back(static_cast<uint8_t>(*byte));
    }
    return m_sdk->setCurveShaper(static_cast<uint16_t>(id - 4103), bytes, writeTarget);
}
