#pragma once

// What the device implementations share: one operation's lock, fault check and record.

#include "Sim.h"

#include <memory>

namespace hwplat {

// Status of an operation the simulation refuses: an argument outside what the hardware takes.
constexpr int32_t kInvalidArgument = 5;
// Status of an operation this machine does not have (no graphics, one voltage rail, ...).
constexpr int32_t kNotSupported = 4;
// Status of any operation while the platform is not started.
constexpr int32_t kNotStarted = 1;
// Status of a write the system root could not take; nothing changed.
constexpr int32_t kStoreFailed = 3;

// The memory-profile mode register ("xprf.mode"): on the fly, persistent, off.
constexpr double kXprfOnTheFly = 1;
constexpr double kXprfPersistent = 2;

class Op {
public:
    // `arguments`: the call's inputs as recorded, for the faults set on one first argument.
    Op(const std::string& device, int32_t ordinal, const char* name, const std::string& arguments = {})
        : m_lock(sim().lock())
        , m_device(device)
        , m_ordinal(ordinal)
        , m_name(name)
        , m_fault(sim().started() ? sim().faultFor(device, ordinal, name, arguments) : kNotStarted)
    {
        sim().takeStoreFailure();
    }

    // A fault switch (or a stopped platform) answers instead of the simulation.
    bool failed() const { return m_fault != 0; }
    int32_t fail(std::string inputs = {}) { return done(m_fault, std::move(inputs)); }
    int32_t done(int32_t status, std::string arguments)
    {
        if (sim().takeStoreFailure())
            status = kStoreFailed;
        sim().record(m_device, m_ordinal, m_name, std::move(arguments), status);
        return status;
    }

private:
    std::unique_lock<std::mutex> m_lock;
    const std::string& m_device;
    int32_t m_ordinal;
    const char* m_name;
    int32_t m_fault;
};

enum class Target { Immediate, Firmware };

// One write: the fault check, the register values to write (made under the lock; none means the write is
// refused with `refusal`), the write and the record.
template <typename MakeValues>
int32_t writeOperation(const std::string& device, int32_t ordinal, const char* name, Target target,
    const std::string& text, MakeValues makeValues, int32_t refusal = kInvalidArgument)
{
    Op op(device, ordinal, name, text);
    if (op.failed())
        return op.fail(text);
    const Values values = makeValues();
    if (values.empty())
        return op.done(refusal, text);
    if (target == Target::Immediate)
        sim().writeImmediate(values);
    else
        sim().writeFirmware(values);
    return op.done(0, text);
}

// A value within [min, max]; max below min means the machine lacks the control.
inline int32_t writeRanged(const std::string& device, int32_t ordinal, const char* name, Target target,
    const std::string& key, int64_t value, int64_t min, int64_t max, const std::string& text)
{
    return writeOperation(
        device, ordinal, name, target, text,
        [&] {
            return value < min || value > max ? Values {} : Values { { key, static_cast<double>(value) } };
        },
        max < min ? kNotSupported : kInvalidArgument);
}

// The graphics curve optimizer's offset, signed in 16 bits.
inline int32_t writeGfxCurveOptimizer(
    const std::string& device, int32_t ordinal, Target target, uint16_t value)
{
    return writeOperation(
        device, ordinal, "SetGFXCurveOptimizer", target, args(value),
        [&] {
            return sim().machine().graphics ? Values { { "gfxco", static_cast<int16_t>(value) } } : Values {};
        },
        kNotSupported);
}

inline int32_t writeCcdOptimizer(
    const std::string& device, int32_t ordinal, Target target, uint16_t value, uint8_t flag, int32_t ccd)
{
    return writeOperation(device, ordinal, "SetPerCCDFrequencyOptimizer", target, args(value, flag, ccd),
        [&] { return ccdOptimizerValues(sim().machine(), value, flag, ccd); });
}

inline int32_t writeCurveShaper(const std::string& device, int32_t ordinal, Target target, uint16_t row,
    const std::vector<uint8_t>& values)
{
    return writeOperation(device, ordinal, "SetCurveShaper", target, args(row, curveShaperText(values)),
        [&] { return curveShaperValues(row, values); });
}

// Strings handed out stay valid for the life of the process, so a caller never sees one freed under it.
const char16_t* internText(const std::u16string& text);

std::unique_ptr<IBIOSEx> makeFirmwareDevice();
std::unique_ptr<ICPUEx> makeProcessorDevice(int32_t index);

} // namespace hwplat
