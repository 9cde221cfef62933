// Live data: each read advances one tick. The cores work either for a stress run on the simulated PC, which
// says which cores it loads (plat::StressLoad), or, idle, on the light background work of a desktop drawn
// from the profile's seed and the tick. From that work follow, tick by tick, the clocks, the power within
// the limits in force (PPT, TDC, EDC and the temperature limit pull the clocks down), the currents, the
// voltages and the temperature. Work and temperature carry over between ticks, so a load shows over a few
// ticks and fades after it. The same seed and the same loads give the same sequence after every start.

#include "Sim.h"

#include "platform/StressLoad.h"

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

// How a tick moves the state towards where the load takes it: a core's work closes half of the gap, the
// temperature, behind its cooler, less than a third.
constexpr double kWorkStep = 0.5;
constexpr double kHeatStep = 0.3;

// The package temperature with no power drawn (the air in the case plus the cooler's offset), and how far
// below the temperature limit the part settles at its stock PPT.
constexpr double kCoolTemperatureC = 36;
constexpr double kStockMarginC = 3;

// Peak current over the sustained one.
constexpr double kEdcPerTdc = 1.25;
constexpr double kSocEdcPerTdc = 1.25;

// Power a core draws for itself while awake and while asleep, at stock voltage.
constexpr double kAwakeLeakW = 0.3;
constexpr double kAsleepLeakW = 0.05;

// Idle, the operating system keeps its background work on the preferred cores, which never sleep through a
// tick, and on the first running CCD; the cores of the other CCDs sleep through most ticks. A core asleep
// for a whole tick works for none of it: its effective clock reads 0 and it shows inactive.
enum class CoreRole { Preferred, Home, Far };
double sleepChance(CoreRole role)
{
    switch (role) {
    case CoreRole::Preferred:
        return 0.0;
    case CoreRole::Home:
        return 0.25;
    case CoreRole::Far:
        break;
    }
    return 0.75;
}

// How hard a run's kind of load works a core (0 arithmetic, 1 memory pattern, 2 both), and what its memory
// traffic adds on the SOC rail.
double loadWork(int mode)
{
    return mode == 1 ? 0.55 : mode == 2 ? 0.85 : 1.0;
}
double loadSocW(int mode)
{
    return mode == 1 ? 8 : mode == 2 ? 6 : 1;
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
    // platform ceiling) are Default, anything within the maker's rated values is Valmor Spec on a part that
    // offers that mode, the rest QBX.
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
    return withinSpec && m_machine.specMode ? OC_MODE_SPEC : OC_MODE_QBX;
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
        double stockMhz; // what it runs at with power to spare
        CoreRole role;
        int rail; // the voltage rail that feeds it
    };
    std::vector<Core> cores; // running cores in slot order; a stress run's core n is cores[n]
    std::vector<VddgPair> vddg;
    std::vector<uint32_t> ccdOptimizer;
    double fclk, mclk, uclk;
    bool gfxOverclocked;
    double gfxMhz, gfxV, ioClock, vddp, vddg0, memVdd, vddMisc;
    uint32_t ocModeWord;
    // The part and its cooler: the power one core draws at full work and its stock clock, and the degrees
    // each watt of the package adds. Sized so that a full load at the stock PPT settles a little below the
    // stock temperature limit.
    double fullCoreW, kelvinPerW;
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

    // Stock boost falls off with a core's place on its CCD and with its CCD; curve offsets leave headroom
    // for boost; manual clocks replace the boost.
    double offsets = 0;
    int homeCcd = -1;
    for (int slot = 0; slot < m.coreSlots(); ++slot) {
        const int ccd = slot / m.coresPerCcd;
        if (!(activeMask(ccd) & (1u << (slot % m.coresPerCcd))))
            continue;
        homeCcd = homeCcd < 0 ? ccd : homeCcd;
        const int16_t offset = curveOffset(slot);
        const double stockMhz = m.boostClockMhz + in->boostCpu - 25.0 * (slot % m.coresPerCcd)
            - 50.0 * std::min(ccd, 3) - 3.0 * offset;
        const CoreRole role = ccd == homeCcd ? CoreRole::Home : CoreRole::Far;
        const int rail = m.voltageRails == 2 && ccd >= (m.ccds + 1) / 2 ? 1 : 0;
        in->cores.push_back({ slot, ccd, offset, manualClock(slot), stockMhz, role, rail });
        offsets += offset;
    }
    in->meanOffset = in->cores.empty() ? 0 : offsets / static_cast<double>(in->cores.size());
    // The operating system's preferred cores, counted among the running ones.
    for (const uint16_t preferred : m.cppcCores) {
        if (preferred < in->cores.size())
            in->cores[preferred].role = CoreRole::Preferred;
    }

    const double stockPpt = m.stock.at("ppt.mw") / 1000;
    const double cores = std::max(presentCoreCount(), 1);
    // A full load on every core asks for more than the stock PPT, as on the real parts: it is the limit
    // that sets the all-core clock.
    in->fullCoreW = std::max(1.3 * std::max(stockPpt - 15, 10.0) / cores, 6.0);
    // A part whose temperature limit lies below the cool package still heats with its power; the limit then
    // holds its power down to nothing.
    in->kelvinPerW = std::max(
        (m.stock.at("chtc.c") - kStockMarginC - kCoolTemperatureC) / std::max(stockPpt, 35.0), 0.05);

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
    const std::size_t running = in.cores.size();

    // The work each running core is asked for: a stress run's on the cores it loads, background work
    // on the others. No run reads as a load of no cores, whose kind is written too: the tick asks for the
    // kind only where some core is loaded, but the optimiser may read it before that test, and an empty
    // optional's kind is bytes that nothing wrote.
    const plat::StressLoad load = plat::readStressLoad(m_stressLoadRoot).value_or(plat::StressLoad {});
    std::vector<double> runWork(running, -1.0); // -1: not loaded
    std::size_t loadedCores = 0;
    for (const int core : load.cores) {
        if (core >= 0 && static_cast<std::size_t>(core) < running && runWork[std::size_t(core)] < 0) {
            runWork[std::size_t(core)] = loadWork(load.mode);
            ++loadedCores;
        }
    }

    const auto slots = static_cast<std::size_t>(m.coreSlots());
    m_liveState.busy.resize(slots, 0.0);
    std::vector<bool> awake(running, false);
    double peakWork = 0;
    for (std::size_t i = 0; i < running; ++i) {
        const auto& core = in.cores[i];
        const uint64_t channel = 100 + 4 * i;
        double target = runWork[i];
        if (target >= 0) {
            awake[i] = true;
        } else {
            awake[i] = u(channel) >= sleepChance(core.role);
            target = core.role == CoreRole::Preferred ? 0.04 + 0.16 * u(channel + 1)
                                                      : 0.01 + 0.07 * u(channel + 1);
            // Now and then a background task keeps a core busy for a while.
            if (u(channel + 2) < 0.04)
                target = 0.3 + 0.4 * u(channel + 3);
            if (!awake[i])
                target = 0;
        }
        double& work = m_liveState.busy[static_cast<std::size_t>(core.slot)];
        work += kWorkStep * (target - work);
        if (awake[i])
            peakWork = std::max(peakWork, work);
    }

    // The rail's voltage follows the busiest core; written and manual voltages replace it.
    double coreV = in.setCoreV.value_or(in.stockCoreV * (0.88 + 0.12 * peakWork) + 0.003 * in.meanOffset);
    if (in.manualCoreV)
        coreV = *in.manualCoreV;
    double coreV1 = 0;
    if (m.voltageRails == 2)
        coreV1 = in.setCoreV1.value_or(coreV - 0.01);
    const double socV = in.socV;
    const double leakScale = (coreV * coreV) / std::max(in.stockCoreV * in.stockCoreV, 0.25);

    // Graphics and the memory traffic of a run sit on the SOC rail, within its own limits.
    const double gfxWork = m.graphics ? 0.05 + 0.2 * u(4) : 0;
    const double runShare
        = running == 0 ? 0 : static_cast<double>(loadedCores) / static_cast<double>(running);
    double socPower = 7 + 2.5 * u(2) + 4 * gfxWork
        + (loadedCores ? loadSocW(load.mode) * (0.4 + 0.6 * runShare) : 0);
    if (in.socTdcA > 0)
        socPower = std::min({ socPower, in.socTdcA * socV, in.socEdcA / kSocEdcPerTdc * socV });

    // The cores' power: what each draws for itself, and its work at a clock that power lets it reach
    // (power grows with the cube of the clock). Manual clocks stay where they were put.
    double leak = 0, scalable = 0, fixed = 0;
    double railWork[2] = { 0, 0 };
    for (std::size_t i = 0; i < running; ++i) {
        const auto& core = in.cores[i];
        const double work = m_liveState.busy[static_cast<std::size_t>(core.slot)];
        leak += (awake[i] ? kAwakeLeakW : kAsleepLeakW) * leakScale;
        if (!awake[i])
            continue;
        const double mhz = core.manualMhz > 0 ? core.manualMhz : core.stockMhz;
        const double ratio = mhz / m.boostClockMhz;
        const double watts = in.fullCoreW * work * ratio * ratio * ratio;
        (core.manualMhz > 0 ? fixed : scalable) += watts;
        railWork[core.rail] += watts;
    }
    const double railTotal = railWork[0] + railWork[1];
    const double busiestRail
        = m.voltageRails == 2 && railTotal > 0 ? std::max(railWork[0], railWork[1]) / railTotal : 1.0;
    const double allowed = std::max(0.0,
        std::min(
            { in.pptW - socPower, in.tdcA * coreV / busiestRail, in.edcA / kEdcPerTdc * coreV / busiestRail,
                (in.thermalLimit - 1 - kCoolTemperatureC) / in.kelvinPerW - socPower }));
    // The clock scale the limits leave, no lower than a fifth of the base clock.
    const double lowestScale = std::min(1.0, 0.2 * m.baseClockMhz / m.boostClockMhz);
    double scale = 1;
    if (leak + fixed + scalable > allowed && scalable > 0)
        scale = std::cbrt(std::max(allowed - leak - fixed, 0.0) / scalable);
    scale = std::clamp(scale, lowestScale, 1.0);
    const double corePower = std::min(leak + fixed + scalable * scale * scale * scale, allowed);
    const double package = corePower + socPower;

    // Temperature: where this power settles the package, reached over a few ticks.
    const double settled = kCoolTemperatureC + in.kelvinPerW * package + 2 * (u(3) - 0.5);
    double& heat
        = m_liveState.temperature ? *m_liveState.temperature : m_liveState.temperature.emplace(settled);
    heat += kHeatStep * (settled - heat);
    const double temperature = std::min(heat, in.thermalLimit);

    // Currents: the rails share the cores' current by the work on them.
    const double coreCurrent = corePower / std::max(coreV, 0.5);
    const double railShare0 = m.voltageRails == 2 && railTotal > 0 ? railWork[0] / railTotal : 1.0;
    const double peakFactor = 1.15 + 0.1 * u(8);
    const double tdcValue = std::min(in.tdcA, coreCurrent * railShare0);
    const double tdc1Value = m.voltageRails == 2 ? std::min(in.tdcA, coreCurrent * (1 - railShare0)) : 0;
    const double edcValue = std::min(in.edcA, coreCurrent * railShare0 * peakFactor);
    const double edc1Value
        = m.voltageRails == 2 ? std::min(in.edcA, coreCurrent * (1 - railShare0) * peakFactor) : 0;
    const double socCurrent = socPower / std::max(socV, 0.5);
    const double socTdcValue = std::min(in.socTdcA, socCurrent);
    const double socEdcValue = std::min(in.socEdcA, socCurrent * kSocEdcPerTdc);

    // Per core, laid out by slot: a sleeping core reads 0; an awake one runs at its clock for the share of
    // the tick it works.
    m_live.effective.assign(slots, 0.0);
    m_live.active.assign(slots, 0);
    m_live.current.assign(slots, 0.0);
    double peak = 0, sum = 0, workSum = 0;
    for (std::size_t i = 0; i < running; ++i) {
        const auto& core = in.cores[i];
        const uint64_t channel = 100 + 4 * running + 2 * i;
        double mhz = std::max(core.stockMhz * scale, m.baseClockMhz * 0.2) + 30 * (u(channel) - 0.5);
        if (core.manualMhz > 0)
            mhz = core.manualMhz;
        const auto slot = static_cast<std::size_t>(core.slot);
        const double work = m_liveState.busy[slot];
        m_live.current[slot] = mhz;
        if (awake[i]) {
            m_live.effective[slot] = mhz * std::clamp(work * (0.97 + 0.06 * u(channel + 1)), 0.002, 1.0);
            m_live.active[slot] = 1;
            peak = std::max(peak, mhz);
        }
        sum += mhz;
        workSum += work;
    }
    const double meanWork = running == 0 ? 0 : workSum / static_cast<double>(running);

    m_live.vddg = in.vddg;
    m_live.ccdOptimizer = in.ccdOptimizer;

    const double fclk = in.fclk, mclk = in.mclk, uclk = in.uclk;

    m_live.dfPstates = m.dfPstates;
    if (!m_live.dfPstates.empty()) {
        // P0 runs the clocks in force; it holds the fabric the more of the time, the more the cores and a
        // memory test work, and the lower P-states share the rest.
        m_live.dfPstates[0].fabricClockMhz = static_cast<float>(fclk);
        m_live.dfPstates[0].uClockMhz = static_cast<float>(uclk);
        m_live.dfPstates[0].memClockMhz = static_cast<float>(mclk);
        const double memoryWork
            = std::min(1.0, meanWork + (loadedCores && load.mode != 0 ? 0.4 : 0.0));
        double left = 100;
        uint64_t channel = 60;
        for (std::size_t i = 0; i < m_live.dfPstates.size(); ++i) {
            const bool last = i + 1 == m_live.dfPstates.size();
            const double share
                = last ? left : std::round(left * (i == 0 ? 0.3 + 0.65 * memoryWork : u(channel++)));
            m_live.dfPstates[i].residencyPercent = static_cast<float>(share);
            left -= share;
        }
    }

    double gfxMhz = 0;
    if (m.graphics) {
        gfxMhz = in.gfxOverclocked ? in.gfxMhz : m.gfxBaseClockMhz * (0.3 + 0.7 * gfxWork);
    }

    float* pm = block.powerMonitor.values;
    std::fill(pm, pm + PM_COUNT, 0.0f);
    auto put = [pm](int index, double v) { pm[index] = static_cast<float>(v); };
    put(PM_PPT_LIMIT, in.pptW);
    put(PM_PPT_VALUE, package);
    put(PM_PPT_CEILING, in.ceilingPpt);
    put(PM_TDC_LIMIT, in.tdcA);
    put(PM_TDC_VALUE, tdcValue);
    put(PM_TDC1_VALUE, tdc1Value);
    put(PM_SOC_TDC_LIMIT, in.socTdcA);
    put(PM_SOC_TDC_VALUE, socTdcValue);
    put(PM_TDC_CEILING, in.ceilingTdc);
    put(PM_THM_LIMIT_AUX, in.thermalLimit);
    put(PM_THM_VALUE, temperature);
    put(PM_FIT_VALUE, 0.3 + 0.6 * package / std::max(in.pptW, 1.0));
    put(PM_EDC_LIMIT, in.edcA);
    put(PM_EDC_VALUE, edcValue);
    put(PM_EDC1_VALUE, edc1Value);
    put(PM_EDC_CEILING, in.ceilingEdc);
    put(PM_SOC_EDC_VALUE, socEdcValue);
    put(PM_SOC_EDC_LIMIT, in.socEdcA);
    put(PM_CORE_POWER, std::max(0.0, corePower - leak));
    put(PM_PEAK_CLOCK, peak);
    put(PM_AVG_CLOCK, running == 0 ? 0 : sum / static_cast<double>(running));
    put(PM_THERMAL_LIMIT, in.thermalLimit);
    put(PM_GFX_CLOCK, gfxMhz);
    put(PM_GFX_VOLTAGE, in.gfxV);
    put(PM_GFX_BUSY, 100 * gfxWork);
    put(PM_FABRIC_CLOCK, fclk);
    put(PM_MEM_CLOCK, mclk);
    put(PM_CPU_REF_CLOCK, m.boostClockMhz);
    put(PM_CPU_MAX_CLOCK, m.boostClockMhz + in.boostCpu);
    put(PM_GFX_REF_CLOCK, m.graphics ? m.gfxMaxClockMhz : 0);
    put(PM_GFX_MAX_CLOCK, m.graphics ? m.gfxMaxClockMhz + in.boostGpu : 0);
    put(PM_VDDIO_MEM, in.memVdd);
    put(PM_CLDO_VDDP, in.vddp);
    put(PM_CLDO_VDDG, in.vddg0);
    put(PM_CPU_POWER, corePower);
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
    put(PM_PACKAGE_TEMP, std::min(temperature + 2, in.thermalLimit));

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
    block.avgCoreVoltageV = coreV - 0.02 - 0.02 * (1 - peakWork);
    block.avgCoreVoltage1V = m.voltageRails == 2 ? coreV1 - 0.02 : 0;
    block.corePeakSpeedMhz = peak;
    block.vddMiscV = in.vddMisc;
    block.cpuTelemetryVoltage0V = coreV + 0.005 * u(6);
    block.cpuTelemetryVoltage1V = coreV1;
    block.socTelemetryVoltageV = socV + 0.003 * u(7);
}

} // namespace hwplat
