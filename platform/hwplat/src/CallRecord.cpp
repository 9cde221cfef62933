/*
 * Keeps the journal of calls made on the simulated platform, together with the table of statuses
 * that tests inject, and offers both through the exported test interface. The text helpers turn
 * values into the form the journal's arguments take, and faultFor matches those same argument
 * texts against the injected keys. The Sim members here take no lock themselves. Calls from tests
 * enter through CallRecord, which holds the simulation's lock while it reads or changes the shared
 * state.
 */
#include "Sim.h"

#include <charconv>
#include <cmath>

namespace hwplat {

namespace {
constexpr std::size_t kMaxCalls = 100000;
}

// NaN is handled first so that its sign or payload never shows in the text. std::to_chars without
// a precision gives the shortest text that reads back as the same double, whatever the locale, and
// 64 bytes always hold it, so the result's error code is not examined.
std::string doubleText(double value)
{
    if (std::isnan(value))
        return "nan";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Works on UTF-16 units, not characters: each unit from 0x80 up becomes one question mark, so a
// surrogate pair gives two.
std::string quotedText(const std::u16string& text)
{
    std::string out = "\"";
    for (char16_t unit : text)
        out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out + "\"";
}

// For cpu1, ordinal 96 and arguments "3,5" the keys tried are cpu1.96(3), cpu1.96, cpu.96(3),
// cpu.96, then the name with and without (3), and last the status for any operation.
int32_t Sim::faultFor(
    const std::string& device, int32_t ordinal, const char* name, const std::string& arguments) const
{
    if (m_faults.empty())
        return 0;
    const std::string number = "." + std::to_string(ordinal);
    // Most specific first: this device, every device of its kind, the operation's name, every operation;
    // each first for the call's first argument, then for any.
    std::string keys[3] = { device + number, {}, name };
    if (device.starts_with("cpu"))
        keys[1] = "cpu" + number;
    const std::string first = "(" + arguments.substr(0, arguments.find(',')) + ")";
    for (const auto& key : keys) {
        if (key.empty())
            continue;
        if (!arguments.empty())
            if (const auto it = m_faults.operations.find(key + first); it != m_faults.operations.end())
                return it->second;
        if (const auto it = m_faults.operations.find(key); it != m_faults.operations.end())
            return it->second;
    }
    return m_faults.anyOperation;
}

void Sim::record(std::string device, int32_t ordinal, const char* name, std::string arguments, int32_t status)
{
    // Dropping the oldest entry before adding keeps the journal at its limit with the latest calls
    // in it.
    if (m_calls.size() >= kMaxCalls)
        m_calls.pop_front();
    m_calls.push_back(HwplatCall { std::move(device), ordinal, name, std::move(arguments), status });
}

std::vector<HwplatCall> Sim::calls() const
{
    return { m_calls.begin(), m_calls.end() };
}

void Sim::clearCalls()
{
    m_calls.clear();
}

void Sim::setOperationStatus(const std::string& key, int32_t status)
{
    // Status 0 removes the key instead of storing a success, so clearing cpu1.96 still leaves a
    // broader cpu.96 in force for that device.
    if (status == 0)
        m_faults.operations.erase(key);
    else
        m_faults.operations[key] = status;
}

void Sim::clearFaults()
{
    m_faults.anyOperation = 0;
    m_faults.operations.clear();
}

namespace {

class CallRecord final : public IHwplatCallRecord {
public:
    std::vector<HwplatCall> calls() const override
    {
        auto guard = sim().lock();
        return sim().calls();
    }
    void clear() override
    {
        auto guard = sim().lock();
        sim().clearCalls();
    }
    void setOperationStatus(const std::string& key, int32_t status) override
    {
        auto guard = sim().lock();
        sim().setOperationStatus(key, status);
    }
    void clearFaults() override
    {
        auto guard = sim().lock();
        sim().clearFaults();
    }
    std::map<std::string, double> registers() const override
    {
        auto guard = sim().lock();
        return sim().registers();
    }
    std::map<int, double> coreClocks() const override
    {
        auto guard = sim().lock();
        return sim().coreClocks();
    }
    void sleep() override
    {
        auto guard = sim().lock();
        sim().sleep();
    }
};

} // namespace

} // namespace hwplat

namespace hwplat {
namespace {
// Held as the concrete type because the interface's destructor is protected and cannot be used to
// delete the record.
CallRecord* g_record = nullptr;
}

void releaseCallRecord()
{
    delete g_record;
    g_record = nullptr;
}
} // namespace hwplat

extern "C" HWPLAT_API IHwplatCallRecord* HwplatCallRecord()
{
    // Lives as long as the library, like the platform: callers may still reach it while the process exits.
    static auto* record = hwplat::g_record = new hwplat::CallRecord;
    return record;
}
