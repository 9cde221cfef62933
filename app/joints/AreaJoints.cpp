/*
 * Ties the setting models together with Qt signal connections, so that a change in one reaches the
 * others that depend on it. joinAreas puts the models into guarded pointers and hands them to one
 * follow function for each source except the cores. Those functions connect lambdas to change
 * signals and also run them directly, so followers start from the present value. The cores get a
 * ParkedCoresWatch object instead, because its answer depends on many switches whose set can
 * itself change.
 */
#include "AreaJoints.h"

#include "AdditionalModel.h"
#include "ApuGfxModel.h"
#include "CCDModel.h"
#include "CCXCoresModel.h"
#include "CoreModel.h"
#include "CpuCurveOptimizerModel.h"
#include "CpuCurveShaperModel.h"
#include "MemoryModel.h"
#include "OcModel.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace {

// The followers as guarded pointers: an area whose handler went (a handler that failed its start-up
// check) simply stops following.
struct Followers {
    QPointer<CoreModel> cores;
    QPointer<AdditionalModel> additional;
    QPointer<CpuCurveOptimizerModel> curveOptimizer;
    QPointer<CpuCurveShaperModel> curveShaper;
    QPointer<MemoryModel> memory;
};

void followOperatingMode(OcModel* modes, const Followers& f)
{
    // The followers are captured by value: the connection outlives this call, and the struct
    // behind the reference is a local of joinAreas.
    auto follow = [f](int mode) {
        // A negative mode is passed to nobody, so the followers keep the last mode they heard.
        if (mode < 0)
            return;
        if (f.cores)
            f.cores->handleOCModeChange(mode);
        if (f.additional)
            f.additional->handleOCModeChange(mode);
        if (f.curveOptimizer)
            f.curveOptimizer->handleOCModeChange(mode);
        if (f.curveShaper)
            f.curveShaper->handleOCModeChange(mode);
    };
    QObject::connect(modes, &OcModel::tuningOcModeValChanged, modes, follow);
    follow(modes->getITuningOcModeVal());
    // A confirmation is an event without a starting value, so nothing is replayed here as it is
    // for the chosen mode.
    QObject::connect(modes, &OcModel::ocModeConfirmed, modes, [f](int mode, bool waitsForRestart) {
        if (f.cores)
            f.cores->handleOCModeConfirmed(mode, waitsForRestart);
    });
}

void followCurveOptimizer(CpuCurveOptimizerModel* optimizer, const Followers& f)
{
    QPointer<CpuCurveOptimizerModel> source(optimizer);
    auto chosen = [source, f] {
        if (!source)
            return;
        const bool on = source->bIsCurveOptimizerTuningModeNotInOFFState();
        if (f.cores)
            f.cores->handleCurveOptimizerModeChange(on);
        if (f.additional)
            f.additional->handleCurveOptimizerModeChange(on);
    };
    // The mode in force has its own getter and signal. Keeping it apart from the chosen mode means
    // that a choice not yet in force leaves this value alone.
    auto inForce = [source, f] {
        if (source && f.additional)
            f.additional->setBMetricsCpuCurveOptimizerMode(
                source->bIsCurveOptimizerDashboardModeNotInOFFState());
    };
    QObject::connect(optimizer, &CpuCurveOptimizerModel::bIsCurveOptimizerTuningModeNotInOFFStateChanged,
        optimizer, chosen);
    QObject::connect(optimizer, &CpuCurveOptimizerModel::bIsCurveOptimizerDashboardModeNotInOFFStateChanged,
        optimizer, inForce);
    chosen();
    inForce();
}

void followLcm(AdditionalModel* additional, const Followers& f)
{
    QPointer<AdditionalModel> source(additional);
    auto follow = [source, f] {
        if (!source)
            return;
        // A value that does not convert to a number reads as 0. The cores and the curve optimizer
        // get the number itself, the memory only whether it is non-zero: 1 reaches it as true, 0
        // as false.
        const int lcm = source->getVarTuningLCM().toInt();
        if (f.cores)
            f.cores->handleLCMChange(lcm);
        if (f.curveOptimizer)
            f.curveOptimizer->handleLCMChange(lcm);
        if (f.memory)
            f.memory->handleVDDGCCDforLCM(lcm != 0);
    };
    QObject::connect(additional, &AdditionalModel::varTuningLCMChanged, additional, follow);
    follow();
}

void followGraphicsMode(ApuGfxModel* graphics, const Followers& f)
{
    QPointer<ApuGfxModel> source(graphics);
    auto follow = [source, f] {
        if (source && f.memory)
            f.memory->setSocRailHeldByGraphics(source->getBApuGfxModeTuning());
    };
    QObject::connect(graphics, &ApuGfxModel::bApuGfxModeTuningChanged, graphics, follow);
    follow();
}

// Whether a core is off in the tuning follows every core's and CCD's switch; the followers hear it when
// the answer changes. Cores off in force change only with a restart: the followers hear that once.
class ParkedCoresWatch : public QObject {
public:
    // The cores model is the parent, so it deletes the watch with itself and m_cores needs no
    // guard.
    ParkedCoresWatch(CoreModel* cores, Followers followers)
        : QObject(cores)
        , m_cores(cores)
        , m_f(std::move(followers))
    {
        const bool parkedNow = cores->isAnyMetricsCoreParked();
        if (m_f.additional)
            m_f.additional->setBMetricsCoreParked(parkedNow);
        if (m_f.curveOptimizer)
            m_f.curveOptimizer->setBMetricsCoreParked(parkedNow);
        // A new list can bring other objects with other switch states, so the connections are
        // renewed first and the answer is then compared again.
        auto rewatch = [this] {
            watchSwitches();
            tell();
        };
        connect(cores, &CoreModel::listCCDModelChanged, this, rewatch);
        connect(cores, &CoreModel::listAllCoresModelChanged, this, rewatch);
        watchSwitches();
        // The first answer goes out without a comparison. Through tell(), a start with no core
        // parked would compare false with the initial false and leave the followers uninformed.
        m_bParked = cores->isAnyTuningCoreParked();
        tellFollowers();
    }

private:
    void watchSwitches()
    {
        // Old connections go first; otherwise an object that stays in the list would call tell()
        // once more per change after each renewal.
        for (const QMetaObject::Connection& connection : std::as_const(m_switches))
            disconnect(connection);
        m_switches.clear();
        for (CCDModel* ccd : m_cores->listCCDModel())
            if (ccd)
                m_switches << connect(ccd, &CCDModel::bCCDTuningEnableChanged, this, [this] { tell(); });
        for (CCXCoresModel* core : m_cores->listAllCoresModel())
            if (core)
                m_switches << connect(
                    core, &CCXCoresModel::bTuningCoreEnabledChanged, this, [this] { tell(); });
    }
    void tell()
    {
        // The answer covers all cores together: switching off a second core leaves it true, and
        // the followers hear nothing until the last one is back on.
        const bool parked = m_cores->isAnyTuningCoreParked();
        if (parked == m_bParked)
            return;
        m_bParked = parked;
        tellFollowers();
    }
    void tellFollowers()
    {
        if (m_f.additional)
            m_f.additional->handleCoresParked(m_bParked);
        if (m_f.curveOptimizer)
            m_f.curveOptimizer->handleCoresParked(m_bParked);
    }

    CoreModel* m_cores;
    Followers m_f;
    QList<QMetaObject::Connection> m_switches;
    bool m_bParked = false;
};

} // namespace

void joinAreas(const AreaModels& models)
{
    const Followers f { models.cores, models.additional, models.curveOptimizer, models.curveShaper,
        models.memory };
    if (models.operatingModes)
        followOperatingMode(models.operatingModes, f);
    // No pointer is kept, since the parent owns the watch. It starts after the operating mode has
    // been passed to the cores, so its first answer includes what they did with it.
    if (models.cores)
        new ParkedCoresWatch(models.cores, f);
    if (models.additional)
        followLcm(models.additional, f);
    if (models.curveOptimizer)
        followCurveOptimizer(models.curveOptimizer, f);
    if (models.graphics)
        followGraphicsMode(models.graphics, f);
}
