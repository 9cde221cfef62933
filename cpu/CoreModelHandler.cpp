/*
 * Starts the cores and core-voltage panels and keeps their view state. qmlregister is the entry
 * point: it reads the core masks, builds the CCD, CCX and core objects from them, then adds
 * ranking, voltage limits, the stored page state and the voltages in force, in that order, because
 * each step uses what the earlier ones left in m_model. After that the code answers calls from the
 * pages and from the models. Those calls work on the same m_model and mostly return early while it
 * is null. View choices go to the preferences, and unparking goes through the accessor to the
 * hardware.
 */
#include "CoreModelHandler.h"

#include "CoreComponentIds.h"

#include "CorvidHandler.h"
#include "LabelTable.h"
#include "PreferencesIOHandler.h"
#include "SystemUtils.h"

#include <QQmlApplicationEngine>
#include <QQmlEngine>

#include <cmath>

namespace {
// The position carries meaning: 0 is the whole processor, 1 is rail 0 and 2 is rail 1.
// initVoltageControls picks the model's setters by comparing against these positions, so
// reordering the array would swap the rails.
constexpr int kTargetVoltageIds[]
    = { coreid::kTargetVoltage, coreid::kTargetVoltage0, coreid::kTargetVoltage1 };

// Both pages store the same five keys, so the section is what keeps the Dashboard's choices apart
// from the workspace's.
const QString kDashboardSection = QStringLiteral("1001");
const QString kWorkspaceSection = QStringLiteral("1002");
const QString kCoresExpandedKey = QString::number(coreid::kCoresExpanded);
const QString kViewSelectionKey = QString::number(coreid::kViewSelection);
const QString kRankingModeKey = QString::number(coreid::kRankingMode);
const QString kScrollableKey = QString::number(coreid::kScrollable);
const QString kVoltageExpandedKey = QString::number(coreid::kVoltageExpanded);

} // namespace

// Multiplies the step by ten until it is whole and counts the rounds. A step of 0.00625 goes
// through 0.0625, 0.625, 6.25 and 62.5 to 625, which gives 5 decimals.
int CoreModelHandler::voltageDecimals(double step)
{
    if (!std::isfinite(step))
        return 0;
    int decimals = 0;
    // The tolerance is relative to the step because repeated multiplication in binary floating
    // point can miss the whole number by a tiny amount. A step of 0 compares 0 > 0, so the loop
    // does not start and the result is 0.
    while (decimals < 9 && std::abs(step - std::round(step)) > 1e-12 * std::abs(step)) {
        step *= 10;
        ++decimals;
    }
    return decimals;
}

CoreModelHandler* CoreModelHandler::getInstance()
{
    // Built once, on the first call. The static is a plain pointer, so program exit does not run
    // the handler's destructor by itself. The handler keeps its own copy of the accessor.
    static auto* handler = new CoreModelHandler(*SDKAccessor::getInstance(),
        PreferencesIOHandler::getInstance(), CorvidHandler::getInstance(), StateFileContext::fromSystem());
    return handler;
}

CoreModelHandler::CoreModelHandler(const SDKAccessor& accessor, PreferencesIOHandler* preferences,
    CorvidHandler* telemetry, const StateFileContext& context)
    : QObject(nullptr)
    , m_accessor(accessor)
    , m_preferences(preferences)
    , m_telemetry(telemetry)
    , m_context(context)
{
}

CoreModelHandler::~CoreModelHandler()
{
    // Runs before the QObject base deletes its children, so the model goes first and the CCD, CCX
    // and core objects parented to the handler go after it. The pointer is still null if
    // qmlregister was never called, and deleting null does nothing.
    delete m_model;
}

// ---------------------------------------------------------------------------------------------------------
// Registration and the core tree

int CoreModelHandler::qmlregister(QQmlApplicationEngine* /*engine*/)
{
    // The classification sets the family constants; it is cached, so asking costs nothing after start-up.
    SystemUtils::getProcessorType();
    // A family constant that is not set falls back to 8 cores per CCD, and to one CCX spanning the
    // whole CCD. Both values are divisors in buildCoreTree's boundary tests, so they must never be
    // 0.
    m_iCoresPerCcd = iCoresPerCcd > 0 ? iCoresPerCcd : 8;
    m_iCoresPerCcx = iCoresPerCcx > 0 ? iCoresPerCcx : m_iCoresPerCcd;
    m_iMinActiveCoresPerCcx = iMinActiveCoresPerCcx;

    m_model = new CoreModel(this);
    qmlRegisterType<CCDModel>("IXUCPUModel", 1, 0, "CCDModel");
    qmlRegisterType<CCXModel>("IXUCPUModel", 1, 0, "CCXModel");
    qmlRegisterType<CCXCoresModel>("IXUCPUModel", 1, 0, "CCXCoresModel");
    qmlRegisterAnonymousType<SwitchListModel>("IXUCPUModel", 1);
    CoreModel* model = m_model;
    qmlRegisterSingletonType<CoreModel>("IXUCPUModel", 1, 0, "CoreModel", [model](QQmlEngine*, QJSEngine*) {
        // The handler owns the model; the engine must not delete it.
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
        return model;
    });

    readCoreMasks();
    // The two lists are compared slot by slot, so they must have the same length. A mismatch is
    // reported as -1 in the status, yet the registration still runs to its end.
    m_iStatus = m_fusedCores.size() != m_currentCores.size() ? -1 : 0;
    buildCoreTree();
    initCoreRanking();
    initVoltageControls();
    // Connected after the ranking is set up and before the page state is loaded, so a stored
    // ranking mode that raises this signal reaches a handler that is ready for it.
    connect(m_model, &CoreModel::notifyCoreRankingChanged, this, &CoreModelHandler::handleCoreRankingChanged);
    loadPageState();
    // The target voltages start at the readings in force, so the page never offers 0 V as a target.
    readVoltages();
    copyVoltagesInForce();
    // False because the running cores' speeds have not been read yet; the first refresh supplies
    // them.
    confirmWhatTheStartHolds(false);
    return m_iStatus;
}

// Fills in what is still unread: a count of 0 or an empty list. A second call therefore keeps the
// values of the first.
void CoreModelHandler::readCoreMasks()
{
    // A failed read or a count below 1 is taken as a single CCD, so the loops below and the
    // visibility lists have at least one entry.
    if (m_iCcdCount == 0 && m_accessor.getCCDCount(m_iCcdCount) != 0)
        m_iCcdCount = 1;
    if (m_iCcdCount <= 0)
        m_iCcdCount = 1;
    if (m_iCoreCount == 0)
        m_accessor.getCoreCount(m_iCoreCount);
    const auto fill = [this](QList<bool>& flags, bool fused) {
        if (!flags.isEmpty())
            return;
        for (int ccd = 0; ccd < m_iCcdCount; ++ccd) {
            int mask = 0;
            if (fused)
                m_accessor.getFusedCoreOrientation(mask, ccd);
            else
                m_accessor.getCurrentCoreOrientation(mask, ccd);
            // Appends one flag per slot, lowest bit first, which makes the list index the physical
            // core index. With 8 cores per CCD, a mask of 0x05 for CCD 1 sets flags 8 and 10. The
            // cast to unsigned keeps the shift well defined when the top bit is set.
            for (int core = 0; core < m_iCoresPerCcd; ++core)
                flags.append((static_cast<unsigned>(mask) >> core) & 1u);
        }
    };
    fill(m_fusedCores, true);
    fill(m_currentCores, false);
}

// A control that cannot be tuned gets one flag and a tunable one gets two. Without the telemetry
// handler nothing is recorded.
void CoreModelHandler::reportTunable(int id, bool tunable)
{
    if (!m_telemetry)
        return;
    if (!tunable) {
        m_telemetry->updateCompFlag(id, 1);
        return;
    }
    m_telemetry->updateCompFlag(id, 2);
    m_telemetry->updateCompFlag(id, 4);
}

// Walks the core slots once in physical order, collecting cores into an open CCX and CCXs into an
// open CCD, and closes each at its boundary. The reads before the walk supply what it needs: the
// stock speed, Manual mode, the CCDs kept on by legacy compatibility mode and the core types.
// Needs m_model and the lists from readCoreMasks.
void CoreModelHandler::buildCoreTree()
{
    CoreModel& model = *m_model;
    // The CCD, CCX and core objects outlive the model (the pages hold them) and go with the handler.
    const auto owned = [this](auto* object) {
        object->setParent(this);
        return object;
    };
    model.setCoresGroupConfigID(coreid::kCoresGroup);
    model.setAllCoresSpeedConfigID(coreid::kAllCoresSpeed);
    model.setICCDParkingTuningConfigID(coreid::kCcdParking);
    model.setIActiveCCDModeConfigID(coreid::kActiveCcdMode);
    model.setIActiveCCDModeCombiConfigID(coreid::kActiveCcdCombination);
    model.setICoresSpeedTuningConfigID(coreid::kCoreSpeed);
    model.setICoresParkingTuningConfigID(coreid::kCoreParking);

    ComponentDetails details {};
    int scale = 1;
    if (m_accessor.getComponentDetails(coreid::kCoreSpeed, details, scale) == 0) {
        model.setIMinCoreSpeed(details.minimum);
        model.setIMaxCoreSpeed(details.maximum);
        model.setICoreSpeedStepSize(details.step);
        reportTunable(coreid::kCoreSpeed, details.isTunable != 0);
        // Core parking has no read of its own here; it is reported with the tunable flag of the
        // core speed.
        reportTunable(coreid::kCoreParking, details.isTunable != 0);
    }
    // A processor offers CCD parking or the Active CCD Mode, never both.
    details = {};
    scale = 1;
    // The success of the read decides, not the tunable flag. A processor that describes CCD
    // parking but does not allow tuning it still does not get the Active CCD Mode list. The
    // details are cleared before each read so nothing carries over from the previous component.
    if (m_accessor.getComponentDetails(coreid::kCcdParking, details, scale) == 0) {
        model.setBCCDParkingSupported(details.isTunable != 0);
        reportTunable(coreid::kCcdParking, details.isTunable != 0);
    } else {
        details = {};
        scale = 1;
        if (m_accessor.getComponentDetails(coreid::kActiveCcdMode, details, scale) == 0)
            buildActiveCcdModeList(details);
    }

    m_ccdMetricsVisibility = QVariantList(m_iCcdCount, true);
    m_ccdWorkspaceVisibility = QVariantList(m_iCcdCount, true);

    int fid = 0;
    int stockMhz = 0;
    // The second read needs the FID from the first. If either fails, the stock speed keeps its
    // earlier value, 0 at start-up.
    if (m_accessor.getStockFID(fid) == 0 && m_accessor.getFrequencyByFID(fid, stockMhz, 0) == 0)
        m_iStockCoreMhz = stockMhz;
    bool manual = false;
    m_accessor.getValueByIDBool(coreid::kManualMode, manual);
    m_accessor.getValueByID(coreid::kLegacyCompatibilityMode, m_iLcmValue);
    model.updateLCMMetrics(m_iLcmValue);
    const QList<int> lcmCcds = ccdsKeptOnByLcm(m_iLcmValue);

    const auto ccdHasActiveCores = [this](int ccd) {
        int mask = 0;
        m_accessor.getCurrentCoreOrientation(mask, ccd);
        return mask != 0;
    };
    // Holds for the CCD being walked, so it is read here for CCD 0 and again each time a CCD is
    // closed.
    bool ccdActive = ccdHasActiveCores(0);
    QList<QList<int>> coreTypes;
    const bool typesRead = m_accessor.getCoreTypeLists(coreTypes) == 0;
    bool type19 = false;
    m_accessor.getProcessorType19Flag(type19);

    // Three numberings run side by side: i counts slots, displayed counts present cores and
    // logical counts running ones. If slot 2 is absent and the core in slot 3 is off, the core in
    // slot 4 is physical 4, displayed 3 and logical 2.
    int ccd = 0, ccx = 0, displayed = 0, logical = 0;
    int ccxCount = 0, ccdCount = 0, ccxMax = 0, ccdMax = 0, allMax = 0, ccxsInCcd = 0;
    bool ccxSeen = false, ccdSeen = false, firstClassicMarked = false;
    CCXModel* openCcx = nullptr;
    CCDModel* openCcd = nullptr;
    QList<int> enabledCcds;
    QList<CCDModel*> ccds;
    QList<CCXCoresModel*> allCores;

    // Moves the open CCX into its CCD, creating the CCD if this is its first CCX. Call it only
    // while a CCX is open. It leaves the CCX counters and number alone; the caller resets them.
    const auto closeCcx = [&] {
        openCcx->setICCDNumber(ccd);
        openCcx->setICCXNumber(ccx);
        openCcx->setBCCXVisible(true);
        openCcx->setIActiveCores(ccxCount);
        openCcx->setBMirrorCCX(false);
        openCcx->setIAllCoreSpeedTuning(ccxMax);
        if (!openCcd)
            openCcd = owned(new CCDModel());
        openCcd->appendCcx(openCcx);
        ++ccxsInCcd;
        openCcx = nullptr;
    };

    for (int i = 0; i < m_fusedCores.size(); ++i) {
        const bool inLcm = lcmCcds.contains(ccd);
        auto* core = owned(new CCXCoresModel(this));
        core->setICCDNumber(ccd);
        core->setICCXNumber(ccx);
        core->setIPhyCoreNumber(i);
        if (m_fusedCores.at(i)) {
            const bool current = m_currentCores.value(i);
            core->setBMetricsCoreVisible(true);
            core->setBTuningCoreVisible(true);
            core->setBPhyAvailable(true);
            core->setBMetricsCoreEnabled(current);
            if (typesRead) {
                // The type lists hold one entry per core of the CCD, so the core's place in its CCD picks it.
                const QList<int> types = coreTypes.value(ccd);
                const int type = types.value(i - ccd * m_iCoresPerCcd, -1);
                core->setCoreType(type);
                // On a processor with the type 19 flag, the first present core of type 0 gets the
                // parking restriction. firstClassicMarked limits that to one core in the whole
                // tree, not one per CCD.
                if (type19 && !firstClassicMarked && type == 0) {
                    core->setBRestrictFirstCoreParking(true);
                    firstClassicMarked = true;
                }
            }
            // A core is shown as switched off in the tuning only when it is off by itself, inside
            // a running CCD that legacy compatibility mode keeps on. Where the whole CCD is off,
            // or the mode leaves it out, its cores stay enabled in the tuning.
            core->setBTuningCoreEnabled(current || !ccdActive || !inLcm);
            core->setIDispCoreNumber(displayed);
            if (current)
                core->setILogicalCoreNumber(logical);
            int speed = m_iStockCoreMhz;
            // The measured speed is used only for a core that runs under Manual mode in a CCD that
            // is kept on; other present cores show the stock speed. The reading is rounded to
            // whole MHz, so 4649.6 becomes 4650.
            if (manual && current && inLcm) {
                double mhz = 0.0;
                m_accessor.getCurrentFrequency(mhz, i);
                speed = static_cast<int>(std::lround(mhz));
            }
            core->setIMetricsSpeed(speed);
            core->setITuningSpeed(speed);
            ccxMax = std::max(ccxMax, speed);
            ccdMax = std::max(ccdMax, speed);
            allMax = std::max(allMax, speed);
            // Same cases as the tuning switch above. With 8 present cores and a current mask of
            // 0x3F, the CCD counts 6 active cores and 2 parked ones. With a current mask of 0x00
            // it counts 8 active and none parked.
            if (current) {
                ++logical;
                ++ccxCount;
                ++ccdCount;
            } else if (ccdActive && inLcm) {
                ++m_iParkedCores;
            } else {
                ++ccxCount;
                ++ccdCount;
            }
            ++displayed;
            ccxSeen = ccdSeen = true;
        }
        if (!openCcx)
            openCcx = owned(new CCXModel());
        // An absent core is appended too, with its numbers but none of the flags and speeds set
        // above. The list of all cores thus has one entry per slot and can be indexed by physical
        // core.
        openCcx->appendCore(core);
        allCores.append(core);

        // Tested before the CCX boundary because the last slot of a CCD ends both. With 8 cores
        // per CCD and 4 per CCX, slot 3 closes the first CCX below, while slot 7 comes here and
        // closes the second CCX together with the CCD.
        if (ccdSeen && (i + 1) % m_iCoresPerCcd == 0) {
            if (!openCcd)
                openCcd = owned(new CCDModel());
            if (ccxSeen)
                closeCcx();
            // A CCD without running cores still counts as enabled when legacy compatibility mode
            // is what leaves it out; it is disabled only when it is off although the mode keeps it
            // on.
            const bool enabled = ccdActive || !inLcm;
            openCcd->setICCDNumber(ccd);
            openCcd->setBCCDMetricsEnable(enabled);
            openCcd->setBCCDTuningEnable(enabled);
            openCcd->setBCCDMetricsVisible(m_ccdMetricsVisibility.value(ccd, true).toBool());
            openCcd->setBCCDWorkSpaceVisible(m_ccdWorkspaceVisibility.value(ccd, true).toBool());
            openCcd->setBMirrorCCD(false);
            openCcd->setIAllCoreSpeedTuning(ccdMax);
            openCcd->setIActiveCores(ccdCount);
            openCcd->setHardwareCoreCount(ccdCount);
            openCcd->setIActiveCCX(ccxsInCcd);
            openCcd->setBMetricsLCMDisabled(!inLcm);
            ccds.append(openCcd);
            if (enabled)
                enabledCcds.append(ccd);
            ++ccd;
            // The last CCD has no successor, so no mask is asked for beyond the count.
            if (ccd < m_iCcdCount)
                ccdActive = ccdHasActiveCores(ccd);
            // CCX numbers and the per-CCD totals restart with each CCD. The displayed and logical
            // numbers and allMax carry on across the processor.
            ccx = ccxCount = ccdCount = ccxMax = ccdMax = ccxsInCcd = 0;
            ccxSeen = ccdSeen = false;
            openCcd = nullptr;
        } else if (ccxSeen && (i + 1) % m_iCoresPerCcx == 0) {
            closeCcx();
            ++ccx;
            ccxCount = ccxMax = 0;
            ccxSeen = false;
        }
    }

    model.setListCCDModel(ccds);
    model.setListAllCoresModel(allCores);
    model.setIAllCoreSpeedTuning(allMax);
    model.updateIActiveCCDCount();
    model.setIMetricsCCDCount(static_cast<int>(enabledCcds.size()));
    // Comes after the walk because it takes the list of enabled CCDs collected there.
    if (model.bActiveCCDModeSupported())
        selectHardwareActiveCcdState(enabledCcds);

    CpuBiosLimits limits {};
    if (m_accessor.getCPUBIOSLimits(limits) == 0) {
        // Only the low byte of the lock value counts, and 0 there means overclocking is open, so
        // 0x0100 still passes. isHardwareSupported answers from this flag. The voltage limit
        // arrives in millivolts: 1350 becomes 1.35 V.
        model.setBBiosOverclockable((limits.ocLock & 0xFFu) == 0);
        model.setIBIOSCoreSpeedLimit(limits.coreSpeedLimitMhz);
        model.setDBIOSVoltageLimit(limits.voltageLimitMv / 1000.0);
    }
}

// Must run after buildCoreTree, which sets the firmware voltage limit used at the end. A target
// voltage the hardware does not describe is skipped and leaves its switches as they are.
void CoreModelHandler::initVoltageControls()
{
    CoreModel& model = *m_model;
    model.setVoltageGroupConfigID(coreid::kVoltageGroup);
    model.setITargetVoltageTuningConfigID(kTargetVoltageIds[0]);
    model.setITargetVoltage0TuningConfigID(kTargetVoltageIds[1]);
    model.setITargetVoltage1TuningConfigID(kTargetVoltageIds[2]);
    double stepVolts = 0.0;
    bool described = false;
    for (int id : kTargetVoltageIds) {
        ComponentDetails details {};
        int scale = 1;
        if (m_accessor.getComponentDetails(id, details, scale) != 0)
            continue;
        const bool tunable = details.isTunable != 0;
        const bool shown = details.isSupported != 0;
        // The raw numbers are integers scaled by this divisor: a step of 5 at scale 1000 is 0.005
        // V. A scale of 0 is taken as 1 to avoid dividing by zero.
        const double divisor = scale != 0 ? scale : 1;
        // The model holds one range for all three targets, so the last target described sets the
        // minimum, maximum, step and precision.
        model.setDMinVoltage(details.minimum / divisor);
        model.setDMaxVoltage(details.maximum / divisor);
        model.setDStepVoltage(details.step / divisor);
        stepVolts = details.step / divisor;
        described = true;
        if (id == kTargetVoltageIds[0]) {
            model.setBTuningTargetVoltageSupported(tunable);
            model.setBPCVVisible(shown);
            model.setBACVVisible(shown);
        } else if (id == kTargetVoltageIds[1]) {
            model.setBTuningTargetVoltage0Supported(tunable);
            model.setBPCV0Visible(shown);
            model.setBACV0Visible(shown);
        } else {
            model.setBTuningTargetVoltage1Supported(tunable);
            model.setBPCV1Visible(shown);
            model.setBACV1Visible(shown);
        }
        reportTunable(id, tunable);
    }
    if (described)
        model.setIVoltagePrecision(voltageDecimals(stepVolts));
    model.setPCVConfigIDs(coreid::kPeakVoltage, coreid::kPeakVoltage0, coreid::kPeakVoltage1);
    model.setACVConfigIDs(coreid::kAverageVoltage, coreid::kAverageVoltage0, coreid::kAverageVoltage1);

    double ln2Volts = 0.0;
    bool ln2On = false;
    // Starts from the firmware limit and lowers it only when LN2 mode is known to be off and its
    // value is smaller. With 1.7 V from the firmware and 1.5 V for LN2, the limit is 1.5 V with
    // the mode off and 1.7 V with it on. If either read fails, the firmware limit stands.
    model.setDMaxVoltageLimit(model.dBIOSVoltageLimit());
    if (m_accessor.getLN2ModeLimit(kTargetVoltageIds[0], ln2Volts) == 0) {
        model.setDVoltageLN2Value(ln2Volts);
        if (m_accessor.getLN2Mode(ln2On) == 0) {
            model.setBLN2ModeEnabled(ln2On);
            if (!ln2On && model.dBIOSVoltageLimit() > ln2Volts)
                model.setDMaxVoltageLimit(ln2Volts);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Page view state

void CoreModelHandler::readPageSection(const QString& section, bool dashboard)
{
    if (!m_preferences)
        return;
    CoreModel& model = *m_model;
    const auto value = [&](const QString& key) { return m_preferences->getValue(section, key); };
    const QVariant cores = value(kCoresExpandedKey);
    const QVariant voltage = value(kVoltageExpandedKey);
    const QVariant ranking = value(kRankingModeKey);
    const QVariant view = value(kViewSelectionKey);
    const QVariant scrollable = value(kScrollableKey);
    // In the ranking mode, true selects the OS ranking. Without OC ranks that is the one choice
    // left, so it overrides a stored false.
    const bool ocRanking = model.bOCPerformanceAvailable();
    if (dashboard) {
        // A panel with no stored value starts expanded.
        model.setBIsCoresControlMetricsExpanded(cores.isNull() || cores.toBool());
        model.setBIsVoltageControlMetricsExpanded(voltage.isNull() || voltage.toBool());
        // A Dashboard without a stored ranking keeps the mode it has, whereas the workspace below
        // falls back to false, the OC ranking, when OC ranks exist.
        if (!ranking.isNull())
            model.setBCoreRankingModeDashboard(ocRanking ? ranking.toBool() : true);
        model.setICoresViewSelectionDashboard(view.isNull() ? 0 : view.toInt());
        if (!scrollable.isNull())
            model.setBCCDScrollableCoresViewDashboard(scrollable.toBool());
    } else {
        model.setBIsCoresControlTuningExpanded(cores.isNull() || cores.toBool());
        model.setBIsVoltageControlTuningExpanded(voltage.isNull() || voltage.toBool());
        model.setBCoreRankingModeWorkspace(ocRanking ? (!ranking.isNull() && ranking.toBool()) : true);
        model.setICoresViewSelectionWorkspace(view.isNull() ? 0 : view.toInt());
        if (!scrollable.isNull())
            model.setBCCDScrollableCoresViewWorkspace(scrollable.toBool());
    }
}

void CoreModelHandler::loadPageState()
{
    // dashboardChoiceChanged checks this flag. It has to be cleared again at the end, or no later
    // Dashboard choice would be stored.
    m_bLoadingPageState = true;
    readPageSection(kDashboardSection, true);
    readPageSection(kWorkspaceSection, false);
    m_bLoadingPageState = false;
}

// Workspace choices are stored here, on request, while Dashboard choices are stored one by one as
// they change. That gap is what lets restoreSavedState bring back the workspace view as last
// saved.
void CoreModelHandler::saveAppliedState()
{
    if (!m_preferences || !m_model)
        return;
    const CoreModel& model = *m_model;
    m_preferences->setValue(kWorkspaceSection, kCoresExpandedKey, model.bIsCoresControlTuningExpanded());
    m_preferences->setValue(kWorkspaceSection, kVoltageExpandedKey, model.bIsVoltageControlTuningExpanded());
    m_preferences->setValue(kWorkspaceSection, kRankingModeKey, model.bCoreRankingModeWorkspace());
    m_preferences->setValue(kWorkspaceSection, kViewSelectionKey, model.iCoresViewSelectionWorkspace());
    m_preferences->setValue(kWorkspaceSection, kScrollableKey, model.bCCDScrollableCoresViewWorkspace());
}

void CoreModelHandler::restoreSavedState()
{
    if (m_model)
        readPageSection(kWorkspaceSection, false);
}

void CoreModelHandler::dashboardChoiceChanged(const QString& key, const QVariant& value)
{
    if (m_preferences && !m_bLoadingPageState)
        m_preferences->setValue(kDashboardSection, key, value);
}

// Kind 0 resets the Dashboard, 1 the workspace and 2 the profile page; other kinds do nothing. The
// hardware type matters for kind 2 alone. There, source 1 copies the Dashboard's current view,
// source 2 the workspace's, and another source gives fixed defaults.
void CoreModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    if (!m_model)
        return;
    CoreModel& model = *m_model;
    const bool osRanking = !model.bOCPerformanceAvailable();
    switch (c_iKind) {
    case 0:
        model.setBIsCoresControlMetricsExpanded(true);
        model.setBIsVoltageControlMetricsExpanded(true);
        model.setBCoreRankingModeDashboard(osRanking);
        model.setICoresViewSelectionDashboard(0);
        model.setBCCDScrollableCoresViewDashboard(true);
        break;
    case 1:
        model.setBIsCoresControlTuningExpanded(true);
        model.setBIsVoltageControlTuningExpanded(true);
        model.setBCoreRankingModeWorkspace(osRanking);
        model.setICoresViewSelectionWorkspace(0);
        model.setBCCDScrollableCoresViewWorkspace(true);
        break;
    case 2:
        if (c_iHardwareType != 1 && c_iHardwareType != 2)
            return;
        if (c_iSource == 1) {
            model.setBIsCoresControlProfileExpanded(model.bIsCoresControlMetricsExpanded());
            model.setBIsVoltageControlProfileExpanded(model.bIsVoltageControlMetricsExpanded());
            model.setBCoreRankingModeProfile(model.bCoreRankingModeDashboard());
            model.setICoresViewSelectionProfile(model.iCoresViewSelectionDashboard());
            model.setBCCDScrollableCoresViewProfile(model.bCCDScrollableCoresViewDashboard());
        } else if (c_iSource == 2) {
            model.setBIsCoresControlProfileExpanded(model.bIsCoresControlTuningExpanded());
            model.setBIsVoltageControlProfileExpanded(model.bIsVoltageControlTuningExpanded());
            model.setBCoreRankingModeProfile(model.bCoreRankingModeWorkspace());
            model.setICoresViewSelectionProfile(model.iCoresViewSelectionWorkspace());
            model.setBCCDScrollableCoresViewProfile(model.bCCDScrollableCoresViewWorkspace());
        } else {
            model.setBIsCoresControlProfileExpanded(true);
            model.setBIsVoltageControlProfileExpanded(true);
            model.setBCoreRankingModeProfile(false);
            model.setICoresViewSelectionProfile(0);
            model.setBCCDScrollableCoresViewProfile(true);
        }
        break;
    default:
        break;
    }
}

// Page 1 is the Dashboard. Page 2 is the workspace, or the profile page when c_bProfilePage is
// set. The cores and voltage panels are opened or closed together.
void CoreModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || !m_model)
        return;
    if (c_iPage == 1) {
        m_model->setBIsCoresControlMetricsExpanded(c_bExpanded);
        m_model->setBIsVoltageControlMetricsExpanded(c_bExpanded);
    } else if (c_iPage == 2 && c_bProfilePage) {
        m_model->setBIsCoresControlProfileExpanded(c_bExpanded);
        m_model->setBIsVoltageControlProfileExpanded(c_bExpanded);
    } else if (c_iPage == 2) {
        m_model->setBIsCoresControlTuningExpanded(c_bExpanded);
        m_model->setBIsVoltageControlTuningExpanded(c_bExpanded);
    }
}

// Returns 15 when the cores and voltage panels agree and 14 when they differ; expanded then holds
// the state of the cores panel. On -1 expanded is left untouched, so callers must check the result
// first.
int CoreModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != 2 || (c_iPage != 1 && c_iPage != 2) || !m_model)
        return -1;
    const CoreModel& model = *m_model;
    // Both views of page 2 need the advanced view, which handleHardwareViewChanged switches on for
    // a view other than 0.
    if (c_iPage == 2 && !model.bTuningAdvanceViewVisible())
        return -1;
    bool voltage = false;
    if (c_iPage == 1) {
        expanded = model.bIsCoresControlMetricsExpanded();
        voltage = model.bIsVoltageControlMetricsExpanded();
    } else if (c_bProfilePage) {
        expanded = model.bIsCoresControlProfileExpanded();
        voltage = model.bIsVoltageControlProfileExpanded();
    } else {
        expanded = model.bIsCoresControlTuningExpanded();
        voltage = model.bIsVoltageControlTuningExpanded();
    }
    return voltage == expanded ? 15 : 14;
}

// ---------------------------------------------------------------------------------------------------------
// Small operations and the models' callbacks

bool CoreModelHandler::isHardwareSupported(const int& c_iHardwareType)
{
    return (c_iHardwareType == 1 || c_iHardwareType == 2) && m_model && m_model->bBiosOverclockable();
}

void CoreModelHandler::handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView)
{
    if (c_iHardwareType == 2 && m_model)
        m_model->setBTuningAdvanceViewVisible(c_iHardwareView != 0);
}

int CoreModelHandler::getPersistenceState(const int& c_iHardwareType)
{
    if (c_iHardwareType != 2 || !m_model)
        return 0;
    return m_model->isAnyMetricsCoreParked() ? 2 : 0;
}

// Does more than read: it writes every CCD's cores on and then updates the confirmed state to
// match. A row is added to out only on failure.
int CoreModelHandler::readStockValues(const int& c_iHardwareType, CompDataGroup& out)
{
    if (c_iHardwareType != 1 && c_iHardwareType != 2)
        return -1;
    const int status = writeUnparkedState();
    // The operating mode's stock writes came first and took Manual mode back; every core runs after the
    // restart.
    bool manual = false;
    // The mode is read back from the hardware rather than assumed, and a failed read leaves the
    // confirmed value as it was.
    if (m_accessor.getValueByIDBool(coreid::kManualMode, manual) == 0)
        m_confirmed.took(coreid::kManualMode, manual);
    // A status of -1, which writeUnparkedState gives when there is no CCD to write, is not treated
    // as a failure. If CCD 0 returns 0 and CCD 1 returns 5, the status is 5: no core is noted as
    // running after the restart, and the row below is added.
    if (m_model && (status == 0 || status == -1))
        for (CCXCoresModel* core : m_model->listAllCoresModel())
            if (core->bPhyAvailable())
                m_confirmed.waits(runsKey(*core), true);
    if (status != 0 && status != -1) {
        // Left in the group so the controller reports the reset as failed.
        CompData row;
        row.iConfigID = coreid::kCoreParking;
        row.strCompConfigName = LabelTable::name(coreid::kCoresGroup);
        row.iGroupConfigID = coreid::kCoresGroup;
        out.listCompData.append(row);
    }
    return status;
}

// Searches by CCD number and returns null when no CCD has it or before the model exists.
CCDModel* CoreModelHandler::ccdByNumber(int ccd) const
{
    if (!m_model)
        return nullptr;
    for (CCDModel* model : m_model->listCCDModel())
        if (model && model->iCCDNumber() == ccd)
            return model;
    return nullptr;
}

int CoreModelHandler::ccxCountOfCcd(int ccd) const
{
    const CCDModel* model = ccdByNumber(ccd);
    return model ? static_cast<int>(model->listCCXModel().size()) : 0;
}

QList<int> CoreModelHandler::ccdsKeptOnByLcm(int lcmValue) const
{
    QList<int> ccds; // the accessor appends, so it gets a fresh list
    bool applies = false;
    m_accessor.getEnabledCCDList(lcmValue, ccds, applies);
    return ccds;
}

int CoreModelHandler::writeUnparkedState()
{
    const int count = m_model ? static_cast<int>(m_model->listCCDModel().size()) : 0;
    // Without a tree nothing is written, and -1 tells the caller so.
    if (count == 0)
        return -1;
    // Every CCD is written; the first that fails is the status, so a later one that succeeds cannot hide it.
    int status = 0;
    for (int i = 0; i < count; ++i) {
        // One write per CCD, with 0 as the core value and i as the CCD. The position in the list
        // equals the CCD number because buildCoreTree appends the CCDs in order from 0. Results of
        // 0, 7 and 0 return 7.
        const int written
            = m_accessor.setCoreConfigByID(coreid::kCoreParking, ListValue { 0, i }, WriteTargetImmediate);
        if (status == 0)
            status = written;
    }
    return status;
}

// Moves the counts by one from the values buildCoreTree set, so it must be called once for each
// real change; a repeated call for the same state would make them drift. Here ccd and ccx are
// positions in the lists.
void CoreModelHandler::tuningCoreEnabledChanged(int ccd, int ccx, bool enabled)
{
    if (!m_model)
        return;
    const QList<CCDModel*> ccds = m_model->listCCDModel();
    // An unknown CCD changes nothing, while an unknown CCX in a valid CCD still changes the CCD's
    // count.
    if (ccd < 0 || ccd >= ccds.size() || !ccds.at(ccd))
        return;
    CCDModel* ccdModel = ccds.at(ccd);
    const int step = enabled ? 1 : -1;
    ccdModel->setIActiveCores(ccdModel->iActiveCores() + step);
    const QList<CCXModel*> ccxs = ccdModel->listCCXModel();
    if (ccx >= 0 && ccx < ccxs.size() && ccxs.at(ccx))
        ccxs.at(ccx)->setIActiveCores(ccxs.at(ccx)->iActiveCores() + step);
}

void CoreModelHandler::logUserAction(const QString& action)
{
    // Without the telemetry handler the action is dropped.
    if (m_telemetry)
        m_telemetry->logUserAction(action);
}
