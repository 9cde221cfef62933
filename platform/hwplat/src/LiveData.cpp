// Live data: each read advances one tick. The numbers move with a load drawn from the profile's seed and the
// tick, so the same seed gives the same sequence after every start, and they follow what is in force:
// limits cap power and current (and pull the clocks down), written clocks and voltages show up, and curve
// offsets move voltages and boost.

#include "Sim.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace hwplat {

namespace {

uint64_t mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A number in [0, 1) for one channel of one tick.
double draw(uint64_t seed, uint64_t tick, uint64_t channel)
{
    const uint64_t bits = mix(mix(seed) ^ mix(tick * 0x100000001B3ull + channel));
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace

uint32_t Sim::ocModeWord() const
{
    if (value("oc.manual") != 0)
        return OC_MODE_MANUAL;
    const auto eco = static_cast<uint32_t>(value("eco"));
    if (eco == 1 || eco == 2)
        return eco << 4;
    bool optimizer = false;
    for (int ccd = 0; ccd < m_machine.ccds; ++ccd)
        optimizer = optimizer || value("ccdopt." + std::to_string(ccd)) != 0;
    if (value("boostcpu.mhz") != 0 || value("boostgpu.mhz") != 0 || value("scalar") != 1 || optimizer)
        return OC_MODE_QBX_ADVANCED;
    // The limits decide between the modes that only set limits: the board's defaults (capped by the
    // platform ceiling) are Default, anything within the maker's spec values is Valmor Spec, the rest QBX.
    static const char* const kLimits[][3] = {
        { "ppt.mw", "ceiling.ppt.w", "spec.ppt.w" },
        { "tdc.ma", "ceiling.tdc.a", "spec.tdc.a" },
        { "edc.ma", "ceiling.edc.a", "spec.edc.a" },
        { "tdcsoc.ma", "ceiling.tdcsoc.a", "spec.tdcsoc.a" },
        { "edcsoc.ma", "ceiling.edcsoc.a", "spec.edcsoc.a" },
    };
    bool stock = true;
    bool withinSpec = true;
    for (const auto& limit : kLimits) {
        const double inForce = std::round(value(limit[0]) / 1000.0);
        bool found = false;
        const double board = std::min(lookup(m_machine.stock, limit[0], found) / 1000.0, value(limit[1]));
        stock = stock && inForce == std::round(board);
        withinSpec = withinSpec && (inForce <= value(limit[2]) || inForce == std::round(board));
    }
    if (stock)
        return OC_MODE_DEFAULT;
    return withinSpec ? OC_MODE_SPEC : OC_MODE_QBX;
}

// What the live data reads of the state in force, gathered once per change of the state rather than per tick.
struct LiveInputs {
    double pptW, tdcA, edcA, socTdcA, socEdcA;
    double ceilingPpt, ceilingTdc, ceilingEdc, ceilingSocTdc, ceilingSocEdc;
    double specPpt, specTdc, specEdc, specSocTdc, specSocEdc;
    double thermalLimit, meanOffset, boostCpu, boostGpu;
    bool manual;
    double stockCoreV, socV;
    std::optional<double> setCoreV, setCoreV1, manualCoreV;
    struct Core {
        int slot;
        int ccd;
        int16_t offset;
        double manualMhz; // 0: none
    };
    std::vector<Core> cores;
    std::vector<VddgPair> vddg;
    std::vector<uint32_t> ccdOptimizer;
    double fclk, mclk, uclk;
    bool gfxOverclocked;
    double gfxMhz, gfxV, ioClock, vddp, vddg0, memVdd, vddMisc;
    uint32_t ocModeWord;
};

std::shared_ptr<const LiveInputs> Sim::liveInputs()
{
    if (m_liveInputs && m_liveInputsVersion == m_stateVersion)
        return m_liveInputs;
    const Machine& m = m_machine;
    auto in = std::make_shared<LiveInputs>();
    // Limits in force; an eco preset replaces the three main ones.
    in->pptW = value("ppt.mw") / 1000;
    in->tdcA = value("tdc.ma") / 1000;
    in->edcA = value("edc.ma") / 1000;
    in->socTdcA = value("tdcsoc.ma") / 1000;
    in->socEdcA = value("edcsoc.ma") / 1000;
    const auto eco = static_cast<uint16_t>(value("eco"));
    for (const Pstate& preset : m.ecoPresets) {
        if (eco != 0 && preset.kind == eco) {
            in->pptW = preset.pptMw / 1000.0;
            in->tdcA = preset.tdcMa / 1000.0;
            in->edcA = preset.edcMa / 1000.0;
        }
    }
    in->ceilingPpt = value("ceiling.ppt.w");
    in->ceilingTdc = value("ceiling.tdc.a");
    in->ceilingEdc = value("ceiling.edc.a");
    in->ceilingSocTdc = value("ceiling.tdcsoc.a");
    in->ceilingSocEdc = value("ceiling.edcsoc.a");
    in->specPpt = value("spec.ppt.w");
    in->specTdc = value("spec.tdc.a");
    in->specEdc = value("spec.edc.a");
    in->specSocTdc = value("spec.tdcsoc.a");
    in->specSocEdc = value("spec.edcsoc.a");
    in->thermalLimit = value("chtc.c");
    in->boostCpu = value("boostcpu.mhz");
    in->boostGpu = value("boostgpu.mhz");
    in->manual = value("oc.manual") != 0;
    in->stockCoreV = value("core.v");
    in->socV = value("soc.v");
    if (hasValue("vset.0.v"))
        in->setCoreV = value("vset.0.v");
    if (hasValue("vset.1.v"))
        in->setCoreV1 = value("vset.1.v");
    if (in->manual && value("oc.vcore.v") > 0)
        in->manualCoreV = value("oc.vcore.v");

    // Curve offsets lower the voltage and leave headroom for boost; manual clocks replace the boost.
    double offsets = 0;
    const double allCores = in->manual ? value("oc.allcore.mhz") : 0;
    for (int slot = 0; slot < m.coreSlots(); ++slot) {
        const int ccd = slot / m.coresPerCcd;
        if (!(activeMask(ccd) & (1u << (slot % m.coresPerCcd))))
            continue;
        const double perCore = in->manual ? value("oc.core." + std::to_string(slot) + ".mhz") : 0;
        in->cores.push_back({ slot, ccd, curveOffset(slot), perCore > 0 ? perCore : allCores });
        offsets += in->cores.back().offset;
    }
    in->meanOffset = in->cores.empty() ? 0 : offsets / static_cast<double>(in->cores.size());

    for (int ccd = 0; ccd < m.ccds; ++ccd) {
        const std::string die = std::to_string(ccd);
        const double ccdMv
            = hasValue("vddg." + die + ".mv") ? value("vddg." + die + ".mv") : value("vddg.mv");
        const double iodMv
            = hasValue("vddgiod." + die + ".mv") ? value("vddgiod." + die + ".mv") : value("vddgiod.mv");
        in->vddg.push_back(VddgPair { static_cast<float>(ccdMv / 1000), static_cast<float>(iodMv / 1000) });
        in->ccdOptimizer.push_back(static_cast<uint32_t>(value("ccdopt." + die)));
    }
    in->fclk = value("mem.fclk.mhz");
    in->mclk = value("mem.clock.mhz");
    in->uclk = value("uclk.mode") != 0 ? in->mclk : in->mclk / 2;
    in->gfxOverclocked = value("gfx.oc") != 0;
    in->gfxMhz = value("gfx.clock.mhz");
    in->gfxV = m.graphics ? value("gfx.v") : 0;
    // The graphics sit on the SOC rail: in Manual graphics mode the rail carries the graphics voltage.
    if (in->gfxOverclocked && in->gfxV > 0)
        in->socV = in->gfxV;
    // The I/O clock runs within the range the firmware holds it to.
    in->ioClock = std::clamp(
        value("ioclk.mhz"), value("ioclk.min"), std::max(value("ioclk.min"), value("ioclk.max")));
    in->vddp = value("vddp.mv") / 1000;
    in->vddg0 = value("vddg.mv") / 1000;
    in->memVdd = value("mem.vdd.mv") / 1000;
    in->vddMisc = value("mem.vddmisc.mv") / 1000;
    in->ocModeWord = ocModeWord();
    m_liveInputs = in;
    m_liveInputsVersion = m_stateVersion;
    return in;
}

void Sim::updateLiveData(LiveDataBlock& block)
{
    ++m_tick;
    const Machine& m = m_machine;
    const auto inputs = liveInputs();
    const LiveInputs& in = *inputs;
    auto u = [&](uint64_t channel) { return draw(m.seed, m_tick, channel); };

    const double pptW = in.pptW, tdcA = in.tdcA, edcA = in.edcA, socTdcA = in.socTdcA, socEdcA = in.socEdcA;
    const double ceilingPpt = in.ceilingPpt;
    const double thermalLimit = in.thermalLimit;
    const double load = 0.35 + 0.6 * u(1);
    const double demandW = ceilingPpt * 1.1 * load;
    const double pptValue = std::min(pptW, demandW);
    const double throttle = demandW > pptW ? std::sqrt(pptW / demandW) : 1.0;

    double coreV = in.setCoreV.value_or(in.stockCoreV + 0.04 * load + 0.003 * in.meanOffset);
    if (in.manualCoreV)
        coreV = *in.manualCoreV;
    double coreV1 = 0;
    if (m.voltageRails == 2)
        coreV1 = in.setCoreV1.value_or(coreV - 0.01);
    const double socV = in.socV;
    const double socPower = 12 + 6 * u(2);
    const double tdcValue = std::min(tdcA, pptValue * 0.8 / std::max(coreV, 0.5));
    const double edcValue = std::min(edcA, tdcValue * 1.35);
    const double socTdcValue = std::min(socTdcA, socPower / std::max(socV, 0.5));
    const double socEdcValue = std::min(socEdcA, socTdcValue * 1.3);
    const double temperature
        = std::min(thermalLimit, 38 + 52 * pptValue / std::max(ceilingPpt, 1.0) + 3 * u(3));

    // Per core: stock boost falls off with the core's place on its CCD.
    const auto slots = static_cast<std::size_t>(m.coreSlots());
    m_live.effective.assign(slots, 0.0);
    m_live.active.assign(slots, 0);
    m_live.current.assign(slots, 0.0);
    double peak = 0, sum = 0;
    uint64_t channel = 100;
    for (const auto& core : in.cores) {
        double mhz = (m.boostClockMhz + in.boostCpu - 25.0 * (core.slot % m.coresPerCcd) - 50.0 * core.ccd)
                * (1 - 0.12 * load) * throttle
            - 3.0 * core.offset + 30 * (u(channel++) - 0.5);
        mhz = std::max(mhz, m.baseClockMhz * 0.2);
        if (core.manualMhz > 0)
            mhz = core.manualMhz;
        const double activity = u(channel++);
        const bool awake = activity > 0.15;
        const auto slot = static_cast<std::size_t>(core.slot);
        m_live.current[slot] = mhz;
        m_live.effective[slot] = awake ? mhz * (0.2 + 0.8 * activity) : 0.0;
        m_live.active[slot] = awake ? 1 : 0;
        if (awake)
            peak = std::max(peak, mhz);
        sum += mhz;
    }

    m_live.vddg = in.vddg;
    m_live.ccdOptimizer = in.ccdOptimizer;

    const double fclk = in.fclk, mclk = in.mclk, uclk = in.uclk;

    m_live.dfPstates = m.dfPstates;
    if (!m_live.dfPstates.empty()) {
        // P0 runs the clocks in force; the residencies share 100 % by the load.
        m_live.dfPstates[0].fabricClockMhz = static_cast<float>(fclk);
        m_live.dfPstates[0].uClockMhz = static_cast<float>(uclk);
        m_live.dfPstates[0].memClockMhz = static_cast<float>(mclk);
        double left = 100;
        for (std::size_t i = 0; i < m_live.dfPstates.size(); ++i) {
            const bool last = i + 1 == m_live.dfPstates.size();
            const double share = last ? left : std::round(left * (i == 0 ? load : u(channel++)));
            m_live.dfPstates[i].residencyPercent = static_cast<float>(share);
            left -= share;
        }
    }

    double gfxMhz = 0;
    if (m.graphics) {
        gfxMhz = in.gfxOverclocked ? in.gfxMhz : m.gfxBaseClockMhz * (0.3 + 0.7 * u(4));
    }

    float* pm = block.powerMonitor.values;
    std::fill(pm, pm + PM_COUNT, 0.0f);
    auto put = [pm](int index, double v) { pm[index] = static_cast<float>(v); };
    put(PM_PPT_LIMIT, pptW);
    put(PM_PPT_VALUE, pptValue);
    put(PM_PPT_CEILING, ceilingPpt);
    put(PM_TDC_LIMIT, tdcA);
    put(PM_TDC_VALUE, tdcValue);
    put(PM_TDC1_VALUE, m.voltageRails == 2 ? tdcValue * 0.5 : 0);
    put(PM_SOC_TDC_LIMIT, socTdcA);
    put(PM_SOC_TDC_VALUE, socTdcValue);
    put(PM_TDC_CEILING, in.ceilingTdc);
    put(PM_THM_LIMIT_AUX, thermalLimit);
    put(PM_THM_VALUE, temperature);
    put(PM_FIT_VALUE, 0.5 + 0.4 * load);
    put(PM_EDC_LIMIT, edcA);
    put(PM_EDC_VALUE, edcValue);
    put(PM_EDC1_VALUE, m.voltageRails == 2 ? edcValue * 0.5 : 0);
    put(PM_EDC_CEILING, in.ceilingEdc);
    put(PM_SOC_EDC_VALUE, socEdcValue);
    put(PM_SOC_EDC_LIMIT, socEdcA);
    put(PM_CORE_POWER, std::max(0.0, pptValue - socPower));
    put(PM_PEAK_CLOCK, peak);
    put(PM_AVG_CLOCK, in.cores.empty() ? 0 : sum / static_cast<double>(in.cores.size()));
    put(PM_THERMAL_LIMIT, thermalLimit);
    put(PM_GFX_CLOCK, gfxMhz);
    put(PM_GFX_VOLTAGE, in.gfxV);
    put(PM_GFX_BUSY, m.graphics ? 100 * u(5) : 0);
    put(PM_FABRIC_CLOCK, fclk);
    put(PM_MEM_CLOCK, mclk);
    put(PM_CPU_REF_CLOCK, m.boostClockMhz);
    put(PM_CPU_MAX_CLOCK, m.boostClockMhz + in.boostCpu);
    put(PM_GFX_REF_CLOCK, m.graphics ? m.gfxMaxClockMhz : 0);
    put(PM_GFX_MAX_CLOCK, m.graphics ? m.gfxMaxClockMhz + in.boostGpu : 0);
    put(PM_VDDIO_MEM, in.memVdd);
    put(PM_CLDO_VDDP, in.vddp);
    put(PM_CLDO_VDDG, in.vddg0);
    put(PM_CPU_POWER, pptValue);
    put(PM_SOC_POWER, socPower);
    put(PM_SOC_EDC_CEILING, in.ceilingSocEdc);
    put(PM_SOC_TDC_CEILING, in.ceilingSocTdc);
    put(PM_SOC_VOLTAGE, socV);
    put(PM_CORE_VOLTAGE, coreV);
    put(PM_IO_CLOCK, in.ioClock);
    put(PM_U_CLOCK, uclk);
    put(PM_SPEC_PPT, in.specPpt);
    put(PM_SPEC_SOC_TDC, in.specSocTdc);
    put(PM_SPEC_TDC, in.specTdc);
    put(PM_SPEC_SOC_EDC, in.specSocEdc);
    put(PM_SPEC_EDC, in.specEdc);
    put(PM_PACKAGE_TEMP, temperature + 2);

    block.ocModeWord = in.ocModeWord;
    block.perCoreCount = static_cast<int32_t>(m_live.current.size());
    block.effectiveFrequencyMhz = m_live.effective.data();
    block.coreActive = m_live.active.data();
    block.currentFrequencyMhz = m_live.current.data();
    auto array = [](const auto& storage, auto& target) {
        target.begin = storage.data();
        target.end = storage.data() + storage.size();
        target.capacity = storage.data() + storage.capacity();
    };
    array(m_live.vddg, block.vddgPerCcd);
    array(m_live.ccdOptimizer, block.ccdFrequencyOptimizer);
    array(m_live.dfPstates, block.dfPstates);
    block.coreVoltageV = coreV;
    block.coreVoltage1V = coreV1;
    block.vddcrSocV = socV;
    block.coreTemperatureC = temperature;
    block.avgCoreVoltageV = coreV - 0.02 - 0.02 * (1 - load);
    block.avgCoreVoltage1V = m.voltageRails == 2 ? coreV1 - 0.02 : 0;
    block.corePeakSpeedMhz = peak;
    block.vddMiscV = in.vddMisc;
    block.cpuTelemetryVoltage0V = coreV + 0.005 * u(6);
    block.cpuTelemetryVoltage1V = coreV1;
    block.socTelemetryVoltageV = socV + 0.003 * u(7);
}

} // namespace hwplat
