// Construction, registration with QML, the switch lists, offset objects and pop-up table, the records of
// profiles and state files, the panels' expanded states and telemetry.
#include "CpuCurveOptimizerModelHandler.h"

#include "AdditionalModel.h"
#include "AdditionalModelHandler.h"
#include "CoreModel.h"
#include "CoreModelHandler.h"
#include "CorvidHandler.h"
#include "LabelTable.h"
#include "ModelHandleController.h"
#include "OcModelHandler.h"
#include "OperatingModeChoice.h"
#include "PowerAndRestart.h"
#include "PreferencesIOHandler.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"
#include "SettingsAccess.h"
#include "StressRunner.h"
#include "SystemUtils.h"
#include "TimeText.h"

#include <QDateTime>
#include <QQmlEngine>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using Scope = CpuCurveOptimizerModel::Scope;

// The dashboard panel and the tuning panel store their expanded state under the same key, so the
// section alone keeps the two apart. A change to the key would affect the stored state of both.
const QString kDashboardSection = QStringLiteral("1001");
const QString kTuningSection = QStringLiteral("1002");
const QString kPanelKey = QStringLiteral("1011");

// Telemetry states of a control: shown, tunable.
constexpr int kStateUnsupported = 1;
constexpr int kStateSupported = 2;
constexpr int kStateTunable = 4;

constexpr int kHardwareSystem = 1;
constexpr int kHardwareCpu = 2;

// Both types count for isHardwareSupported and for resetting the profile panel, whereas
// setControlExpandedState and getControlExpandedState answer to kHardwareCpu alone.
bool isProcessorType(int type)
{
    return type == kHardwareSystem || type == kHardwareCpu;
}

// The ids of the three scopes do double duty: they name a mode, and they are also the record ids
// under which a profile or state file holds that mode's list of offsets. That is why the import
// code calls this on record ids as well as on modes. Off is not a scope, as it has no offsets.
bool isScope(int modeId)
{
    return modeId == CpuCurveOptimizerModelHandler::kModeAllCores
        || modeId == CpuCurveOptimizerModelHandler::kModePerDie
        || modeId == CpuCurveOptimizerModelHandler::kModePerCore;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction

CpuCurveOptimizerModelHandler::Collaborators CpuCurveOptimizerModelHandler::Collaborators::program()
{
    // The shared part is assigned first through a reference to the base struct, which leaves the
    // members this struct adds to be filled one by one below.
    Collaborators c;
    static_cast<CpuHandlerCollaborators&>(c) = CpuHandlerCollaborators::program();
    c.controller = ModelHandleController::getInstance();
    c.optimizer = CurveOptimizerAutomatic::getInstance();
    c.appDir = SystemUtils::getApplicationDirPath();
    // A count that is not positive falls back to 8, because the value later serves as a divisor
    // when a core slot is split into die and core.
    c.coresPerCcd = iCoresPerCcd > 0 ? iCoresPerCcd : 8;
    // The cores area knows which cores are parked and unparks them, the additional controls know LCM and
    // switch it off, the operating modes leave Manual; their models exist once the handler list has been
    // registered, long before a user can ask for a run.
    c.system.coresParked = [] {
        // Until the cores area has its model the answer is "not parked"; the model is looked up at
        // each call, so the hook may be created before that model exists.
        CoreModel* cores = CoreModelHandler::getInstance()->model();
        return cores && cores->isAnyMetricsCoreParked();
    };
    // 0 stands for LCM being off as well as for a model that is not there yet; the current value
    // is handed out only while LCM is on.
    c.system.lcm = [] {
        AdditionalModel* additional = AdditionalModelHandler::getInstance()->model();
        return additional && additional->isLcmOnNow() ? additional->getVarCurrentLCM().toInt() : 0;
    };
    // Returns true when a restart is needed for the change to take hold. Leaving Manual does not
    // count towards that; unparking cores and switching LCM off do, if their handlers say so.
    c.system.returnToStock = [] {
        // Manual overclocking ends at once; cores and LCM come back with a restart.
        OcModelHandler* oc = OcModelHandler::getInstance();
        if (oc->getTuningOcMode() == CpuCurveOptimizerModel::kOcModeManual)
            oc->pushSystemManualToDefault();
        bool warmReset = false;
        CoreModel* cores = CoreModelHandler::getInstance()->model();
        // The call stands left of the || here and below, so short-circuiting can never skip it:
        // LCM is still switched off when unparking has already asked for a restart.
        if (cores && cores->isAnyMetricsCoreParked())
            warmReset = cores->setCoresToUnparkedState() || warmReset;
        AdditionalModelHandler* additional = AdditionalModelHandler::getInstance();
        if (additional->model() && additional->model()->isLcmOnNow())
            warmReset = additional->pushSystemLCMModeToStock() || warmReset;
        return warmReset;
    };
    return c;
}

CpuCurveOptimizerModelHandler* CpuCurveOptimizerModelHandler::getInstance()
{
    // Created on the first call with the program's own collaborators and handed out unchanged
    // afterwards. The constructor takes the collaborators as an argument, so a handler can also be
    // built with a different set.
    static CpuCurveOptimizerModelHandler* instance = nullptr;
    if (!instance)
        instance = new CpuCurveOptimizerModelHandler(Collaborators::program());
    return instance;
}

CpuCurveOptimizerModelHandler::CpuCurveOptimizerModelHandler(Collaborators collaborators)
    : QObject(nullptr)
    , m_c(std::move(collaborators))
{
    // Hooks the caller left empty get their default here, so the rest of the class can call them
    // without a test. For Stress, a negative thread number selects the run that names no thread; 0
    // and above go to startWithCores with that thread.
    if (!m_c.stress) {
        m_c.stress = [](QProcess* process, int thread, int seconds, int mode) {
            return thread < 0 ? StressRunner::start(process, seconds, mode)
                              : StressRunner::startWithCores(process, thread, seconds, mode);
        };
    }
    if (!m_c.restart) {
        // The two pointers are copied into the lambda instead of capturing this, so the restart
        // does not read the handler's members when it is called. Without a controller the restart
        // goes through SystemUtils, which also receives the telemetry pointer.
        CurveOptimizerControllerHooks* controller = m_c.controller;
        CorvidHandler* telemetry = m_c.telemetry;
        m_c.restart = [controller, telemetry] {
            if (controller)
                controller->restartSystem();
            else
                SystemUtils::restartSystem(telemetry, QDateTime::currentDateTime());
        };
    }
    // Repeats the fallback of program() for collaborators built elsewhere. importStateRecords
    // divides by this count, so 0 must not get past this point.
    if (m_c.coresPerCcd < 1)
        m_c.coresPerCcd = 8;
}

CpuCurveOptimizerModelHandler::~CpuCurveOptimizerModelHandler()
{
    // The optimizer is not owned here and may go on emitting, so its signals are cut before the
    // model goes. Qt would drop the connections itself only in the base destructor, after m_model
    // has already been deleted.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // A running Stress is killed with its slot, which tells nobody of its end.
    delete m_model;
    // The offset objects are children of the handler, so they are deleted later than the model, by
    // the QObject destructor.
    m_model = nullptr;
}

QString CpuCurveOptimizerModelHandler::groupTitle() const
{
    // The title carries the processor name, and importStateRecords compares it with the group
    // title in the file; a state saved for another processor is turned away by that comparison.
    return tr("CPU - ") + m_c.processorName;
}

SettingsAccess* CpuCurveOptimizerModelHandler::settings() const
{
    // A settings object passed in with the collaborators wins over the handler's own default one.
    return m_c.settings ? m_c.settings : &m_defaultSettings;
}

bool CpuCurveOptimizerModelHandler::writeCoToBios() const
{
    return settings()->getWriteCOToBIOS();
}

int CpuCurveOptimizerModelHandler::stressTestDuration() const
{
    return settings()->getStressTestDuration();
}

void CpuCurveOptimizerModelHandler::logUserAction(const QString& action)
{
    if (m_c.telemetry)
        m_c.telemetry->logUserAction(action);
}

void CpuCurveOptimizerModelHandler::reportComponent(int id, bool tunable)
{
    if (!m_c.telemetry)
        return;
    // A tunable control takes two calls, one for supported and one for tunable. A control that
    // cannot be tuned is sent as unsupported, so callers pass tunability here and not mere
    // visibility.
    if (tunable) {
        m_c.telemetry->updateCompFlag(id, kStateSupported);
        m_c.telemetry->updateCompFlag(id, kStateTunable);
    } else {
        m_c.telemetry->updateCompFlag(id, kStateUnsupported);
    }
}

QString CpuCurveOptimizerModelHandler::modeText(int modeId) const
{
    QString text;
    if (m_c.accessor)
        m_c.accessor->getMemoryMappingValueFromIndex(kModeId, modeId, text);
    return text;
}

bool CpuCurveOptimizerModelHandler::usesAutomaticLists() const
{
    // Without a model this is false, which reads the same as the manual lists being in use; a
    // caller that needs the difference must test m_model itself.
    return m_model && !m_model->usesManualLists();
}

const QList<CpuCurveOptimizerOffset*>& CpuCurveOptimizerModelHandler::writerOffsets(Scope scope) const
{
    // The model must exist already, that is, qmlregister has to have run: unlike
    // usesAutomaticLists, this line does not test the pointer.
    return m_model->offsets(scope, usesAutomaticLists());
}

QVariant CpuCurveOptimizerModelHandler::preference(const QString& section) const
{
    // An invalid QVariant means that nothing is stored or that there are no preferences. Both
    // readers of this value then take the panel as expanded.
    return m_c.preferences ? m_c.preferences->getValue(section, kPanelKey) : QVariant();
}

void CpuCurveOptimizerModelHandler::setPreference(const QString& section, bool value)
{
    if (m_c.preferences)
        m_c.preferences->setValue(section, kPanelKey, value);
}

void CpuCurveOptimizerModelHandler::refreshSystemState()
{
    if (!m_model)
        return;
    // Without the hook the cores count as not parked. The && keeps an empty std::function from
    // being called, which would throw.
    m_model->setBMetricsCoreParked(m_c.system.coresParked && m_c.system.coresParked());
    // The hook takes precedence over reading the LCM component directly. A direct read that fails
    // puts the value back to 0, since the call may have written to lcm before failing.
    int lcm = 0;
    if (m_c.system.lcm)
        lcm = m_c.system.lcm();
    else if (m_c.accessor && m_c.accessor->getValueByID(kLcmId, lcm) != 0)
        lcm = 0;
    m_model->setIMetricsLCMValue(lcm);
}

// ---------------------------------------------------------------------------------------------------------
// Registration

int CpuCurveOptimizerModelHandler::qmlregister(QQmlApplicationEngine* /*engine*/)
{
    // The model, its hooks and the connection that stores the dashboard state are made once; a
    // further registration keeps the same model object, so pointers to it stay valid.
    if (!m_model) {
        m_model = new CpuCurveOptimizerModel(this);
        // The first hook lets the model ask for fresh parked-core and LCM values, the second
        // brings the system back to stock and reports whether a restart is needed. Without
        // returnToStock, nothing is changed and the model's own answer is passed on.
        m_model->setSystemHooks([this] { refreshSystemState(); },
            [this] {
                return m_c.system.returnToStock ? m_c.system.returnToStock() : m_model->isWarmResetNeeded();
            });
        connect(m_model, &CpuCurveOptimizerModel::bIsCpuCurveOptimizerControlMetricsExpandedChanged, this,
            [this] {
                // While qmlregister loads the stored state the flag is set, so the change signal
                // raised by that load does not write the value back to the preferences.
                if (!m_bLoadingPageState)
                    setPreference(kDashboardSection, m_model->bIsCpuCurveOptimizerControlMetricsExpanded());
            });
    }
    registerCreatableType<CpuCurveOptimizerOffset>("IXUCPUModel", "CpuCurveOptimizerOffset");
    // The initialiser of a function-local static runs once per process, so the anonymous type is
    // not registered again if qmlregister is called a second time.
    static const bool switchTypeRegistered = [] {
        qmlRegisterAnonymousType<SwitchListModel>("IXUCPUModel", 1);
        return true;
    }();
    Q_UNUSED(switchTypeRegistered);
    registerSingletonObject<CpuCurveOptimizerModel>("IXUCPUModel", "CpuCurveOptimizerModel", m_model);

    ComponentDetails details {};
    int scale = 1;
    int status = m_c.accessor ? m_c.accessor->getComponentDetails(kModeId, details, scale) : -1;
    if (status == 0) {
        // The topology is read on both paths: here for a processor that can only be shown, and in
        // the tunable branch below for one whose offsets can be set.
        const bool tunable = details.isTunable != 0;
        if (!tunable)
            readCoreTopology();
        reportComponent(kModeId, tunable);
        m_model->setBIsCpuCurveOptimizerDashboardSupported(details.isSupported != 0);
        if (details.isSupported) {
            m_bLoadingPageState = true;
            const QVariant stored = preference(kDashboardSection);
            m_model->setBIsCpuCurveOptimizerControlMetricsExpanded(stored.isValid() ? stored.toBool() : true);
            m_bLoadingPageState = false;
        }
        if (tunable) {
            m_model->setBIsCpuCurveOptimizerTuningSupported(true);
            readCoreTopology();
            // The read works on a copy, so a failed one leaves m_bSmtEnabled at its former value
            // whatever it wrote. The optimizer's configuration takes the member afterwards.
            bool smt = m_bSmtEnabled;
            if (m_c.accessor->getValueByIDBool(kSmtId, smt) == 0)
                m_bSmtEnabled = smt;
            ComponentDetails bounds {};
            // When this read fails, the limits keep the values the members already hold. They
            // bound the offset range, the difference range and the depth given to the optimizer,
            // so they have to be settled before the steps below.
            if (m_c.accessor->getComponentDetails(kModeId, bounds, scale) == 0) {
                m_iHardwareMinOffset = bounds.minimum;
                m_iHardwareMaxOffset = bounds.maximum;
            }
            m_model->setDurationRange(kStressDurationMin, kStressDurationMax);
            m_model->setIStressTestDurationCurrentValue(stressTestDuration());

            // The order of these steps matters. The optimizer needs the topology, SMT, the limits
            // and the duration read above; initCurveOptimizerData reads its result and appends the
            // modes; createOffsetObjects makes the lists; loadAutomaticOffsets then fills those
            // lists and sets marks by mode index. Loaded any earlier, the stored offsets would
            // find no objects to go into.
            m_iAutomaticInitResult = initAutomaticOptimizer();
            initCurveOptimizerData();
            createOffsetObjects();
            loadAutomaticOffsets();
            buildPopUpTable();
            m_model->setCoresShownPerDie(m_c.coresPerCcd);
            // Of the optimizer's results only 1 is handed on to the caller. Any other, including
            // the 2 for a missing optimizer, becomes 0: registration itself has succeeded, and the
            // trouble shows in the Automatic method being disabled or absent.
            const int result = m_iAutomaticInitResult == 1 ? 1 : 0;
            restoreSavedState();
            makeConnections();
            m_model->refreshTuningView();
            if (m_model->bIsCpuCurveOptimizerDashboardSupported())
                updateCurrentStatus();
            confirmInForce();
            m_iStatus = result;
            return result;
        }
        status = 0;
    }
    // Reached when the component could not be read or cannot be tuned. The model still gets two
    // empty switch lists, so that the page has list objects to bind to, and the dashboard values
    // are filled if the processor can show them.
    m_model->setModeSwitchData(new SwitchListModel);
    m_model->setMethodSwitchData(new SwitchListModel);
    if (m_model->bIsCpuCurveOptimizerDashboardSupported())
        updateCurrentStatus();
    m_iStatus = status;
    return status;
}

void CpuCurveOptimizerModelHandler::makeConnections()
{
    // The connection handles are collected so that the destructor can cut them one by one. The
    // signal that stores the dashboard state is connected in qmlregister and is not among them.
    m_connections << connect(m_model, &CpuCurveOptimizerModel::loadCpuCurveOptimizerPopUpInfo, this,
        &CpuCurveOptimizerModelHandler::handleCpuCurveOptimizerPopUpInfo);
    m_connections << connect(m_model, &CpuCurveOptimizerModel::cpuCurveOptimizerPopUpButtonClicked, this,
        &CpuCurveOptimizerModelHandler::handleCpuCurveOptimizerPopUpAction);
    m_connections << connect(m_model, &CpuCurveOptimizerModel::notifyCurveOptimizerStressTestStarted, this,
        &CpuCurveOptimizerModelHandler::updatePopUpInfoToStopAutomaticOptimization);
    if (CurveOptimizerAutomatic* optimizer = m_c.optimizer) {
        m_connections << connect(optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationStatus, this,
            &CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticStatus);
        m_connections << connect(optimizer,
            &CurveOptimizerAutomatic::signalAutomaticOptimizationEstimatedTime, this,
            &CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticTimeRemaining);
        m_connections << connect(optimizer,
            &CurveOptimizerAutomatic::signalAutomaticOptimizationPercentageCompleted, this,
            &CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticPercentageCompleted);
        m_connections << connect(optimizer, &CurveOptimizerAutomatic::signalAutomaticOptimizationCompleted,
            this, &CpuCurveOptimizerModelHandler::handleCurveOptimizerAutomaticCompleted);
    }
}

int CpuCurveOptimizerModelHandler::initAutomaticOptimizer()
{
    // 2 is neither of the results that initCurveOptimizerData accepts as a working optimizer,
    // which are 0 and 1.
    if (!m_c.optimizer)
        return 2;
    OptimizerConfig config;
    config.smtEnabled = m_bSmtEnabled;
    // Offsets are negative, so the greatest depth is the numerically lowest value. With a hardware
    // minimum of -30, maxOffset is -30 and not 30.
    config.maxOffset = m_iHardwareMinOffset;
    config.duration = m_model ? m_model->iStressTestDurationCurrentValue() : 0;
    int enabledCores = 0;
    // The mask gets an entry for each slot, including those whose core does not run, so an index
    // in the mask is a slot number. With 16 slots and 12 running cores it has 16 entries, while
    // activeCoreCount is 12.
    for (int slot = 0; slot < coreSlotCount(); ++slot) {
        const bool enabled = coreRuns(slot);
        config.coreMask.append(enabled);
        enabledCores += enabled ? 1 : 0;
    }
    config.hwCoresPerDie = m_c.coresPerCcd;
    config.coresPerDie = m_c.coresPerCcd;
    config.dieCount = m_iCcdCount;
    config.activeCoreCount = enabledCores;
    config.coreSlotCount = coreSlotCount();
    config.modeComponentId = kModeId;
    config.methodIds = { kModeOff, kModeAllCores, kModePerDie, kModePerCore };
    config.processorType = CurveOptimizerAutomatic::storeProcessorType(m_c.processorName);
    config.folder = m_c.appDir;
    config.appVersion = QStringLiteral("AppVersion");
    config.scrambled = true;
    return m_c.optimizer->initialize(config);
}

void CpuCurveOptimizerModelHandler::initCurveOptimizerData()
{
    ComponentDetails method {};
    int scale = 1;
    // Two separate answers: available means that the method can be tuned and there is an
    // optimizer; enabled also needs that optimizer to have been initialised with 0 or 1. Available
    // without enabled still offers the method switch, with Automatic greyed out and Manual chosen.
    bool available = false;
    bool enabled = false;
    if (m_c.accessor && m_c.accessor->getComponentDetails(kMethodId, method, scale) == 0) {
        available = method.isTunable != 0 && m_c.optimizer;
        enabled = available && (m_iAutomaticInitResult == 0 || m_iAutomaticInitResult == 1);
        reportComponent(kMethodId, available);
        reportComponent(kDifferenceId, available);
    }
    m_model->setAutomaticMethodAvailable(available);
    m_model->setBIsAutomaticMethodEnabled(enabled);

    m_model->setSectionConfig(kSectionId, LabelTable::name(kGroupId));
    m_model->setGroupConfigId(kGroupId);
    m_model->setModeConfig(kModeId, LabelTable::name(kModeId));
    m_model->setMethodConfig(kMethodId, LabelTable::name(kMethodId));
    m_model->setOffsetConfigIds(kModeAllCores, kModePerDie, kModePerCore);
    m_model->setDifferenceConfig(
        kDifferenceId, LabelTable::name(kDifferenceId), LabelTable::description(kDifferenceId));
    m_model->setStrCurveOptimizerOffsetDisplayName(tr("Offset Value"));

    auto* modes = new SwitchListModel;
    // The switch, the mode id and the two marks are appended together, so that the index from
    // modeIndex also finds the marks for derived and interrupted. Without the automatic method
    // there are no marks, and loadAutomaticOffsets returns before it would set them.
    const auto addMode = [&](int id, bool visible) {
        modes->appendSwitch(id, LabelTable::name(id), LabelTable::description(id), visible, true);
        m_model->appendModeId(id);
        if (available)
            m_model->appendModeMarks(false, false);
    };
    addMode(kModeOff, true);
    addMode(kModeAllCores, true);
    reportComponent(kModeAllCores, available);
    // With a single die, this scope would cover the same cores as All Cores, so the mode is not
    // offered. Its id is then missing from modeIds, which makes checkImportRecords refuse a
    // profile that names it.
    if (m_iCcdCount > 1) {
        addMode(kModePerDie, false);
        reportComponent(kModePerDie, available);
        m_model->setPerDieSupported(true);
    }
    addMode(kModePerCore, false);
    reportComponent(kModePerCore, available);
    m_model->setModeSwitchData(modes);

    auto* methods = new SwitchListModel;
    if (available) {
        // A disabled Automatic switch explains in its tip why it cannot be chosen; otherwise the
        // tip is just its name.
        const QString automaticTip = enabled
            ? LabelTable::name(kAutomaticId)
            : tr("Automatic optimization is disabled due to unexpected error during initialization");
        methods->appendSwitch(kAutomaticId, LabelTable::name(kAutomaticId), automaticTip, true, enabled);
        methods->appendSwitch(
            kManualId, LabelTable::name(kManualId), LabelTable::description(kManualId), true, true);
        m_model->appendMethodId(kAutomaticId);
        m_model->appendMethodId(kManualId);
        m_model->setHasMethodSwitch(true);
        // True stands for Manual. With Automatic disabled it is the one method left that can be
        // used, so it is selected at once.
        if (!enabled)
            m_model->setBCpuCurveOptimizerMethodTuning(true);
    }
    m_model->setMethodSwitchData(methods);
    // importTuningRecords reads this flag back from the model: while it is false, an import takes
    // the mode but none of the offsets.
    m_model->setBIsCpuCurveOptimizerTuningVisible(available && enabled);
}

void CpuCurveOptimizerModelHandler::createOffsetObjects()
{
    // The model only lists the offsets; they go with the handler.
    const auto owned = [this](CpuCurveOptimizerOffset* offset) {
        // Having a parent also keeps the QML engine from taking ownership of an object that a
        // script gets hold of, which could otherwise be garbage collected while the model still
        // lists it.
        offset->setParent(this);
        return offset;
    };
    // The scope gets two objects, one for the automatic list and one for the manual list, each
    // connected to its own slot in the model. Editing a manual offset therefore leaves the
    // optimizer's offset alone.
    for (bool automatic : { true, false }) {
        auto* allCores = owned(new CpuCurveOptimizerOffset(QString(), 0));
        if (automatic)
            connect(allCores, &CpuCurveOptimizerOffset::compValChanged, m_model,
                &CpuCurveOptimizerModel::handleCpuOffsetAutomaticValChanged);
        else
            connect(allCores, &CpuCurveOptimizerOffset::compValChanged, m_model,
                &CpuCurveOptimizerModel::handleCpuOffsetManualValChanged);
        m_model->appendOffset(Scope::AllCores, automatic, allCores);
    }
    // The base list stands in while the all-cores scope has nothing to show.
    m_model->appendBaseAllCoresOffset(owned(new CpuCurveOptimizerOffset(QString(), 0)));

    // Appends one automatic and one manual object per call. The loops below call it in rising
    // order, which keeps the position in both lists equal to the index the object carries.
    const auto make = [this, &owned](Scope scope, const QString& name, int index) {
        for (bool automatic : { true, false }) {
            auto* offset = owned(new CpuCurveOptimizerOffset(name, index));
            if (automatic)
                connect(offset, &CpuCurveOptimizerOffset::compValChanged, m_model,
                    &CpuCurveOptimizerModel::handleCpuOffsetAutomaticValChanged);
            else
                connect(offset, &CpuCurveOptimizerOffset::compValChanged, m_model,
                    &CpuCurveOptimizerModel::handleCpuOffsetManualValChanged);
            m_model->appendOffset(scope, automatic, offset);
        }
    };
    for (int die = 0; die < m_iCcdCount; ++die)
        make(Scope::PerDie, tr("CCD ") + QString::number(die), die);
    // Slots without a core get objects too, so that entry 9 is slot 9 even if a lower slot is
    // empty. importTuningRecords and recordTelemetrySnapshot rely on this when they look up
    // m_corePresent with the same index.
    for (int slot = 0; slot < coreSlotCount(); ++slot)
        make(Scope::PerCore, tr("Core ") + QString::number(slot), slot);

    m_model->setOffsetRange(m_iHardwareMinOffset, m_iHardwareMaxOffset, 1);
    m_model->setICpuCurveOptimizerDifferenceOffsetMinVal(0);
    // The range runs from the shallowest permitted depth to the deepest, which is the hardware
    // minimum.
    m_model->setMaxOffsetRange(tr("Max Offset value"), kMaxOffsetShallowest, m_iHardwareMinOffset);
}

void CpuCurveOptimizerModelHandler::loadAutomaticOffsets()
{
    if (!m_model || !m_model->isAutomaticMethodAvailable())
        return;
    // The per-die mode is loaded only where it was offered; the other two modes exist on every
    // processor that gets this far.
    loadAutomaticOffsetsForMode(kModeAllCores);
    if (m_model->isPerDieSupported())
        loadAutomaticOffsetsForMode(kModePerDie);
    loadAutomaticOffsetsForMode(kModePerCore);
}

void CpuCurveOptimizerModelHandler::loadAutomaticOffsetsForMode(const int& c_iMode)
{
    // Works on one mode at a time, so a single scope can be loaded again without touching the
    // others. Off, or an id that is no scope, changes nothing.
    if (!m_model || !m_c.optimizer || !isScope(c_iMode))
        return;
    const WorkingOffsets working = m_c.optimizer->getWorkingOffsets(c_iMode);
    const QList<CpuCurveOptimizerOffset*>& offsets
        = m_model->offsets(CpuCurveOptimizerModel::scopeOfMode(c_iMode), true);
    // All Cores has a single offset, so at most the first object is filled; the minimum also
    // covers an empty list. The other scopes fill as many objects as they have.
    const int count = c_iMode == kModeAllCores ? std::min<int>(1, int(offsets.size())) : int(offsets.size());
    // The store is a file too: what it holds is brought into the page's range, and the apply tree says so.
    for (int i = 0; i < count; ++i) {
        // A store with fewer values than the page has objects gives 0, meaning no offset, for the
        // rest. With 6 stored values and 8 slots, slots 6 and 7 show 0.
        const int stored = i < working.values.size() ? working.values[i].value : 0;
        const importedvalues::Placed<int> placed = importedvalues::place(stored, offsetRange());
        offsets[i]->setICpuCoOffsetValTuning(placed.value);
        m_adjustedStored.remember(c_iMode, offsets[i]->iCpuCoOffsetIndex(), placed);
    }
    // The index is negative for a mode that was not appended; there are no marks to set for it
    // then.
    const int index = m_model->modeIndex(c_iMode);
    if (index >= 0) {
        m_model->setModeDerived(index, working.derived);
        m_model->setModeInterrupted(index, m_c.optimizer->isMethodPartiallyOptimized(c_iMode));
    }
    m_model->refreshTuningView();
}

void CpuCurveOptimizerModelHandler::buildPopUpTable()
{
    m_popUpTable = CurveOptimizerPopUp::buildTable();
}

CurveOptimizerPopUpInfo CpuCurveOptimizerModelHandler::findPopUpInfo(int index) const
{
    // An index outside the table yields a default-constructed entry, so callers get an empty
    // pop-up description and need no bounds check of their own.
    if (index < 0 || index >= m_popUpTable.size())
        return {};
    return m_popUpTable[index];
}

// ---------------------------------------------------------------------------------------------------------
// Support and records

bool CpuCurveOptimizerModelHandler::isHardwareSupported(const int& c_iHardwareType)
{
    return isProcessorType(c_iHardwareType) && m_model && m_model->bIsCpuCurveOptimizerTuningSupported();
}

importedvalues::Range<int> CpuCurveOptimizerModelHandler::offsetRange() const
{
    // The upper end is never above 0, even if the hardware accepts positive offsets: limits of -30
    // and 20 give the range -30 to 0. A maximum below 0, such as -5, is kept.
    return { m_iHardwareMinOffset, std::min(m_iHardwareMaxOffset, 0) };
}

importedvalues::Range<int> CpuCurveOptimizerModelHandler::differenceRange() const
{
    // The difference is held as a positive amount to take off, so it can be at most the full
    // depth: a minimum of -30 gives 0 to 30.
    return { 0, std::abs(m_iHardwareMinOffset) };
}

// Works in two passes. The loop collects the records, whose order is not fixed; the offsets are
// set afterwards, when mode and method are known and with them the list to fill. The result is -1
// when the section does not belong here or tuning is not supported, otherwise 0, even if some
// values were not taken.
int CpuCurveOptimizerModelHandler::importTuningRecords(ImportHardwareEntry& in)
{
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported() || in.iConfigID != kSectionId
        || in.listGroups.isEmpty())
        return -1;
    const bool tuningEnabled = m_model->bIsCpuCurveOptimizerTuningVisible();
    const bool automaticAvailable = m_model->isAutomaticMethodAvailable();
    bool modeFound = false;
    // Keeps the last list of offsets in the section, whichever scope it names. A later list that
    // cannot be placed replaces an earlier one with an empty list, and then no offsets are set.
    // checkModeWhole judges the section by the same rule.
    QVariantList offsets;
    int difference = 0;
    bool profileExpanded = true;
    // Cleared first, so that the remembered adjustments describe this import and not the one
    // before.
    m_adjustedImports.clear();
    for (const TuningRecord& record : std::as_const(in.listGroups.first().listRecords)) {
        if (record.iConfigID == kModeId) {
            // A mode that is no whole number is passed over. If none is found, modeFound stays
            // false and the page keeps its present mode and manual offsets through the block
            // below. With several, the last one wins.
            if (const std::optional<int> mode = importedvalues::wholeNumber(record.value)) {
                m_model->setICpuCurveOptimizerModeTuning(*mode);
                modeFound = true;
            }
            continue;
        }
        // While the tuning controls are hidden, the mode above is the one value taken from the
        // file. The method is put to Automatic if that exists, and all else is skipped.
        if (!tuningEnabled) {
            if (automaticAvailable)
                m_model->setBCpuCurveOptimizerMethodTuning(false);
            continue;
        }
        if (record.iConfigID == kMethodId && automaticAvailable)
            m_model->setBCpuCurveOptimizerMethodTuning(record.value.toBool());
        else if (isScope(record.iConfigID))
            // Taken whole or not at all, as the import check judges it.
            offsets = importedvalues::placeList<int>(record.value, [this](int) { return offsetRange(); })
                ? record.value.toList()
                : QVariantList();
        else if (record.iConfigID == kDifferenceId) {
            // A negative difference would deepen every offset beyond what the page allows.
            const importedvalues::Placed<int> placed = importedvalues::place(record.value, differenceRange());
            // A difference that cannot be placed counts as 0, so the offsets are taken without any
            // reduction.
            difference = placed.placed ? placed.value : 0;
            m_adjustedImports.remember(kDifferenceId, 0, placed);
        } else if (record.iConfigID == kProfileExpandedKey)
            profileExpanded = record.value.toBool();
    }

    // Read back from the model and not from the file, so it is also meaningful when the file named
    // no mode.
    const int mode = m_model->modeTuning();
    if (modeFound) {
        // Off clears the manual lists only. The automatic lists hold the optimizer's results and
        // must survive, as the person may return to them.
        if (mode == kModeOff) {
            for (Scope scope : { Scope::AllCores, Scope::PerDie, Scope::PerCore })
                m_model->resetOffsetTuningValues(scope, false);
            m_model->setICpuCurveOptimizerDifferenceOffsetTuningVal(0);
        } else if (m_model->usesManualLists()) {
            const Scope modeScope = CpuCurveOptimizerModel::scopeOfMode(mode);
            // The scopes that are not chosen go back to 0, so that no manual offsets from an
            // earlier setting remain beside the imported ones.
            for (Scope scope : { Scope::AllCores, Scope::PerDie, Scope::PerCore })
                if (scope != modeScope)
                    m_model->resetOffsetTuningValues(scope, false);
            m_model->setICpuCurveOptimizerDifferenceOffsetTuningVal(0);
            if (tuningEnabled && !offsets.isEmpty()) {
                const QList<CpuCurveOptimizerOffset*>& manual = m_model->offsets(modeScope, false);
                // An offset is brought into the page's range; one that cannot be placed leaves its object
                // as it is.
                const auto take = [&](CpuCurveOptimizerOffset* offset, const QVariant& value) {
                    const importedvalues::Placed<int> placed = importedvalues::place(value, offsetRange());
                    if (placed.placed)
                        offset->setICpuCoOffsetValTuning(placed.value);
                    m_adjustedImports.remember(mode, offset->iCpuCoOffsetIndex(), placed);
                };
                // Two lengths are accepted. A list with one value per present core is spread over
                // the occupied slots, and empty slots get 0: with 8 slots of which 2 and 5 are
                // empty, 6 values go to slots 0, 1, 3, 4, 6 and 7. A list with one value per slot
                // is taken position by position. Any other length leaves the offsets as they are.
                if (mode == kModePerCore) {
                    if (offsets.size() == m_iCoreCount) {
                        int next = 0;
                        for (int slot = 0; slot < manual.size(); ++slot) {
                            const bool present = slot < m_corePresent.size() && m_corePresent[slot];
                            if (present && next < offsets.size())
                                take(manual[slot], offsets[next++]);
                            else
                                manual[slot]->setICpuCoOffsetValTuning(0);
                        }
                    } else if (offsets.size() == manual.size()) {
                        for (int slot = 0; slot < manual.size(); ++slot)
                            take(manual[slot], offsets[slot]);
                    }
                } else if (mode == kModePerDie) {
                    // A list made for another number of dies is not taken even in part, since its
                    // values could not be matched to the dies here.
                    if (m_model->isPerDieSupported() && offsets.size() == m_iCcdCount)
                        for (int die = 0; die < std::min<int>(m_iCcdCount, int(manual.size())); ++die)
                            take(manual[die], offsets[die]);
                } else if (!manual.isEmpty()) {
                    take(manual.first(), offsets.first());
                }
            }
        }
    }

    if (tuningEnabled) {
        // Set after the block above has reset the difference to 0; in the other order, the
        // imported value would be lost.
        m_model->setICpuCurveOptimizerDifferenceOffsetTuningVal(difference);
        m_model->setBIsCpuCurveOptimizerControlProfileExpanded(profileExpanded);
        // For the modes not chosen, a finished optimization is copied into the manual list. This
        // has to follow the resets above, which would wipe the copies again. The chosen mode is
        // left out, so that its imported offsets are not overwritten.
        if (mode != kModeOff) {
            for (int other : { kModeAllCores, kModePerDie, kModePerCore }) {
                if (other == mode || !m_model->isModeOptimized(other))
                    continue;
                if (other == kModePerDie && !m_model->isPerDieSupported())
                    continue;
                m_model->copyAutomaticIntoManual(CpuCurveOptimizerModel::scopeOfMode(other));
            }
        }
    }
    m_model->refreshTuningView();
    return 0;
}

int CpuCurveOptimizerModelHandler::importStateRecords(ImportHardwareEntry& in)
{
    // Stricter than the profile import, since this writes to the hardware at once: the group title
    // must also match this processor.
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported() || in.iConfigID != kSectionId
        || in.listGroups.isEmpty() || in.listGroups.first().strTitle != groupTitle())
        return -1;
    QList<TuningRecord>& records = in.listGroups.first().listRecords;
    // The section is taken whole: the mode with its own list of offsets, the last of each as the section
    // gives them. A mode without its list, or a list of another mode, writes nothing.
    const TuningRecord* modeRecord = importedvalues::lastRecord(records, kModeId);
    // A missing mode, or one that is no whole number, becomes 0 and still has to pass isScope. Off
    // does not pass it either, so a section with Off finds no list, writes nothing and leaves the
    // result at -1.
    const int mode = modeRecord ? importedvalues::wholeNumber(modeRecord->value).value_or(0) : 0;
    const TuningRecord* list = isScope(mode) ? importedvalues::lastRecord(records, mode) : nullptr;
    int result = -1;
    // Written whole or not at all, each offset brought into the page's range.
    const QVariantList values = list ? list->value.toList() : QVariantList();
    if (!values.isEmpty()
        && importedvalues::placeList<int>(list->value, [this](int) { return offsetRange(); })) {
        // The placed value is used without a further test, because placeList has just accepted the
        // whole list with the same range.
        const auto write = [&](int id, int ccd, int core, const QVariant& value) {
            return writeCurveOptimizer(
                id, ccd, core, importedvalues::place(value, offsetRange()).value, WriteTargetImmediate);
        };
        // The first failure is the section's result; every slot is still tried.
        const auto writeAll = [&](qsizetype count, const auto& writeOne) {
            // Statuses of 0, 5, 0 and 7 give 5: the later failure does not replace the first, and
            // the writes after it are still made.
            int first = 0;
            for (qsizetype i = 0; i < count; ++i) {
                const int status = writeOne(int(i));
                if (first == 0)
                    first = status;
            }
            return first;
        };
        // A state file must hold one value per slot; the shorter list per present core that
        // profiles may use is refused here. The slot is split into die and core: with 8 cores per
        // CCD, slot 11 is core 3 of CCD 1.
        if (mode == kModePerCore) {
            result = values.size() != coreSlotCount() ? kWrongListLength
                                                      : writeAll(values.size(), [&](int slot) {
                                                            return write(kModePerCore, slot / m_c.coresPerCcd,
                                                                slot % m_c.coresPerCcd, values[slot]);
                                                        });
        } else if (mode == kModePerDie) {
            result = values.size() != m_iCcdCount
                ? kWrongListLength
                : writeAll(values.size(), [&](int die) { return write(kModePerDie, die, 0, values[die]); });
        } else {
            result = write(kModeAllCores, 0, 0, values.first());
        }
    }
    // The status is read again whatever the result, since a run of writes that failed part of the
    // way may still have changed some cores.
    updateCurrentStatus();
    confirmInForce(result == 0);
    return result;
}

int CpuCurveOptimizerModelHandler::checkImportRecords(ImportHardwareEntry& in)
{
    // -1 tells the caller that the section belongs to another handler. From here on the result is
    // 0, and refusals are carried by the records and their notes.
    if (in.iConfigID != kSectionId)
        return -1;
    if (in.listGroups.isEmpty())
        return 0;
    if (!m_model || !m_model->bIsCpuCurveOptimizerTuningSupported()) {
        importedvalues::refuseSection(in, tr("This processor offers no curve optimizer tuning."));
        return 0;
    }
    QList<TuningRecord>& records = in.listGroups.first().listRecords;
    // Carries the verdict from record to record, so the mode has to stand before the method, the
    // difference and the offsets that depend on it. A per-die or per-core list of the wrong length
    // takes the verdict back, and dependent records after it are then not accepted until another
    // valid mode follows.
    bool validMode = false;
    for (TuningRecord& record : records) {
        record.iGroupConfigID = kGroupId;
        bool valid = false;
        switch (record.iConfigID) {
        case kModeId: {
            QString problem;
            // Only ids that were appended for this processor are accepted, so a per-die mode is
            // refused where there is a single CCD.
            const std::optional<int> mode = importedvalues::choice(
                record.value, [this](int id) { return m_model->modeIds().contains(id); }, &problem);
            valid = mode.has_value();
            if (!mode)
                record.strImportNote = problem;
            validMode = validMode || valid;
            break;
        }
        case kMethodId:
        case kModeAllCores:
        case kDifferenceId:
            valid = validMode;
            break;
        case kModePerDie:
            // An empty note means that the length fits, so the note doubles as the test on the
            // next line.
            record.strImportNote = importedvalues::lengthProblem(record.value, m_iCcdCount);
            valid = validMode && record.strImportNote.isEmpty();
            if (!valid)
                validMode = false;
            break;
        // If either length fits, the note stays empty. If neither does, the note speaks of the
        // number of present cores.
        case kModePerCore: {
            // One offset per present core, or one per core slot as older profiles hold them.
            record.strImportNote = importedvalues::lengthProblem(record.value, coreSlotCount()).isEmpty()
                ? QString()
                : importedvalues::lengthProblem(record.value, m_iCoreCount);
            valid = validMode && record.strImportNote.isEmpty();
            if (!valid)
                validMode = false;
            break;
        }
        case kProfileExpandedKey:
            valid = true;
            break;
        // An unknown record is not marked as supported here; explainRefusals gives the reason
        // later.
        default:
            break;
        }
        // The mark is set before the values are checked, so that a check below has the last word
        // on a record that passed the rules above.
        if (valid)
            record.bSupported = true;
        // Every offset, and the difference taken off them, must find its place in the page's range. Offsets
        // that are no list at all are refused for their length above; the note says why.
        if (isScope(record.iConfigID) && record.value.typeId() != QMetaType::QVariantList)
            importedvalues::placeList<int>(
                record.value, [this](int) { return offsetRange(); }, &record.strImportNote);
        else if (isScope(record.iConfigID))
            importedvalues::checkList<int>(record, [this](int) { return offsetRange(); });
        else if (record.iConfigID == kDifferenceId)
            importedvalues::check(record, differenceRange());
        else if (record.iConfigID == kMethodId)
            importedvalues::checkSwitch(record);
    }
    // Takes the Control Mode as it will be after the import, not just as it is now, because the
    // same file may change it and Manual rules the optimizer out.
    const int ocMode = operatingmode::modeAfterImport(in, m_model->ocMode());
    // Called after the loop, as it weighs the records against each other and needs the verdict on
    // each of them.
    checkModeWhole(records, in.judgedAdvanced(m_model->isAdvancedView()), ocMode);
    importedvalues::explainRefusals(
        records, tr("The profile holds no curve optimizer mode this processor offers for this value."));
    // The section as a whole stays supported even if records in it were refused, so the refusals
    // show on the single records.
    in.setSupported(true);
    return 0;
}

// Asks whether the mode would have any effect once imported. It finds the records the import would
// use, goes through the reasons against the mode in turn, and at the end ties the dependent
// records to the mode's fate. The first reason that fits is the one the person reads.
void CpuCurveOptimizerModelHandler::checkModeWhole(
    QList<TuningRecord>& records, bool advanced, int ocMode) const
{
    // The import takes the last mode a whole number names; only that one counts.
    TuningRecord* mode = nullptr;
    for (TuningRecord& record : records)
        if (record.iConfigID == kModeId && importedvalues::wholeNumber(record.value))
            mode = &record;
    if (!mode || !mode->bSupported)
        return;
    const int modeId = mode->value.toInt();
    TuningRecord* method = importedvalues::lastRecord(records, kMethodId);
    TuningRecord* difference = importedvalues::lastRecord(records, kDifferenceId);
    // Off needs no offsets, so none of these conditions apply to it.
    if (modeId != kModeOff) {
        // The mode is applied with the manual offsets the file gives it, or with the automatic optimizer's
        // offsets of this processor; without either it would be the same as OFF.
        const bool automaticAvailable = m_model->isAutomaticMethodAvailable();
        // Starts from the method in use for the judged view. A supported method record in the file
        // overrides it, where true means Manual, as in importTuningRecords.
        bool manual = m_model->usesManualListsIn(advanced);
        if (automaticAvailable && method && method->bSupported)
            manual = method->value.toBool();
        if (ocMode == CpuCurveOptimizerModel::kOcModeManual) {
            // The page switches the optimizer off in Manual, and its offsets are not carried over a restart
            // there: nothing would write them.
            importedvalues::refuse(
                *mode, tr("With the Control Mode in Manual, the curve optimizer takes no offsets."));
        } else if (!m_model->tuningVisibleIn(advanced)) {
            // The import then takes the mode alone, and none of its offsets.
            importedvalues::refuse(
                *mode, tr("This processor takes no curve optimizer offsets from a profile."));
        } else if (!manual && !m_model->isModeOptimized(modeId)) {
            importedvalues::refuse(*mode, tr("This mode has not been optimized on this processor."));
        } else if (!m_model->modeOfferedIn(advanced, modeId)) {
            importedvalues::refuse(
                *mode, tr("The basic view offers the curve optimizer for all cores only."));
        } else if (manual) {
            // The import takes the last list of offsets the section holds, whichever scope it names.
            TuningRecord* offsets = nullptr;
            // lastRecord looks for a single id and would miss a later list of another scope. The
            // import would use that later list, so the search goes over all scopes.
            for (TuningRecord& record : records)
                if (isScope(record.iConfigID))
                    offsets = &record;
            if (!offsets) {
                importedvalues::refuse(*mode, tr("The profile holds no offsets for this mode."));
            } else if (offsets->iConfigID != modeId) {
                importedvalues::refuse(*mode, tr("The profile's last offsets are for another mode."));
            } else if (!offsets->bSupported) {
                importedvalues::refuseWith(*mode, *offsets);
            } else {
                // What reaches the hardware: each offset in the panel's range, less the difference offset
                // (which the panel takes off every mode but All Cores).
                int taken = 0;
                // Stays 0 for All Cores even if the file holds a difference, as the panel takes
                // none off in that mode. A difference that was refused is not counted either.
                if (modeId != kModeAllCores && difference && difference->bSupported)
                    taken = importedvalues::place(difference->value, differenceRange()).value;
                const auto placed
                    = importedvalues::placeList<int>(offsets->value, [this](int) { return offsetRange(); });
                // One offset that is still not 0 after the difference is enough to keep the mode.
                // A list that could not be placed counts as having none.
                const bool anyOffset
                    = placed && std::any_of(placed->cbegin(), placed->cend(), [taken](const auto& p) {
                          return CpuCurveOptimizerOffset::effectiveValue(p.value, taken) != 0;
                      });
                if (!anyOffset) {
                    importedvalues::refuse(*mode,
                        tr("Every offset of this mode is 0 here, the same as Curve Optimizer Mode - OFF."));
                    importedvalues::refuseWith(*offsets, *mode);
                }
            }
        }
    }
    // What belongs to the mode goes with it: the method, the difference offset and the offsets.
    for (TuningRecord& record : records)
        if (&record != mode
            && (record.iConfigID == kMethodId || record.iConfigID == kDifferenceId
                || isScope(record.iConfigID)))
            importedvalues::refuseWith(record, *mode);
}

int CpuCurveOptimizerModelHandler::recordTelemetrySnapshot()
{
    if (!m_model || !m_model->bIsCpuCurveOptimizerDashboardSupported() || !m_c.telemetry)
        return 0;
    // Reports the mode in force, not the one selected on the page, and below it the offsets in
    // force, which are read from the metrics values of the manual objects.
    const int mode = m_model->modeInForce();
    m_c.telemetry->logCurrentSystemState(QStringLiteral("CpuCurveOptimizerMode"), mode);
    const auto joined = [](const QList<int>& values) {
        QStringList texts;
        for (int value : values)
            texts << QString::number(value);
        return texts.join(QLatin1Char(','));
    };
    QList<int> values;
    if (mode == kModePerCore) {
        const QList<CpuCurveOptimizerOffset*>& cores = m_model->offsets(Scope::PerCore, false);
        // Slots without a core are left out, so the text has one number per present core: 8 slots
        // with 2 empty ones give 6 numbers, without telling which slots are missing.
        for (int slot = 0; slot < cores.size(); ++slot)
            if (slot < m_corePresent.size() && m_corePresent[slot])
                values << cores[slot]->iCpuCoOffsetValMetrics();
        m_c.telemetry->logCurrentSystemState(QStringLiteral("CpuCurveOptimizerData"), joined(values));
    } else if (mode == kModePerDie) {
        for (const CpuCurveOptimizerOffset* die : m_model->offsets(Scope::PerDie, false))
            values << die->iCpuCoOffsetValMetrics();
        m_c.telemetry->logCurrentSystemState(QStringLiteral("CpuCurveOptimizerData"), joined(values));
    } else if (mode == kModeAllCores) {
        const QList<CpuCurveOptimizerOffset*>& all = m_model->offsets(Scope::AllCores, false);
        // A single offset is logged as a number, where the other two modes log a comma-separated
        // text.
        if (!all.isEmpty())
            m_c.telemetry->logCurrentSystemState(
                QStringLiteral("CpuCurveOptimizerData"), all.first()->iCpuCoOffsetValMetrics());
    }
    return 0;
}

void CpuCurveOptimizerModelHandler::reportAutomaticResult(int modeId)
{
    if (!m_c.telemetry || !m_c.optimizer || !m_model)
        return;
    const WorkingOffsets working = m_c.optimizer->getWorkingOffsets(modeId);
    // A position the store does not cover is reported as 0, the same reading that
    // loadAutomaticOffsetsForMode uses for the page.
    const auto valueAt = [&](int i) { return i < working.values.size() ? working.values[i].value : 0; };
    // Off, an unknown mode and a per-die mode the processor does not offer leave the count at 0;
    // the list of texts is then empty and nothing is reported.
    int count = 0;
    if (modeId == kModeAllCores)
        count = 1;
    else if (modeId == kModePerDie && m_model->isPerDieSupported())
        count = m_iCcdCount;
    else if (modeId == kModePerCore)
        count = coreSlotCount();
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(valueAt(i));
    if (texts.isEmpty())
        return;
    m_c.telemetry->addJSONInfoToFile(
        QStringLiteral("Curve Optimizer"), QString::number(modeId), QStringLiteral("Value"), texts.join(','));
}

// ---------------------------------------------------------------------------------------------------------
// Panel states

void CpuCurveOptimizerModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    if (!m_model || c_iHardwareType != kHardwareCpu)
        return;
    // Page 1 is the dashboard. Page 2 holds the tuning panel and the profile panel, which the last
    // argument tells apart; any other page is ignored. A change on page 1 also reaches the
    // preferences through the connection made in qmlregister.
    if (c_iPage == 1)
        m_model->setBIsCpuCurveOptimizerControlMetricsExpanded(c_bExpanded);
    else if (c_iPage == 2 && c_bProfilePage)
        m_model->setBIsCpuCurveOptimizerControlProfileExpanded(c_bExpanded);
    else if (c_iPage == 2)
        m_model->setBIsCpuCurveOptimizerControlTuningExpanded(c_bExpanded);
}

int CpuCurveOptimizerModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    if (!m_model || c_iHardwareType != kHardwareCpu)
        return -1;
    // expanded is written only together with the result 0; with -1 the caller's variable keeps
    // what it held. Page 2 asks for more than the setter does: tuning must be supported and its
    // controls visible.
    if (c_iPage == 1 && m_model->bIsCpuCurveOptimizerDashboardSupported()) {
        expanded = m_model->bIsCpuCurveOptimizerControlMetricsExpanded();
        return 0;
    }
    if (c_iPage == 2 && m_model->bIsCpuCurveOptimizerTuningSupported()
        && m_model->bIsCpuCurveOptimizerTuningVisible()) {
        expanded = c_bProfilePage ? m_model->bIsCpuCurveOptimizerControlProfileExpanded()
                                  : m_model->bIsCpuCurveOptimizerControlTuningExpanded();
        return 0;
    }
    return -1;
}

void CpuCurveOptimizerModelHandler::saveAppliedState()
{
    // The tuning state is stored when this is called, unlike the dashboard state, which is stored
    // as it changes.
    if (m_model)
        setPreference(kTuningSection, m_model->bIsCpuCurveOptimizerControlTuningExpanded());
}

void CpuCurveOptimizerModelHandler::restoreSavedState()
{
    if (!m_model)
        return;
    // Without a stored value the panel starts expanded, as the dashboard panel does.
    const QVariant stored = preference(kTuningSection);
    m_model->setBIsCpuCurveOptimizerControlTuningExpanded(stored.isValid() ? stored.toBool() : true);
}

void CpuCurveOptimizerModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    if (!m_model)
        return;
    // Kind 0 opens the dashboard panel and kind 1 the tuning panel. Kind 2 sets the profile panel,
    // which takes over the state of the dashboard (source 1) or of the tuning panel (source 2) and
    // is expanded for any other source.
    if (c_iKind == 0) {
        m_model->setBIsCpuCurveOptimizerControlMetricsExpanded(true);
    } else if (c_iKind == 1) {
        m_model->setBIsCpuCurveOptimizerControlTuningExpanded(true);
    } else if (c_iKind == 2 && isProcessorType(c_iHardwareType)) {
        bool value = true;
        if (c_iSource == 1)
            value = m_model->bIsCpuCurveOptimizerControlMetricsExpanded();
        else if (c_iSource == 2)
            value = m_model->bIsCpuCurveOptimizerControlTuningExpanded();
        m_model->setBIsCpuCurveOptimizerControlProfileExpanded(value);
    }
}

// ---------------------------------------------------------------------------------------------------------
// What the controller asks

void CpuCurveOptimizerModelHandler::formatTimeRemaining(QString& out, const int& c_iSeconds)
{
    out = formatHhMmSs(c_iSeconds);
}

void CpuCurveOptimizerModelHandler::removeStore()
{
    if (m_c.optimizer)
        m_c.optimizer->removeStore();
}

void CpuCurveOptimizerModelHandler::stopAutomaticOptimization()
{
    if (m_c.optimizer)
        m_c.optimizer->stopOptimization();
}

void CpuCurveOptimizerModelHandler::stopAutomaticAndClearRetention()
{
    // Does what stopAutomaticOptimization does and then drops the retention as well, which that
    // method leaves in place.
    if (m_c.optimizer)
        m_c.optimizer->stopOptimization();
    if (m_c.controller)
        m_c.controller->removeCoRetention();
}

void CpuCurveOptimizerModelHandler::showRetentionPopUp()
{
    // Without an optimizer the method reads as Off and the function returns early. That early
    // return is what allows m_c.optimizer to be used further down without a test.
    const int recorded = m_c.optimizer ? m_c.optimizer->getCurrentMethod() : kModeOff;
    if (!isScope(recorded)) {
        // Nothing to take up: the retained state must not hold the program in the automatic run.
        if (m_c.controller) {
            // The program's automatic-run state is cleared along with the retention; clearing just
            // one would leave a trace of a run that has nothing to continue.
            m_c.controller->setAutomaticCurveOptimizerAppState(false);
            m_c.controller->removeCoRetention();
        }
        return;
    }
    // The pop-up's content is prepared before the signal below opens it, so it does not appear
    // with an earlier text.
    updatePopUpInfoToStopAutomaticOptimization();
    // Opened now, so the person sees at once that a run is being taken up and can stop it.
    if (m_model)
        emit m_model->showCpuCurveOptimizerPopUp();
    // The run is taken up through the optimizer's own next step, from the method it has recorded,
    // and not started afresh.
    m_c.optimizer->processCurveOptimizerOptimizationNextStep();
}
