// The memory handler's registration and the operations that move the page outside the Apply road:
// discarding edits, resetting to stock, the metrics tick, the Basic/Advanced view, the firmware reset of the
// memory parameters, the panels' expanded states and the page state kept in the preferences.
#include "MemoryModelHandler.h"

#include "MemDFPStateModel.h"
#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryIds.h"
#include "MemoryModel.h"
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SettingValues.h"

#include <QQmlEngine>

namespace {

constexpr const char* kModule = "IXUMemoryModel";

// Hardware types the memory handler serves.
constexpr int kTypeSystem = 1;
constexpr int kTypeMemory = 4;

// What getControlExpandedState reports: the panels agree (the flag is theirs), or they differ or there
// are none.
constexpr int kPanelsAgree = 17;
constexpr int kPanelsDiffer = 16;

// Pages of the expanded states.
constexpr int kDashboardPage = 1;
constexpr int kTuningPage = 2;

bool servesType(int type)
{
    return type == kTypeSystem || type == kTypeMemory;
}

// The models the QML singletons hand out: those of the handler that registered last. The types are
// registered once per process; every engine made afterwards asks for the singletons anew.
MemoryModel* s_qmlModel = nullptr;
MemDFPStateModel* s_qmlDfPStateModel = nullptr;

template <typename T> QObject* handOut(T* object)
{
    // The handler owns the models; no engine may delete them.
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

void registerQmlTypes()
{
    static const bool registered = [] {
        qmlRegisterSingletonType<MemoryModel>(
            kModule, 1, 0, "MemoryModel", [](QQmlEngine*, QJSEngine*) { return handOut(s_qmlModel); });
        qmlRegisterType<DFPStateCompDetails>(kModule, 1, 0, "DFPStateCompDetails");
        qmlRegisterType<MemDFPStateRow>(kModule, 1, 0, "MemDFPStateRow");
        qmlRegisterType<MemoryControl>(kModule, 1, 0, "MemoryControl");
        qmlRegisterType<MemoryCompDetails>(kModule, 1, 0, "MemoryCompDetails");
        qmlRegisterType<MemoryCompCoupleMode>(kModule, 1, 0, "MemoryCompCoupleMode");
        qmlRegisterSingletonType<MemDFPStateModel>(kModule, 1, 0, "MemDFPStateModel",
            [](QQmlEngine*, QJSEngine*) { return handOut(s_qmlDfPStateModel); });
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

// ---- registration

int MemoryModelHandler::qmlregister(QQmlApplicationEngine*)
{
    createModels();
    s_qmlModel = m_model;
    s_qmlDfPStateModel = m_dfPStateModel;
    registerQmlTypes();
    buildMemoryPage();
    return 0;
}

bool MemoryModelHandler::isHardwareSupported(const int& c_iHardwareType)
{
    if (!servesType(c_iHardwareType) || !m_accessor)
        return false;
    int capabilities = 0;
    const bool supported = m_accessor->getOverclockingCapabilities(capabilities) == 0
        && (capabilities & memid::kMemoryCapabilityBit) != 0;
    if (m_model)
        m_model->setBMemoryOcCapable(supported);
    return supported;
}

int MemoryModelHandler::recordTelemetrySnapshot()
{
    // The usage record keeps no memory values.
    return 0;
}

// ---- what the system page asks

bool MemoryModelHandler::isXPRFSupported() const
{
    return m_bXPRFGroupAvailable && m_model->getIXprfProfileCount() != 0;
}

bool MemoryModelHandler::isXPRFOTFSupported() const
{
    return m_model && m_model->getBXprfOtfAvailable();
}

int MemoryModelHandler::getCurrentXPRFMode() const
{
    return m_model ? m_model->getIAppliedXprfModeID() : memid::kXprfModeOff;
}

int MemoryModelHandler::getTuningXPRFMode() const
{
    return m_model ? m_model->getIXprfModeID() : memid::kXprfModeOff;
}

void MemoryModelHandler::setTuningXPRFMode(const int& c_iModeID)
{
    const int index = m_model ? m_model->getXprfModeIndex(c_iModeID) : -1;
    if (index >= 0)
        m_model->handleXPRFModeChange(index);
}

// ---- discard, reset, tick, view

int MemoryModelHandler::discardTuning(const int& c_iHardwareType)
{
    if (!servesType(c_iHardwareType) || !m_model)
        return -1;
    const bool reloaded = !m_bResetInProgress && m_bXPRFGroupAvailable && showXprfInForce();
    for (MemoryControl* control : groups()) {
        for (QObject* object : control->getListMemoryControl()) {
            if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object)) {
                couple->setBCoupleModeTuningValue(couple->getBCoupleModeMetricsValue());
                continue;
            }
            auto* item = qobject_cast<MemoryCompDetails*>(object);
            if (!item)
                continue;
            const QVariant current = item->getVarMetricsRaw();
            if (reloaded && item->isFollowingProfile()) {
                if (item->getBIsCompManualVisible())
                    item->setBIsCompInManual(true);
                // The value in force is not the profile's: show it, marked as changed from the profile.
                if (!sameSettingValue(item->getIDataType(), current, item->getVarXprfProfileVal()))
                    item->setVarTuningVal(current);
                continue;
            }
            item->setVarTuningVal(valueInForce(item));
            if (item->getBIsCompManualVisible())
                item->setBIsCompInManual(false);
        }
    }
    if (reloaded)
        m_model->setBShowMemoryParamters(
            preferenceBool(memid::kTuningSection, memid::kShowParametersKey, false));
    return 0;
}

QVariant MemoryModelHandler::valueInForce(const MemoryCompDetails* item) const
{
    const QVariant current = item->getVarMetricsRaw();
    const QVariantList buffer = item->getVarlDataBuffer();
    if (!m_listVoltageIds.contains(item->getIConfigID()) || buffer.isEmpty())
        return current;
    // A voltage lands on its list: the last entry not above the value in force, else the first.
    QVariant value = buffer.first();
    for (const QVariant& entry : buffer) {
        if (entry.toDouble() <= current.toDouble())
            value = entry;
    }
    return value;
}

int MemoryModelHandler::resetTuningToStock(const int& c_iHardwareType)
{
    // A board that offers no reset of the memory keeps the memory as it is, also under the System card's.
    if (!servesType(c_iHardwareType) || !m_model || !m_model->isResetSupported())
        return -1;
    if (m_bXPRFGroupAvailable) {
        m_bResetInProgress = true;
        if (m_model->getIXprfModeID() != memid::kXprfModeOff)
            m_model->loadXPRFProfileValuesToTuning(false);
        const int off = m_model->getXprfModeIndex(memid::kXprfModeOff);
        m_model->setIPendingXprfModeIndex(off);
        m_model->setIMemXPRFModeTuning(off);
        m_model->setIPendingXprfProfileIndex(0);
        m_model->setIMemXPRFProfileTuning(0);
    }
    discardTuning(c_iHardwareType);
    m_bResetInProgress = false;
    // Stock couples PMIC VDD and VDDQ.
    if (MemoryControl* voltages = m_model->getMemoryControl(memid::kVoltageIndex)) {
        for (QObject* object : voltages->getListMemoryControl()) {
            if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object)) {
                couple->setBCoupleModeTuningValue(true);
                break;
            }
        }
    }
    resetExpandedStates(kTuningPage, c_iHardwareType, 0);
    // Only the page changes; the result is -1 whatever the type, as for the cores.
    return -1;
}

int MemoryModelHandler::refreshValues()
{
    if (!m_model || !m_accessor)
        return -1;
    // One read of the DF P-states a tick: the table was built when the hardware had them.
    if (m_bDfPStateTableBuilt)
        refreshDFPStateTable();
    int status = -1;
    if (m_bXPRFGroupAvailable) {
        ListValue mode { memid::kXprfModeOff, 0 };
        status = m_accessor->getListValueByID(memid::kXprfMode, mode);
        if (status == 0 && mode.first == memid::kXprfModeOnTheFly) {
            bool active = false;
            status = m_accessor->getValueByIDBool(memid::kXprfActivation, active);
            if (status == 0) {
                m_model->setBXPRFProfileActiveStatus(active);
                m_model->setStrXPRFProfileActiveValue(active ? tr("Active") : tr("Inactive"));
                m_model->setStrTextXPRFProfileActivateButton(
                    active ? tr("Deactivate OTF") : tr("Activate OTF"));
            }
        }
    }
    if (m_bLiveSocVoltage) {
        if (MemoryControl* voltages = m_model->getMemoryControl(memid::kVoltageIndex)) {
            for (MemoryCompDetails* item : voltages->settings()) {
                if (item->getIConfigID() != memid::kSocVoltage)
                    continue;
                double volts = 0.0;
                status = m_accessor->getValueByIDDouble(memid::kSocVoltage, volts);
                // Rounded to the setting's decimals through a C-locale text, whatever the user's locale.
                if (status == 0)
                    item->setMetricsValue(
                        QString::number(volts, 'f', item->getIDecimalPrecision()).toDouble());
            }
        }
    }
    return status;
}

void MemoryModelHandler::handleHardwareViewChanged(const int& c_iHardwareType, const int& c_iHardwareView)
{
    if (c_iHardwareType == kTypeMemory && m_model)
        m_model->setApplicationView(c_iHardwareView);
}

int MemoryModelHandler::getPersistenceState(const int& c_iHardwareType)
{
    if (!servesType(c_iHardwareType) || !m_model)
        return 0;
    // The firmware's reset of the memory parameters takes effect at the next start.
    return m_model->isResetSupported() ? 2 : 0;
}

int MemoryModelHandler::readStockValues(const int& c_iHardwareType, CompDataGroup& out)
{
    if (!servesType(c_iHardwareType) || !m_model || !m_model->isResetSupported())
        return -1;
    const int status = m_accessor ? m_accessor->resetMemoryParameters() : -1;
    if (status == 0) {
        // The firmware brings stock into force at the next start: no profile mode, nothing to activate
        // again, no setting of its own to write again. What is in force stays until then.
        m_confirmed.waits(kModeKey, memid::kXprfModeOff);
        m_confirmed.waits(kProfileKey, 0);
        m_confirmed.waits(kActivationKey, false);
        for (const int key : m_confirmed.keys())
            if (ConfirmedState::idOf(key) != memid::kXprfMode
                && ConfirmedState::idOf(key) != memid::kXprfProfile
                && ConfirmedState::idOf(key) != memid::kXprfActivation)
                m_confirmed.waits(key, QVariant());
    }
    if (status != 0) {
        // What stays in the group is what the controller reports as not reset.
        out.strHardwareName = memoryHardwareName();
        out.iHandlerConfigID = kConfigId;
        CompData entry;
        entry.iConfigID = kConfigId;
        entry.strCompConfigName = memoryHardwareName();
        out.listCompData.append(entry);
    }
    return status;
}

// ---- expanded states

void MemoryModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != kTypeMemory || !m_model)
        return;
    PreferencesIOHandler::Batch batch(m_preferences);
    if (c_iPage == kDashboardPage) {
        if (m_bXPRFGroupAvailable)
            m_model->setBIsMemoryXPRFDashboardExpanded(c_bExpanded);
        if (m_dfPStateModel && m_dfPStateModel->getBDFPStateVisible())
            m_dfPStateModel->setBIsDFPStateDashboardExpanded(c_bExpanded);
        for (MemoryControl* control : groups()) {
            if (control->getBMemoryControlMetricsVisible())
                control->setBIsMemoryControlMetricsExpanded(c_bExpanded);
        }
    } else if (c_iPage == kTuningPage) {
        for (MemoryControl* control : groups()) {
            if (!control->getBMemoryControlTuningExpanderButtonVisible()
                || !control->getBMemoryControlTuningVisible())
                continue;
            if (c_bProfilePage)
                control->setBIsMemoryControlProfileExpanded(c_bExpanded);
            else
                control->setBIsMemoryControlTuningExpanded(c_bExpanded);
        }
    }
}

int MemoryModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    if (c_iHardwareType != kTypeMemory)
        return -1;
    QList<bool> states;
    if (m_model && c_iPage == kDashboardPage) {
        if (m_bXPRFGroupAvailable)
            states << m_model->getBIsMemoryXPRFDashboardExpanded();
        if (m_dfPStateModel && m_dfPStateModel->getBDFPStateVisible())
            states << m_dfPStateModel->getBIsDFPStateDashboardExpanded();
        for (const MemoryControl* control : groups()) {
            if (control->getBMemoryControlMetricsVisible())
                states << control->getBIsMemoryControlMetricsExpanded();
        }
    } else if (m_model && c_iPage == kTuningPage) {
        for (const MemoryControl* control : groups()) {
            if (!control->getBMemoryControlTuningExpanderButtonVisible()
                || !control->getBMemoryControlTuningVisible())
                continue;
            states << (c_bProfilePage ? control->getBIsMemoryControlProfileExpanded()
                                      : control->getBIsMemoryControlTuningExpanded());
        }
    }
    if (states.isEmpty() || states.count(states.first()) != states.size())
        return kPanelsDiffer;
    expanded = states.first();
    return kPanelsAgree;
}

void MemoryModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    if (!m_model)
        return;
    PreferencesIOHandler::Batch batch(m_preferences);
    switch (c_iKind) {
    case 0:
        if (m_bXPRFGroupAvailable)
            m_model->setBIsMemoryXPRFDashboardExpanded(true);
        if (m_dfPStateModel && m_dfPStateModel->getBDFPStateVisible())
            m_dfPStateModel->setBIsDFPStateDashboardExpanded(true);
        for (MemoryControl* control : groups())
            control->setBIsMemoryControlMetricsExpanded(true);
        break;
    case 1:
        if (m_bXPRFGroupAvailable)
            m_model->setBShowMemoryParamters(false);
        for (MemoryControl* control : groups()) {
            control->setBIsMemoryControlTuningExpanded(true);
            for (MemoryCompDetails* item : control->settings())
                item->setBIsCompInManual(false);
        }
        break;
    case 2: {
        if (!servesType(c_iHardwareType))
            break;
        // The profile view starts from the Dashboard's states (source 1), the Workspace's (2) or all open.
        const bool fromSaved = c_iSource == 1 || c_iSource == 2;
        if (m_bXPRFGroupAvailable)
            m_model->setBShowMemoryParamters(
                fromSaved && preferenceBool(memid::kTuningSection, memid::kShowParametersKey, false));
        for (MemoryControl* control : groups()) {
            bool state = true;
            if (c_iSource == 1)
                state = control->getBIsMemoryControlMetricsExpanded();
            else if (c_iSource == 2)
                state = control->getBIsMemoryControlTuningExpanded();
            control->setBIsMemoryControlProfileExpanded(state);
            if (c_iSource != 0)
                continue;
            for (MemoryCompDetails* item : control->settings()) {
                if (!followsLoadedProfile(item))
                    item->setBIsCompInManual(false);
            }
        }
        break;
    }
    default:
        break;
    }
}

// ---- the Workspace state in the preferences

void MemoryModelHandler::saveAppliedState()
{
    if (!m_model || !m_preferences)
        return;
    // About eighty keys: one write of the file.
    PreferencesIOHandler::Batch batch(m_preferences);
    const QString tuning = QLatin1String(memid::kTuningSection);
    const QString manual = QLatin1String(memid::kManualStateSection);
    for (const MemoryControl* control : groups()) {
        m_preferences->setValue(tuning, QString::number(control->getIControlPreferenceID()),
            control->getBIsMemoryControlTuningExpanded());
        for (const MemoryCompDetails* item : control->settings()) {
            // The profile decides the manual state of what it drives.
            if (item->getBIsCompManualVisible() && !followsLoadedProfile(item))
                m_preferences->setValue(manual, manualStateKey(item), item->getBIsCompInManual());
        }
    }
    m_preferences->setValue(
        tuning, QString::number(memid::kShowParametersKey), m_model->getBShowMemoryParamters());
}

void MemoryModelHandler::restoreSavedState()
{
    if (!m_model)
        return;
    if (m_bXPRFGroupAvailable)
        m_model->setBShowMemoryParamters(
            preferenceBool(memid::kTuningSection, memid::kShowParametersKey, false));
    for (MemoryControl* control : groups()) {
        control->setBIsMemoryControlTuningExpanded(
            preferenceBool(memid::kTuningSection, control->getIControlPreferenceID(), true));
        for (MemoryCompDetails* item : control->settings()) {
            if (!followsLoadedProfile(item))
                item->setBIsCompInManual(
                    preferenceBool(memid::kManualStateSection, manualStateKey(item), false));
        }
    }
}
