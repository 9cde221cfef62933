#pragma once

class AdditionalModel;
class ApuGfxModel;
class CoreModel;
class CpuCurveOptimizerModel;
class CpuCurveShaperModel;
class MemoryModel;
class OcModel;

// The models whose values other areas follow. Any of them may be missing (null): its joints are left out.
struct AreaModels {
    OcModel* operatingModes = nullptr;
    CoreModel* cores = nullptr;
    AdditionalModel* additional = nullptr;
    CpuCurveOptimizerModel* curveOptimizer = nullptr;
    CpuCurveShaperModel* curveShaper = nullptr;
    MemoryModel* memory = nullptr;
    ApuGfxModel* graphics = nullptr;
};

// Makes each area follow the values of the others it depends on, whatever changes them (a page, a profile
// loaded or imported, a discard, the automatic curve optimizer), and brings every follower in step with
// the values of now:
// - the operating mode chosen: the cores, additional controls, curve optimizer and curve shaper; the mode
//   an apply took: the cores, which keep Manual mode's values for the restart with it;
// - the curve optimizer's mode chosen: the cores (no core may stay off) and the additional controls (LCM
//   is locked off); its mode in force: the additional controls' basic-view rule;
// - legacy compatibility mode (LCM) chosen: the cores (the CCDs it switches off), the curve optimizer and
//   the memory's per-CCD VDDG;
// - cores switched off, chosen and in force: the additional controls and the curve optimizer;
// - the graphics' Manual mode chosen: the memory's SOC voltage (the graphics voltage takes the SOC rail).
// A joint lasts as long as both of its models; call it once, after every area has registered.
void joinAreas(const AreaModels& models);
