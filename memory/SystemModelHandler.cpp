/*
 * Keeps one system-wide tuning mode in step with two separate choices, the processor's operating
 * mode and the memory profile. qmlregister creates the model, builds the dashboard and the tuning
 * view and connects the signals. A pick in the switch runs handleSystemTuningModeChanged, which
 * sets the two areas; their reports return through handleXPRFModeChanged and
 * handleOCModeTuningChanged, which derive the mode in force and pass it to showMode.
 * m_iPendingOcMode holds an operating mode that waits for the memory profile. The dashboard tiles'
 * open states are read from the preferences and saved back on change.
 */
#include "SystemModelHandler.h"

#include "CpuShared.h"
#include "LiveStatusModelHandler.h"
#include "MemoryIds.h"
#include "MemoryModelHandler.h"
#include "OcModelHandler.h"
#include "PreferencesIOHandler.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"
#include "SystemKeyValueModel.h"
#include "SystemModel.h"
#include "SystemModelControlComp.h"
#include "SystemTuningSources.h"
#include "SystemTuningSwitch.h"
#include "SystemUtils.h"

#include <array>

namespace {

// Overclocking capability bits: the processor's operating modes, and memory tuning with memory profiles.
constexpr int kOcModesCapabilityBit = 4;

// Preferences.json: the dashboard tiles' expanded states, by tile index.
const QString kDashboardSection = QString::fromLatin1(memid::kDashboardSection);
// Both tables are indexed by SystemModelControlComp::Index, so their order must follow that enum:
// the Ram tile, index 3, is kept under "1009".
const std::array<QString, 4> kTilePreferenceKeys { QStringLiteral("1003"), QStringLiteral("1007"),
    QStringLiteral("1008"), QStringLiteral("1009") };
const std::array<QString, 4> kExpandedStateKeys { QStringLiteral("SystemControlLiveStatusExpandedState"),
    QStringLiteral("SystemControlSystemExpandedState"), QStringLiteral("SystemControlCPUExpandedState"),
    QStringLiteral("SystemControlRAMExpandedState") };

// The page and card numbers that callers of setControlExpandedState and getControlExpandedState
// pass in.
constexpr int kDashboardPage = 1;
constexpr int kTuningPage = 2;
constexpr int kSystemCard = 1;

const QString kDefaultIcon = QStringLiteral("qrc:/Img/default-tuning.png");
const QString kAutoIcon = QStringLiteral("qrc:/Img/auto-mode-small.png");
const QString kCustomIcon = QStringLiteral("qrc:/Img/custom-tuning-small.png");

} // namespace

// Every call makes three new adapters; getInstance calls this once, when it creates the handler.
SystemModelHandler::Collaborators SystemModelHandler::Collaborators::program()
{
    Collaborators c;
    c.accessor = SDKAccessor::getInstance();
    c.preferences = PreferencesIOHandler::getInstance();
    // The adapters live as long as the program's handlers they forward to.
    c.liveStatus = new LiveStatusOf(LiveStatusModelHandler::getInstance());
    c.ocModes = new OcModesOf(OcModelHandler::getInstance());
    c.memoryProfiles = new MemoryProfilesOf(MemoryModelHandler::getInstance());
    c.processorName = SystemUtils::getProcessorName();
    c.memoryDescription = SystemUtils::getMemoryDescription();
    return c;
}

SystemModelHandler::SystemModelHandler(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_accessor(collaborators.accessor)
    , m_preferences(collaborators.preferences)
    , m_liveStatus(collaborators.liveStatus)
    , m_ocModes(collaborators.ocModes)
    , m_memoryProfiles(collaborators.memoryProfiles)
    , m_strProcessorName(std::move(collaborators.processorName))
    , m_strMemoryDescription(std::move(collaborators.memoryDescription))
{
}

SystemModelHandler::~SystemModelHandler()
{
    // The model received this object as its handler, not as its QObject parent, so it has to be
    // deleted here. The tiles and controls are the model's children and go with it.
    delete m_pModel;
}

SystemModelHandler* SystemModelHandler::getInstance()
{
    static SystemModelHandler* instance = nullptr;
    if (!instance)
        instance = new SystemModelHandler(Collaborators::program());
    return instance;
}

int SystemModelHandler::capabilityWord() const
{
    int word = 0;
    // No accessor and a failed query both read as "no capability", so callers can test bits
    // without checking for errors.
    if (!m_accessor || m_accessor->getOverclockingCapabilities(word) != 0)
        return 0;
    return word;
}

bool SystemModelHandler::isSystemTuningSupported()
{
    const int word = capabilityWord();
    // The capability constants are masks, not bit positions: a word of 4 passes this test at once,
    // without asking for the memory component.
    if (word & kOcModesCapabilityBit)
        return true;
    if (!(word & memid::kMemoryCapabilityBit))
        return false;
    ComponentDetails details {};
    int scale = 1;
    // m_accessor needs no null check here: without an accessor the word is 0 and the method has
    // already returned. The memory bit alone is not enough; the profile setting must also be
    // readable and tunable.
    return m_accessor->getComponentDetails(memid::kXprfMode, details, scale) == 0 && details.isTunable != 0;
}

int SystemModelHandler::qmlregister(QQmlApplicationEngine* engine)
{
    Q_UNUSED(engine);
    // The model exists after the first call, so a repeated call neither registers the types again
    // nor doubles the tiles and connections.
    if (m_pModel)
        return 0;
    m_pModel = new SystemModel(this);
    registerCreatableType<SystemTuningSwitchComp>("IXUSystemModel", "SystemTuningSwitchComp");
    registerSingletonObject<SystemModel>("IXUSystemModel", "SystemModel", m_pModel);
    // The model is registered before this check, so the QML singleton exists even when a source is
    // absent; its lists then stay empty and tuning stays unsupported.
    if (!m_liveStatus || !m_ocModes || !m_memoryProfiles)
        return -1;
    // Both support flags must be set before the build steps, which choose the switch entries,
    // controls and connections by them. The dashboard line also reads the profile flag as soon as
    // the operating mode is reported.
    m_bIsOcSupported = m_ocModes->isFeatureSupported();
    // The memory page may list profiles where the hardware allows no memory tuning; the switch offers them
    // only where the System card counts as tunable for them.
    m_bIsXPRFSupported
        = m_memoryProfiles->isXPRFSupported() && (capabilityWord() & memid::kMemoryCapabilityBit) != 0;
    buildDashboard();
    buildTuningView();
    return 0;
}

SystemModelControlComp* SystemModelHandler::makeControl(int index, const QString& name,
    const QString& additionalText, QObject* content, bool expanderVisible) const
{
    // Created without a parent; appendDashboardTile or appendTuningControl makes it a child of the
    // model. The index is used unchecked for the key table below, so it must be 0 to 3.
    auto* control = new SystemModelControlComp;
    control->setISystemModelControlCompIndex(index);
    control->setExpandedStateKey(kExpandedStateKeys[static_cast<std::size_t>(index)]);
    control->setStrSystemModelControlCompName(name);
    control->setStrSystemModelControlCompAdditionalText(additionalText);
    control->setBSystemModelControlCompExpanderButtonVisible(expanderVisible);
    control->setObjSystemModelControlComp(content);
    return control;
}

void SystemModelHandler::buildDashboard()
{
    // Parented to the model because the tile does not own its content: it keeps a QPointer, which
    // would turn null if the line were deleted.
    auto* tuningMode = new SystemKeyValueModel(m_pModel);
    tuningMode->setStrDisplayKeyName(tr("Tuning Mode"));
    tuningMode->setStrDisplayIconName(kDefaultIcon);

    // The order has to match SystemModelControlComp::Index, since handleOcModeDashboardChanged
    // fetches the Tuning tile by using System (1) as a list position.
    const std::array<SystemModelControlComp*, 4> tiles {
        makeControl(SystemModelControlComp::LiveStatus, tr("Gauges"), QString(), m_liveStatus->model(), true),
        makeControl(SystemModelControlComp::System, tr("Tuning"), QString(), tuningMode, true),
        makeControl(SystemModelControlComp::Cpu, tr("CPU"), m_strProcessorName, m_ocModes->model(), true),
        // Shown whether or not the memory offers profiles: the clocks are worth seeing anyway.
        makeControl(
            SystemModelControlComp::Ram, tr("RAM"), m_strMemoryDescription, m_memoryProfiles->model(), true),
    };
    for (SystemModelControlComp* tile : tiles) {
        const auto index = static_cast<std::size_t>(tile->getISystemModelControlCompIndex());
        tile->setBIsSystemModelControlCompExpanded(
            cputext::preferenceFlag(m_preferences, kDashboardSection, kTilePreferenceKeys[index]));
        m_pModel->appendDashboardTile(tile);
    }

    connect(m_liveStatus, &SystemLiveStatus::notifyLiveStatusSystemCompVisiblity, this,
        &SystemModelHandler::handleLiveStatusSystemCompVisiblity);
    connect(m_ocModes, &SystemOcModes::notifyCurrentOCModeChanged, this,
        &SystemModelHandler::handleOcModeDashboardChanged);
    connect(m_pModel, &SystemModel::toggleAllLiveStatusSystemComponentVisiblity, this,
        &SystemModelHandler::handleAllLiveStatusSystemComponentVisiblity);
    // After the states were read, so reading them writes nothing back.
    for (SystemModelControlComp* tile : tiles) {
        connect(tile, &SystemModelControlComp::notifyBSystemModelControlCompExpandedChanged, this,
            &SystemModelHandler::saveControlExpandedState);
    }
    // These requests come last because the slots that take the answers need the connections above,
    // and the operating-mode slot also needs the Tuning tile in the model's list. Made earlier,
    // the first values would be lost.
    m_liveStatus->emitSystemCompVisibility();
    m_ocModes->emitCurrentOCMode();
    m_pModel->setBSystemTuningModeMetricsVisible(true);
}

void SystemModelHandler::buildTuningView()
{
    // With neither area tunable the switch is not built, and bSystemTuningSupported keeps its
    // initial false.
    if (!m_bIsOcSupported && !m_bIsXPRFSupported)
        return;

    struct Choice {
        QString name;
        QString toolTip;
        QString icon;
        bool visible;
    };
    // The position in this list becomes the entry's index and must equal the SystemModel::Mode
    // value: Default 0, Auto Overclock 1, Custom 2. Insert nothing before or between them.
    QList<Choice> choices {
        { tr("Default"), tr("Default system settings"), QStringLiteral("qrc:/Img/default-tuning64.png"),
            true },
    };
    if (m_bIsOcSupported) {
        choices.append(
            { tr("Auto Overclock"), tr("Automatically adjust CPU and RAM to predefined overclocked settings"),
                QStringLiteral("qrc:/Img/overclock-icon.png"), true });
        // Offered only while the processor and memory choices add up to no other mode.
        choices.append({ tr("Custom"),
            tr("Customize overclocking parameters within allowed limits for personalized tuning"),
            QStringLiteral("qrc:/Img/custom-tuning64.png"), false });
    } else {
        choices.append(
            { tr("Auto Overclock"), tr("Automatically adjust RAM to predefined overclocked settings"),
                QStringLiteral("qrc:/Img/overclock-icon.png"), true });
    }
    // The model owns the switch list, as the control holding it keeps no ownership of its content.
    auto* switchList = new SystemTuningSwitchList(m_pModel);
    switchList->setStrSystemTuningSwitchTitle(tr("Tuning Mode"));
    for (int index = 0; index < choices.size(); ++index) {
        const Choice& choice = choices.at(index);
        auto* entry = new SystemTuningSwitchComp;
        entry->setISwitchCompIndex(index);
        entry->setStrSwitchCompName(choice.name);
        entry->setStrSwitchCompToolTip(choice.toolTip);
        entry->setStrSystemTuningModeIcon(choice.icon);
        entry->setBSwitchCompVisible(choice.visible);
        entry->setBSwitchCompEnabled(true);
        entry->setBSwitchCompSelected(index == SystemModel::Default);
        switchList->appendSwitch(entry);
    }

    // This control must be appended first: setSwitchEntryVisible looks for the switch in tuning
    // control 0. The tuning controls are made without an expander, so setControlExpandedState has
    // no effect on them.
    m_pModel->appendTuningControl(makeControl(SystemModelControlComp::System, QString(),
        tr("Use the following control to tune all your hardware at once."), switchList, false));
    if (m_bIsOcSupported) {
        m_pModel->appendTuningControl(makeControl(
            SystemModelControlComp::Cpu, tr("CPU"), m_strProcessorName, m_ocModes->model(), false));
        connect(m_ocModes, &SystemOcModes::notifySystemTuningOCModeSelectedChanged, this,
            &SystemModelHandler::handleOCModeSelectedChanged);
        connect(m_ocModes, &SystemOcModes::notifyTuningOCModeChanged, this,
            &SystemModelHandler::handleOCModeTuningChanged);
    }
    if (m_bIsXPRFSupported) {
        m_pModel->appendTuningControl(makeControl(SystemModelControlComp::Ram, tr("RAM"),
            m_strMemoryDescription, m_memoryProfiles->model(), false));
        connect(m_memoryProfiles, &SystemMemoryProfiles::notifyXPRFModeChange, this,
            &SystemModelHandler::handleXPRFModeChanged);
        // Derives the starting mode from both areas by the same rule that later changes use.
        handleXPRFModeChanged(m_memoryProfiles->getTuningXPRFMode());
    } else {
        // The operating modes are surely supported here, because the check at the top returned
        // when both areas were unsupported. With no memory profile to weigh, the operating mode
        // alone decides.
        const int ocMode = m_ocModes->getTuningOcMode();
        m_iPendingOcMode = ocMode;
        showMode(ocMode == kOcModeAutoOverclock ? SystemModel::AutoOverclock
                : ocMode == kOcModeDefault      ? SystemModel::Default
                                                : SystemModel::Custom);
    }
    // Only now: the mode derived above is what is in force, not a pick to act on.
    connect(m_pModel, &SystemModel::iSystemTuningModeSelectedChanged, this,
        &SystemModelHandler::handleSystemTuningModeChanged);
    if (m_bIsOcSupported) {
        connect(m_pModel, &SystemModel::confirmSystemTuningOCModeManual, this,
            &SystemModelHandler::handleConfirmManualModeChange);
    }
    // Set last, since the property sends no signal: QML that reads true finds the complete view.
    m_pModel->setBSystemTuningSupported(true);
}

void SystemModelHandler::showMode(int mode)
{
    // The order keeps the switch from having a hidden entry selected. Custom is revealed before it
    // is selected, and on leaving it the other mode is selected before Custom is hidden.
    // setSystemTuningMode can also start handleSystemTuningModeChanged when the selected mode
    // changes.
    if (mode == SystemModel::Custom) {
        m_pModel->setSwitchEntryVisible(SystemModel::Custom, true);
        m_pModel->setSystemTuningMode(mode);
    } else {
        m_pModel->setSystemTuningMode(mode);
        m_pModel->setSwitchEntryVisible(SystemModel::Custom, false);
    }
}

bool SystemModelHandler::xprfOff() const
{
    return m_memoryProfiles->getTuningXPRFMode() == memid::kXprfModeOff;
}

// ---- the rules

void SystemModelHandler::handleSystemTuningModeChanged(const int& c_iSystemTuningModeSelected)
{
    // Custom falls to the default branch on purpose: it names a mix of the two areas' choices and
    // has no setting of its own to apply. This also keeps m_iPendingOcMode intact when Custom is
    // shown halfway through a change to Auto Overclock.
    switch (c_iSystemTuningModeSelected) {
    case SystemModel::Default:
        // Drops a waiting Auto Overclock first, so that a later profile report cannot start it.
        // When both areas were on and report back at once, the mode passes through Custom: the
        // processor is at its default while the profile is still on, and the profile going off
        // then completes Default.
        m_iPendingOcMode = 0;
        if (m_bIsOcSupported)
            m_ocModes->setTuningOcMode(kOcModeDefault);
        if (m_bIsXPRFSupported)
            m_memoryProfiles->setTuningXPRFMode(memid::kXprfModeOff);
        break;
    case SystemModel::AutoOverclock:
        // With profiles supported but off, the profile goes first and the operating mode waits in
        // m_iPendingOcMode. With a profile already on, or no profile support, the operating mode
        // is set directly. If a profile is on and there are no operating modes, nothing is left to
        // do.
        if (m_bIsXPRFSupported && xprfOff()) {
            // The operating mode follows once the memory-profile mode has (the memory page may ask first).
            m_iPendingOcMode = kOcModeAutoOverclock;
            m_memoryProfiles->setTuningXPRFMode(m_memoryProfiles->isXPRFOTFSupported()
                    ? memid::kXprfModeOnTheFly
                    : memid::kXprfModePersistent);
        } else if (m_bIsOcSupported) {
            m_ocModes->setTuningOcMode(kOcModeAutoOverclock);
        }
        break;
    default:
        break;
    }
}

void SystemModelHandler::handleXPRFModeChanged(const int& c_iXPRFMode)
{
    const bool off = c_iXPRFMode == memid::kXprfModeOff;
    // Without operating modes the 0 is never compared: a profile that is on means Auto Overclock,
    // one that is off means Default, and Custom cannot arise. That fits the switch, which has no
    // Custom entry then.
    const int ocMode = m_bIsOcSupported ? m_ocModes->getTuningOcMode() : 0;
    if (!off && (!m_bIsOcSupported || ocMode == kOcModeAutoOverclock))
        showMode(SystemModel::AutoOverclock);
    else if (off && (!m_bIsOcSupported || ocMode == kOcModeDefault))
        showMode(SystemModel::Default);
    else
        showMode(SystemModel::Custom);
    // Second half of an Auto Overclock pick. Starting from Default, the profile comes on while the
    // processor is still at its default, so Custom was shown just above; the operating mode set
    // here lets handleOCModeTuningChanged move on to Auto Overclock.
    if (m_bIsOcSupported && !off && m_iPendingOcMode == kOcModeAutoOverclock) {
        // Cleared before the call, because the call may lead back into handleOCModeTuningChanged,
        // which writes the field itself; clearing afterwards would wipe that value.
        m_iPendingOcMode = 0;
        m_ocModes->setTuningOcMode(kOcModeAutoOverclock);
    }
}

void SystemModelHandler::handleOCModeTuningChanged(const int& c_iOcMode)
{
    // The reported mode replaces whatever was waiting. If the processor goes to another mode in
    // the meantime, a later profile change no longer triggers Auto Overclock.
    m_iPendingOcMode = c_iOcMode;
    if (c_iOcMode == kOcModeAutoOverclock && (!m_bIsXPRFSupported || !xprfOff()))
        showMode(SystemModel::AutoOverclock);
    else if (c_iOcMode == kOcModeDefault && (!m_bIsXPRFSupported || xprfOff()))
        showMode(SystemModel::Default);
    else
        showMode(SystemModel::Custom);
}

void SystemModelHandler::handleOCModeSelectedChanged(const int& c_iOcModeSelected)
{
    bool matched = false;
    if (c_iOcModeSelected == kOcModeAutoOverclock && (!m_bIsXPRFSupported || !xprfOff())) {
        // No operating mode is set directly in the matched cases. If the selected mode changes
        // here, its signal runs handleSystemTuningModeChanged, and that sets the processor.
        m_pModel->setSystemTuningMode(SystemModel::AutoOverclock);
        matched = true;
    } else if (c_iOcModeSelected == kOcModeDefault && (!m_bIsXPRFSupported || xprfOff())) {
        m_pModel->setSystemTuningMode(SystemModel::Default);
        matched = true;
    }
    if (c_iOcModeSelected == kOcModeManual) {
        // Nothing changes until the user confirms.
        emit m_pModel->showManualModeConfirmationPopUp();
        return;
    }
    if (matched) {
        m_pModel->setSwitchEntryVisible(SystemModel::Custom, false);
        return;
    }
    // Showing Custom applies nothing to the processor, as the rules ignore that mode, so the
    // picked operating mode must be set explicitly afterwards.
    showMode(SystemModel::Custom);
    m_ocModes->setTuningOcMode(c_iOcModeSelected);
}

void SystemModelHandler::handleConfirmManualModeChange()
{
    m_ocModes->setTuningOcMode(kOcModeManual);
    // If the processor area has already reported Manual through handleOCModeTuningChanged, the
    // mode is Custom by now and there is nothing left to show.
    if (m_pModel->getISystemTuningMode() != SystemModel::Custom)
        showMode(SystemModel::Custom);
}

void SystemModelHandler::handleOcModeDashboardChanged(const int& c_iOcMode)
{
    SystemModelControlComp* tile
        = m_pModel ? m_pModel->dashboardTile(SystemModelControlComp::System) : nullptr;
    auto* line = tile ? qobject_cast<SystemKeyValueModel*>(tile->getObjSystemModelControlComp()) : nullptr;
    if (!line)
        return;
    // Custom is the starting assumption, replaced when both areas fit a named mode. For example,
    // Auto Overclock with the persistent profile in force stays Custom where the on-the-fly mode
    // is supported. QT_TR_NOOP just marks the text; tr() translates it at the end.
    const char* text = QT_TR_NOOP("Custom");
    QString icon = kCustomIcon;
    if (c_iOcMode == kOcModeAutoOverclock) {
        bool automatic = true;
        if (m_bIsXPRFSupported) {
            // What is in force, not what is chosen on the memory page.
            const int xprfMode = m_memoryProfiles->getCurrentXPRFMode();
            automatic = m_memoryProfiles->isXPRFOTFSupported() ? xprfMode == memid::kXprfModeOnTheFly
                                                               : xprfMode == memid::kXprfModePersistent;
        }
        if (automatic) {
            text = QT_TR_NOOP("Auto Overclock");
            icon = kAutoIcon;
        }
    } else if (c_iOcMode == kOcModeDefault) {
        if (!m_bIsXPRFSupported || m_memoryProfiles->getCurrentXPRFMode() == memid::kXprfModeOff) {
            text = QT_TR_NOOP("Default");
            icon = kDefaultIcon;
        }
    }
    line->setStrDisplayIconName(icon);
    line->handleUpdateKeyValue(tr(text));
}

void SystemModelHandler::handleLiveStatusSystemCompVisiblity(const bool& c_bValue)
{
    if (m_pModel)
        m_pModel->setBIsLiveStatusSystemDashboardCompVisible(c_bValue);
}

void SystemModelHandler::handleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue)
{
    if (m_liveStatus)
        m_liveStatus->toggleAllLiveStatusSystemComponentVisiblity(c_bValue);
}

void SystemModelHandler::saveControlExpandedState(const int& c_iControlIndex, const bool& c_bValue)
{
    // Without preferences the state lasts for this run only, and an index outside the key table is
    // ignored rather than used to read past it.
    if (!m_preferences || c_iControlIndex < 0
        || c_iControlIndex >= static_cast<int>(kTilePreferenceKeys.size()))
        return;
    m_preferences->setValue(
        kDashboardSection, kTilePreferenceKeys[static_cast<std::size_t>(c_iControlIndex)], c_bValue);
}

// ---- expanded states

void SystemModelHandler::setControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, const bool& c_bExpanded, const bool& c_bProfilePage)
{
    Q_UNUSED(c_bProfilePage);
    if (c_iHardwareType != kSystemCard || !m_pModel)
        return;
    // Stays empty for an unknown page number, so such a call changes nothing.
    QList<QObject*> controls;
    if (c_iPage == kDashboardPage)
        controls = m_pModel->getListSystemControlCompDashboard();
    else if (c_iPage == kTuningPage)
        controls = m_pModel->getListSystemControlCompTuning();
    for (QObject* object : controls) {
        // Goes through the setter, so a dashboard tile that really changes is also saved by
        // saveControlExpandedState.
        if (auto* control = qobject_cast<SystemModelControlComp*>(object))
            control->setBIsSystemModelControlCompExpanded(c_bExpanded);
    }
}

int SystemModelHandler::getControlExpandedState(
    const int& c_iPage, const int& c_iHardwareType, bool& expanded, const bool& c_bProfilePage)
{
    Q_UNUSED(c_bProfilePage);
    if (c_iHardwareType != kSystemCard)
        return -1;
    if (!m_pModel || (c_iPage != kDashboardPage && c_iPage != kTuningPage))
        return kExpandedStatesDiffer;
    const QList<QObject*> controls = c_iPage == kDashboardPage ? m_pModel->getListSystemControlCompDashboard()
                                                               : m_pModel->getListSystemControlCompTuning();
    bool counted = false;
    bool state = false;
    for (QObject* object : controls) {
        auto* control = qobject_cast<SystemModelControlComp*>(object);
        // A control without an expander has no state a user could change and must not affect the
        // result.
        if (!control || !control->getBSystemModelControlCompExpanderButtonVisible())
            continue;
        // The first counted control sets the state and the others are compared with it: open,
        // open, closed ends at the third. The caller's `expanded` is left untouched then.
        if (counted && control->getBIsSystemModelControlCompExpanded() != state)
            return kExpandedStatesDiffer;
        counted = true;
        state = control->getBIsSystemModelControlCompExpanded();
    }
    // The tuning page ends here, since its controls are built without expanders.
    if (!counted)
        return kExpandedStatesDiffer;
    expanded = state;
    return kExpandedStatesAlike;
}

void SystemModelHandler::resetExpandedStates(
    const int& c_iKind, const int& c_iHardwareType, const int& c_iSource)
{
    Q_UNUSED(c_iHardwareType);
    Q_UNUSED(c_iSource);
    // Kind 0 is the one that resets; other kinds leave the tiles as they are.
    if (c_iKind != 0 || !m_pModel)
        return;
    for (QObject* object : m_pModel->getListSystemControlCompDashboard()) {
        if (auto* control = qobject_cast<SystemModelControlComp*>(object))
            control->setBIsSystemModelControlCompExpanded(true);
    }
}
