/*
 * Translates curve optimizer, CCD optimizer and curve shaper requests into register names and
 * values, and reads the curve registers back as offsets. The free functions only build a set of
 * values and change no state; an empty set means the request named nothing valid. The Sim members
 * go the other way: they collect the offsets of the active cores and publish them as a file for
 * the stress library.
 */
#include "Sim.h"

#include "platform/SimulatedPc.h"

#include <nlohmann/json.hpp>

namespace hwplat {

namespace {
std::string slotKey(int slot)
{
    return "co." + std::to_string(slot);
}
} // namespace

// Scope 0 zeroes every slot and ignores the offset, 1 gives all slots the offset, 2 only the given
// slot, and 3 one CCD. With 8 cores per CCD, scope 3 and ccd 1 write co.8 to co.15. The scope
// register is added last, so a rejected request returns nothing at all, not even its scope.
Values curveValues(const Machine& machine, uint16_t scope, int ccd, int slot, int16_t offset)
{
    Values out;
    switch (scope) {
    case 0:
    case 1:
        for (int s = 0; s < machine.coreSlots(); ++s)
            out[slotKey(s)] = scope == 0 ? 0 : offset;
        break;
    case 2:
        if (slot < 0 || slot >= machine.coreSlots())
            return {};
        out[slotKey(slot)] = offset;
        break;
    case 3:
        if (ccd < 0 || ccd >= machine.ccds)
            return {};
        for (int s = ccd * machine.coresPerCcd; s < (ccd + 1) * machine.coresPerCcd; ++s)
            out[slotKey(s)] = offset;
        break;
    default:
        return {};
    }
    out["co.scope"] = scope;
    return out;
}

// Flag 0 addresses every CCD and ignores the ccd argument; with another flag, a ccd out of range
// yields an empty set.
Values ccdOptimizerValues(const Machine& machine, uint16_t value, uint8_t flag, int32_t ccd)
{
    Values out;
    if (flag == 0) {
        for (int c = 0; c < machine.ccds; ++c)
            out["ccdopt." + std::to_string(c)] = value;
    } else if (ccd >= 0 && ccd < machine.ccds) {
        out["ccdopt." + std::to_string(ccd)] = value;
    }
    return out;
}

// A row is taken only as a whole, with exactly one byte per column. The bytes carry signed
// numbers, so 0xF6 is stored as -10.
Values curveShaperValues(uint16_t row, const std::vector<uint8_t>& values)
{
    if (row >= kCurveShaperRows || values.size() != kCurveShaperColumns)
        return {};
    Values out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out["cs." + std::to_string(row) + "." + std::to_string(i)] = static_cast<int8_t>(values[i]);
    return out;
}

std::string curveShaperText(const std::vector<uint8_t>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? " " : "") + std::to_string(static_cast<int8_t>(values[i]));
    return out + "]";
}

int16_t Sim::curveOffset(int slot) const
{
    return static_cast<int16_t>(value(slotKey(slot)));
}

uint16_t Sim::curveScope() const
{
    return static_cast<uint16_t>(value("co.scope"));
}

// The result is dense: inactive slots are skipped, so a position in it is not a slot number. With
// 8 cores per CCD, slot 10 is tested as bit 2 of the mask of CCD 1.
std::vector<int16_t> Sim::activeCurveOffsets() const
{
    std::vector<int16_t> out;
    for (int slot = 0; slot < m_machine.coreSlots(); ++slot) {
        if (activeMask(slot / m_machine.coresPerCcd) & (1u << (slot % m_machine.coresPerCcd)))
            out.push_back(curveOffset(slot));
    }
    return out;
}

// The stress library judges stability from this file: one offset per physical core the operating system
// sees, in order.
void Sim::writeActiveCurveFile()
{
    nlohmann::json offsets = nlohmann::json::array();
    for (int16_t offset : activeCurveOffsets())
        offsets.push_back(offset);
    const nlohmann::json document { { "curveOffsets", offsets } };
    plat::writeFileAtomically(stateDir() / "active.json", document.dump());
}

void Sim::publishActiveCurve()
{
    try {
        writeActiveCurveFile();
    } catch (const std::exception&) {
        // A failed write is noted in the flag and does not throw into the operation that changed
        // the curve.
        m_storeFailed = true;
    }
}

} // namespace hwplat
