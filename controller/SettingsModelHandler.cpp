/*
 * Builds the controls of the two settings pages, fills them from the settings file and carries
 * applied values to the file, the controller and telemetry. Setup runs in a fixed order: the
 * model, its menus and mode list, the controls, the stored values, and last the update checker. A
 * control holds a selected value, which the user edits, and a current value, which is in force.
 * The getters read the current value, while applying acts on the selected one, saves it and then
 * makes it current. The model is null until initialize() has run and collaborators may be null
 * too, so the methods check for both and fall back to doing nothing or to an empty answer.
 */
#include "SettingsModelHandler.h"

#include "CorvidHandler.h"
#include "LatestInstaller.h"
#include "Log.h"
#include "ModelHandleController.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"
#include "SettingsIOHandler.h"
#include "SystemUtils.h"
#include "Validator.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Section names inside the settings file. They are untranslated, unlike the group captions,
// because saveSettings() writes them and loadSettings() compares them exactly; with a changed
// name, sections already stored would be skipped.
const QString kPreferenceSection = QStringLiteral("Preference");
const QString kGeneralSection = QStringLiteral("General");
// One past the last entry of the mode list, which holds only 0 (Basic) and 1 (Advanced).
// loadSettings() uses it to accept a stored 2.
constexpr int kHybridUserMode = 2;
// How long the "running" flag stays up after an opt-in or opt-out. It is lowered by elapsed time,
// not by a result reported back.
constexpr int kOptInHandlingMs = 5000;
constexpr int kOptOutHandlingMs = 30000;
// The boost-overdrive scalar, the curve optimizer, the curve shaper and the memory profile: the
// firmware-write and memory-profile settings exist only where these can be tuned.
constexpr int kScalarComponent = 3019;
constexpr int kCurveOptimizerComponent = 4002;
constexpr int kCurveShaperComponent = 4102;
constexpr int kMemoryProfileComponent = 8005;
} // namespace

// One control as the builder makes it.
struct SettingsModelHandler::ControlSpec {
    // Identifies the control in findControl() and in the switch of actOnAppliedControl(), so it
    // must be unique within its page: the search stops at the first match.
    int id = 0;
    int kind = SettingsComponent::Toggle;
    QString key; // the untranslated name it is stored under
    QString name;
    QString tooltip;
    QVariant defaultValue;
    // The value it starts with when that is not the default.
    std::optional<QVariant> initial;
    int minimum = 0;
    int maximum = 0;
    QString unit;
    QVariantList list;
    bool visible = true;
    bool popup = false;
    // False keeps the control out of the file in both directions: saveSettings() leaves it out and
    // loadSettings() ignores an entry with its key.
    bool persist = true;
};

// Gathers the shared instances and the machine facts the handler works with. Processor support,
// processor type and installed version are read once here and kept as values, so later changes to
// them are not seen.
SettingsModelHandler::Collaborators SettingsModelHandler::Collaborators::program()
{
    Collaborators c;
    c.sdk = SDKAccessor::getInstance();
    c.telemetry = CorvidHandler::getInstance();
    c.file = SettingsIOHandler::getInstance();
    c.installer = LatestInstaller::getInstance();
    c.controller = ModelHandleController::getInstance();
    c.processorSupported = Validator::isProcessorSupported();
    c.processorType = SystemUtils::getProcessorType();
    c.installedVersion = SystemUtils::getInstalledVersion();
    return c;
}

// Makes no model and no controls; that waits for initialize(). Until then the getters answer with
// 0 or false.
SettingsModelHandler::SettingsModelHandler(Collaborators collaborators, QObject* parent)
    : SettingsHandlerHooks(parent)
    , m_c(std::move(collaborators))
{
    // With a single shot, starting the timer again while it runs restarts the wait. A second
    // opt-in or opt-out therefore prolongs the "running" state instead of having it ended by the
    // first timeout.
    m_corvidMsiTimer.setSingleShot(true);
    connect(&m_corvidMsiTimer, &QTimer::timeout, this, [this] {
        if (m_pModel)
            m_pModel->setBIsCorvidMsiRunning(false);
    });
}

// The handler owns the model. If initialize() never ran the pointer is null, and deleting null
// does nothing.
SettingsModelHandler::~SettingsModelHandler()
{
    delete m_pModel;
}

// Created on the first call, which also fixes the collaborators, so whatever they need must be
// ready by then. Nothing here deletes the instance; it lives until the process ends.
SettingsModelHandler* SettingsModelHandler::getInstance()
{
    static auto* instance = new SettingsModelHandler(Collaborators::program());
    return instance;
}

// Telemetry is optional: without it the action is dropped silently and the caller carries on.
void SettingsModelHandler::logUserAction(const QString& c_strAction) const
{
    if (m_c.telemetry)
        m_c.telemetry->logUserAction(c_strAction);
}

// ---- building

int SettingsModelHandler::initialize(QQmlApplicationEngine*)
{
    // A repeated call must not build again: it would replace the model QML already uses and
    // connect the installer a second time. It still reports success.
    if (m_pModel)
        return 0;
    // Comes before everything else because makeControl() connects each counted control to the
    // model and the page builders read limits and modes from it.
    m_pModel = new SettingsModel(this, m_c.telemetry);
    m_pModel->setObjectName(QStringLiteral("SettingsModel"));

    SettingsMenu* preferences = makeMenu(SettingsModel::kPreferencesPage, tr("Preferences"),
        QStringLiteral("settings-preferences"), QStringLiteral("Settings/SettingsPreferencesPage.qml"));
    SettingsMenu* general = makeMenu(SettingsModel::kGeneralPage, tr("General"),
        QStringLiteral("settings-general"), QStringLiteral("Settings/SettingsGeneralPage.qml"));
    // The menus are still empty here. The builders fill these same objects through the pointers
    // afterwards, so the list need not be set again.
    m_pModel->setMenuList({ preferences, general });

    registerReadOnlyType<SettingsComponent>("IXUCommonModel", "SettingsComponent");
    registerReadOnlyType<SettingsQmlData>("IXUCommonModel", "SettingsQmlData");
    registerReadOnlyType<SettingsMenu>("IXUCommonModel", "SettingsMenu");
    registerReadOnlyType<ApplicationModeSwitchComp>("IXUCommonModel", "ApplicationModeSwitchComp");
    registerSingletonObject<SettingsModel>("IXUCommonModel", "SettingsModel", m_pModel);

    // Must be set before buildPreferencesPage(), which copies the names into the User Mode
    // drop-down. An entry's position equals its mode number: 0 is Basic, 1 is Advanced.
    m_pModel->setApplicationModeSwitchCompList({
        new ApplicationModeSwitchComp(0, tr("Basic"),
            tr("Provides minimal hardware controls to support a novice user"),
            QStringLiteral("qrc:/Img/basic mode.png"), QStringLiteral("qrc:/Img/basic mode-hovered.png")),
        new ApplicationModeSwitchComp(1, tr("Advanced"),
            tr("Provides full set of hardware controls to support an advanced user"),
            QStringLiteral("qrc:/Img/advanced mode.png"),
            QStringLiteral("qrc:/Img/advanced mode-hovered.png")),
    });
    // Only a starting value, as the file has not been read yet. getUserMode() later copies the
    // mode in force over it.
    m_pModel->setIApplicationModeSelectedIndex(0);

    buildPreferencesPage(preferences);
    buildGeneralPage(general);
    // Runs after both pages are built because stored entries are matched against existing
    // controls; an entry without a control is skipped. The result is ignored: with no usable file
    // the built-in values simply stay.
    loadSettings();

    // Connected after the building and loading, so nothing done above can be recorded as page
    // navigation.
    connect(m_pModel, &SettingsModel::iSelectedIndexChanged, this,
        &SettingsModelHandler::handleSettingsIndexChanged);
    connect(m_pModel, &SettingsModel::signalBIsAppModeSet, this, &SettingsModelHandler::handleBIsAppModeSet);
    if (LatestInstaller* installer = m_c.installer) {
        connect(m_pModel, &SettingsModel::signalStartUpdateOperation, installer,
            &LatestInstaller::downloadInstaller);
        // Results of the check and the download come back to the handler, which writes them into
        // the General page's update entries. The request to start a download and the request to
        // exit pass directly between model and installer.
        connect(installer, &LatestInstaller::updateLatestInstallerInformation, this,
            &SettingsModelHandler::updateInstallerinformation);
        connect(installer, &LatestInstaller::updateDownloadProgress, this,
            &SettingsModelHandler::updateInstallerDownloadPercentage);
        connect(installer, &LatestInstaller::exitUiApp, m_pModel, &SettingsModel::closeUIApp);
        connect(installer, &LatestInstaller::showUnverifiedBinaryPopup, this,
            &SettingsModelHandler::handleShowUnverifiedBinaryPopup);
        // Only now: a result sent before the receivers were connected would be lost.
        installer->startUpdateCheck();
    }
    return 0;
}

// One base name gives both pictures: "settings-general" becomes qrc:/Img/settings-general.png and
// qrc:/Img/settings-general-selected.png. A new page needs both resources.
SettingsMenu* SettingsModelHandler::makeMenu(
    int index, const QString& c_strName, const QString& c_strImage, const QString& c_strContentPage)
{
    auto* menu = new SettingsMenu;
    menu->setIMenuIndex(index);
    menu->setStrMenuName(c_strName);
    menu->setStrImagePath(QStringLiteral("qrc:/Img/") + c_strImage + QStringLiteral(".png"));
    menu->setStrImagePathSelected(QStringLiteral("qrc:/Img/") + c_strImage + QStringLiteral("-selected.png"));
    menu->setStrContentPagePath(c_strContentPage);
    return menu;
}

// Turns a spec into a control whose current and selected values start out equal, so a new control
// has no edit waiting. Needs m_pModel, and the page number decides which rule tells whether the
// control counts as pending.
SettingsComponent* SettingsModelHandler::makeControl(int page, const ControlSpec& spec)
{
    auto* control = new SettingsComponent;
    control->setICompIndex(spec.id);
    control->setICompType(spec.kind);
    control->setICompGroup(page);
    control->setStrStorageKey(spec.key);
    control->setStrCompName(spec.name);
    control->setStrCompTooltip(spec.tooltip);
    control->setVarDefault(spec.defaultValue);
    // The optional keeps "not given" apart from "given as false or empty". With default false and
    // initial true, the control starts as true, yet restoring the defaults still takes it to
    // false.
    const QVariant start = spec.initial.value_or(spec.defaultValue);
    control->setVarCompCurrentVal(start);
    control->setVarCompSelectedVal(start);
    control->setICompMinimumVal(spec.minimum);
    control->setICompMaximumVal(spec.maximum);
    control->setStrCompValueUnit(spec.unit);
    control->setVarCompList(spec.list);
    control->setBCompVisible(spec.visible);
    control->setBShowPopup(spec.popup);
    control->setBPersist(spec.persist);
    // Buttons and read-outs hold nothing to apply, so they never count as pending.
    const bool counts
        = page == SettingsModel::kPreferencesPage ? spec.id != IdDisableProchot : !control->holdsNoSetting();
    // Connected after the values are set, so the starting values are not counted as edits. On the
    // Preferences page only the PROCHOT button is left out; on the General page the control's own
    // holdsNoSetting() decides.
    if (counts)
        connect(control, &SettingsComponent::applyRequiredChanged, m_pModel,
            &SettingsModel::handleApplyReqChange);
    return control;
}

// Takes over the group. An empty one is deleted here, so callers add the controls first and must
// not touch the pointer after the call. This way a page shows no caption without content.
void SettingsModelHandler::addGroup(SettingsMenu* menu, SettingsQmlData* group)
{
    if (group->getCompDataModel().isEmpty()) {
        delete group;
        return;
    }
    menu->appendGroup(group);
}

// True only if the SDK call returns 0 and the record says tunable. No SDK or a failed call counts
// as not tunable, so the setting that depends on it is not offered.
bool SettingsModelHandler::isTunable(int id) const
{
    if (!m_c.sdk)
        return false;
    ComponentDetails details {};
    // The call requires this argument; its value plays no part in the answer.
    int scale = 1;
    return m_c.sdk->getComponentDetails(id, details, scale) == 0 && details.isTunable != 0;
}

// Needs both general QBX support and a tunable scalar. The order of the conditions matters: the
// flag is looked at only after a call that returned 0, and the second query is skipped once the
// first says no.
bool SettingsModelHandler::offersQbx() const
{
    if (!m_c.sdk)
        return false;
    bool supported = false;
    return m_c.sdk->isQbxSupported(supported, 0) == 0 && supported && isTunable(kScalarComponent);
}

// Offers the PROCHOT button only on a processor that can be overclocked and whose firmware lock is
// open. Whether it may be pressed at a given moment is a separate question, answered by
// isManualOCMode().
bool SettingsModelHandler::offersProchot() const
{
    if (!m_c.sdk)
        return false;
    // Starts as false, so a call that leaves it untouched ends in "not offered".
    bool overclockable = false;
    m_c.sdk->isHwOverclockable(overclockable, 0);
    if (!overclockable)
        return false;
    // A failed read leaves an empty record whose lock byte reads 0 ("unlocked"): only a record the
    // firmware actually returned counts.
    CpuBiosLimits limits {};
    // Only the lowest byte is the lock. A value of 0x0100 masks to 0 and counts as unlocked;
    // 0x0001 masks to 1 and counts as locked.
    return m_c.sdk->getCPUBIOSLimits(limits) == 0 && (limits.ocLock & 0xFFu) == 0;
}

// Adds groups and controls in the order they are to be listed. A control the hardware cannot use
// is not created at all, rather than hidden, so showAllSettings() cannot bring it up and its
// getter answers false.
void SettingsModelHandler::buildPreferencesPage(SettingsMenu* menu)
{
    const int page = SettingsModel::kPreferencesPage;
    // The name given here is a translated caption for the page; it is not the section name used in
    // the file.
    const auto group = [](const QString& c_strName, bool visible) {
        auto* data = new SettingsQmlData;
        data->setStrGroupName(c_strName);
        data->setBGroupVisible(visible);
        return data;
    };

    SettingsQmlData* dashboard = group(tr("Dashboard"), true);
    {
        ControlSpec spec;
        spec.id = IdUpdateInterval;
        spec.kind = SettingsComponent::SpinBox;
        // Key and name read the same in English, but only the name is translated. The key finds
        // the value in the file, so it must stay as it is even if the caption changes.
        spec.key = QStringLiteral("Update Interval");
        spec.name = tr("Update Interval");
        spec.tooltip = tr("Update interval for controls under Dashboard section");
        spec.defaultValue = 1;
        spec.minimum = 1;
        spec.maximum = 5;
        spec.unit = tr("sec");
        dashboard->appendComponent(makeControl(page, spec));
    }
    addGroup(menu, dashboard);

    // Shown once the tuning warning is accepted.
    SettingsQmlData* stress = group(tr("Stress Test"), false);
    {
        ControlSpec spec;
        // No kind is set, so the spec's own default, Toggle, applies. The ad banner control below
        // relies on the same default.
        spec.id = IdSmartStressTest;
        spec.key = QStringLiteral("Smart Stress Test");
        spec.name = tr("Smart Stress Test");
        spec.tooltip
            = tr("Selectively performs stress test on CPU, RAM, or both, based on changes made in Tuning");
        spec.defaultValue = false;
        stress->appendComponent(makeControl(page, spec));
    }
    {
        ControlSpec spec;
        spec.id = IdStressTestDuration;
        spec.kind = SettingsComponent::SpinBox;
        spec.key = QStringLiteral("Stress Test Duration");
        spec.name = tr("Stress Test Duration");
        spec.tooltip = tr("Stress Test Duration");
        spec.defaultValue = 30;
        // The limits come from the model, 10 and 600 seconds, which also offers them to QML as
        // properties, so the control and other pages work with the same range.
        spec.minimum = m_pModel->getIStressTestMinValue();
        spec.maximum = m_pModel->getIStressTestMaxValue();
        spec.unit = tr("sec");
        SettingsComponent* control = makeControl(page, spec);
        // The connection below carries only changes made after it exists, so the starting value,
        // 30, is copied by hand first. The ad banner flag is handled the same way.
        m_pModel->setIStressTestDuration(control->getVarCompCurrentVal().toInt());
        connect(control, &SettingsComponent::notifyCurrentValChanged, m_pModel,
            &SettingsModel::handleSetStressTestDuration);
        stress->appendComponent(control);
    }
    addGroup(menu, stress);

    // On an unsupported processor the groups Tuning, Memory Units and Confirmation Popups are all
    // absent. Code that looks up their controls must therefore cope with finding none.
    if (m_c.processorSupported) {
        SettingsQmlData* tuning = group(tr("Tuning"), false);
        {
            // The choices are taken from the mode list in its order, so the chosen position is the
            // mode number itself: picking Advanced gives 1. Hybrid, 2, is deliberately not among
            // them.
            QVariantList modes;
            for (const ApplicationModeSwitchComp* mode : m_pModel->getApplicationModeSwitchCompList())
                modes << mode->getStrApplicationModeSwitchCompName();
            ControlSpec spec;
            spec.id = IdUserMode;
            spec.kind = SettingsComponent::DropDown;
            spec.key = QStringLiteral("User Mode");
            spec.name = tr("User Mode");
            spec.tooltip = tr("User Mode");
            spec.defaultValue = 0;
            spec.list = modes;
            SettingsComponent* control = makeControl(page, spec);
            connect(control, &SettingsComponent::notifyCurrentValChanged, m_pModel,
                &SettingsModel::handleAppModeChange);
            tuning->appendComponent(control);
        }
        // Shortens the spec for an on/off setting. These toggles keep the default persist = true
        // and are therefore stored in the file.
        const auto toggle = [](int id, const QString& c_strKey, const QString& c_strName,
                                const QString& c_strTooltip, bool defaultValue, bool visible = true) {
            ControlSpec spec;
            spec.id = id;
            spec.key = c_strKey;
            spec.name = c_strName;
            spec.tooltip = c_strTooltip;
            spec.defaultValue = defaultValue;
            spec.visible = visible;
            return spec;
        };
        // The three firmware-write toggles each depend on a hardware query of their own, so any
        // mix of them can appear. All start switched off.
        if (offersQbx()) {
            tuning->appendComponent(makeControl(page,
                toggle(IdWriteQbxToBios, QStringLiteral("Write QBX to BIOS"), tr("Write QBX to BIOS"),
                    tr("When turned ON, the QBX parameters will be persistent even after system restart"),
                    false)));
        }
        if (isTunable(kCurveOptimizerComponent)) {
            tuning->appendComponent(makeControl(page,
                toggle(IdWriteCoToBios, QStringLiteral("Write CO to BIOS"), tr("Write CO to BIOS"),
                    tr("When turned ON, the Curve Optimizer parameters will be persistent even after system "
                       "restart"),
                    false)));
        }
        if (isTunable(kCurveShaperComponent)) {
            tuning->appendComponent(makeControl(page,
                toggle(IdWriteCsToBios, QStringLiteral("Write CS to BIOS"), tr("Write CS to BIOS"),
                    tr("When turned ON, the Curve Shaper parameters will be persistent even after system "
                       "restart"),
                    false)));
        }
        if (offersProchot()) {
            ControlSpec spec;
            spec.id = IdDisableProchot;
            spec.kind = SettingsComponent::Button;
            spec.key = QStringLiteral("Disable PROCHOT");
            spec.name = tr("Disable PROCHOT");
            spec.tooltip = tr("Disabling PROCHOT causes the processor to ignore the system's PROCHOT signal");
            spec.defaultValue = tr("Disable");
            spec.popup = true;
            // The button's value is its translated caption. Storing it would bring the caption
            // back in the wrong language after a language change.
            spec.persist = false;
            tuning->appendComponent(makeControl(page, spec));
        }
        addGroup(menu, tuning);

        SettingsQmlData* units = group(tr("Memory Units"), true);
        {
            ControlSpec spec;
            spec.id = IdClockUnitType;
            spec.kind = SettingsComponent::DropDown;
            spec.key = QStringLiteral("Clock Unit Type");
            spec.name = tr("Clock Unit Type");
            spec.tooltip = tr("Clock Unit Type");
            spec.defaultValue = 1;
            // The position is what gets stored and passed on: 0 is MHz and 1, the default, is
            // MT/s. Reordering the list would change the meaning of files already saved.
            spec.list = { tr("MHz"), tr("MT/s") };
            units->appendComponent(makeControl(page, spec));
        }
        addGroup(menu, units);

        SettingsQmlData* popups = group(tr("Confirmation Popups: Display Settings"), true);
        popups->appendComponent(makeControl(page,
            toggle(IdDiscardConfirmationPopup, QStringLiteral("Discard Confirmation Popup"),
                tr("Discard Confirmation Popup"), tr("Discard Confirmation Popup"), true)));
        if (isTunable(kMemoryProfileComponent)) {
            // Created hidden, through the final false. The control still loads, saves and answers
            // its getter; showAllSettings() makes it visible.
            popups->appendComponent(makeControl(page,
                toggle(IdLoadXprfProfileWarning, QStringLiteral("Load XPRF Profile Warning"),
                    tr("Load XPRF Profile Warning"), tr("Load XPRF Profile Warning"), true, false)));
        }
        addGroup(menu, popups);
    }

    SettingsQmlData* banner = group(tr("Ad Banner"), true);
    {
        ControlSpec spec;
        spec.id = IdShowAdBanner;
        spec.key = QStringLiteral("Show Ad Banner");
        spec.name = tr("Show Ad Banner");
        spec.tooltip = tr("Show Advertisement Banner");
        spec.defaultValue = true;
        SettingsComponent* control = makeControl(page, spec);
        m_pModel->setBAdBannerVisible(control->getVarCompCurrentVal().toBool());
        connect(control, &SettingsComponent::notifyCurrentValChanged, m_pModel,
            &SettingsModel::handleSetAdBannerVisibility);
        banner->appendComponent(control);
    }
    addGroup(menu, banner);
}

// Holds the update entries, the reset buttons and, where offered, the analytics choice. That
// choice is the only control here that is stored, since the others come from the helper that
// switches persistence off.
void SettingsModelHandler::buildGeneralPage(SettingsMenu* menu)
{
    const int page = SettingsModel::kGeneralPage;
    const auto group = [](const QString& c_strName) {
        auto* data = new SettingsQmlData;
        data->setStrGroupName(c_strName);
        data->setBGroupVisible(true);
        return data;
    };
    // Makes the spec of a button or read-out. Its value is a caption or a displayed text rather
    // than a setting, hence persist = false.
    const auto fixed = [](int id, int kind, const QString& c_strKey, const QString& c_strName,
                           const QString& c_strTooltip, const QVariant& c_value, bool visible, bool popup) {
        ControlSpec spec;
        spec.id = id;
        spec.kind = kind;
        spec.key = c_strKey;
        spec.name = c_strName;
        spec.tooltip = c_strTooltip;
        spec.defaultValue = c_value;
        spec.visible = visible;
        spec.popup = popup;
        spec.persist = false;
        return spec;
    };

    SettingsQmlData* update = group(tr("Update"));
    {
        ControlSpec spec = fixed(IdCurrentVersion, SettingsComponent::Text, QStringLiteral("Current Version"),
            tr("Current Version"), tr("Current version installed"), QString(), true, false);
        spec.initial = m_c.installedVersion;
        update->appendComponent(makeControl(page, spec));
    }
    {
        // Stays hidden until updateInstallerinformation() learns of a newer version. Its value is
        // the caption "Update"; the version text sits in the additional info, which first holds
        // the installed version and is later replaced by the new one.
        SettingsComponent* latest = makeControl(page,
            fixed(IdLatestVersion, SettingsComponent::Button, QStringLiteral("Latest Version"),
                tr("Latest Version"), tr("Latest version available"), tr("Update"), false, false));
        latest->setStrAdditionalInfo(m_c.installedVersion);
        update->appendComponent(latest);
    }
    // Hidden until the first progress report, when it takes the place of the Latest Version entry.
    update->appendComponent(makeControl(page,
        fixed(IdDownloadPercentage, SettingsComponent::Text, QStringLiteral("Download Percentage"),
            tr("Downloading Latest Version"), tr("Downloading Latest Version"), QString(), false, false)));
    addGroup(menu, update);

    SettingsQmlData* reset = group(tr("Settings & Preference"));
    reset->appendComponent(makeControl(page,
        fixed(IdDefaultSettings, SettingsComponent::Button, QStringLiteral("Default Settings"),
            tr("Default Settings"), tr("Restore all Settings parameters to their default values"),
            tr("Restore"), true, true)));
    reset->appendComponent(makeControl(page,
        fixed(IdDefaultPreferences, SettingsComponent::Button,
            QStringLiteral("Default Application Preferences"), tr("Default Application Preferences"),
            tr("Reverts your interaction-based preferences to their default state; Profiles and Settings "
               "will "
               "not be affected"),
            tr("Reset"), true, true)));
    // Built hidden, unlike the two buttons above it, and revealed by showAllSettings().
    reset->appendComponent(makeControl(page,
        fixed(IdFactoryReset, SettingsComponent::Button, QStringLiteral("Factory Reset"), tr("Factory Reset"),
            tr("Reset all application data and settings to factory settings"), tr("Factory Reset"), false,
            true)));
    addGroup(menu, reset);

    // Without telemetry or in an unsupported region there is no such control, and so the opt-in
    // branch of applySettings() never runs.
    if (m_c.telemetry && m_c.telemetry->isCorvidRegionSupported()) {
        SettingsQmlData* analytics = group(tr("Data & Analytics"));
        ControlSpec spec;
        spec.id = IdUserExperienceProgram;
        spec.key = QStringLiteral("Valmor User Experience Program");
        spec.name = tr("Valmor User Experience Program");
        spec.tooltip
            = tr("User can opt-in to share Anonymous usage information with Valmor to improve products "
                 "and services or opt-out");
        spec.defaultValue = false;
        // Starts with the registered status while the default stays false. Restoring the default
        // settings therefore means opting out for a user who had opted in.
        spec.initial = m_c.telemetry->getQupexRegStatus();
        analytics->appendComponent(makeControl(page, spec));
        addGroup(menu, analytics);
    }
}

// ---- the applied values

SettingsComponent* SettingsModelHandler::findControl(int page, int id) const
{
    // Searches one page from its start. The result is null before initialize() and for a control
    // that was not built on this hardware, so callers have to test it.
    if (!m_pModel)
        return nullptr;
    for (SettingsComponent* control : m_pModel->controls(page)) {
        if (control->getICompIndex() == id)
            return control;
    }
    return nullptr;
}

// Gives the value in force, never an edit still waiting to be applied. A missing control yields an
// invalid QVariant, which converts to 0 or false and not to the control's default:
// getClockUnitType() gives 0 on an unsupported processor although the default is 1.
QVariant SettingsModelHandler::currentValue(int id) const
{
    const SettingsComponent* control = findControl(SettingsModel::kPreferencesPage, id);
    return control ? control->getVarCompCurrentVal() : QVariant();
}

int SettingsModelHandler::getUpdateInterval()
{
    return currentValue(IdUpdateInterval).toInt();
}

bool SettingsModelHandler::getSmartStressTest()
{
    return currentValue(IdSmartStressTest).toBool();
}

int SettingsModelHandler::getStressTestDuration()
{
    return currentValue(IdStressTestDuration).toInt();
}

// More than a getter: it also copies the mode into the model, so the selection on the user-mode
// screen follows the mode in force. A selection made there and not yet confirmed is overwritten.
int SettingsModelHandler::getUserMode()
{
    const int mode = currentValue(IdUserMode).toInt();
    if (m_pModel)
        m_pModel->setIApplicationModeSelectedIndex(mode);
    return mode;
}

bool SettingsModelHandler::getWriteQBXToBIOS()
{
    return currentValue(IdWriteQbxToBios).toBool();
}

bool SettingsModelHandler::getWriteCOToBIOS()
{
    return currentValue(IdWriteCoToBios).toBool();
}

bool SettingsModelHandler::getWriteCSToBIOS()
{
    return currentValue(IdWriteCsToBios).toBool();
}

int SettingsModelHandler::getClockUnitType()
{
    return currentValue(IdClockUnitType).toInt();
}

bool SettingsModelHandler::getDiscardConfirmationPopup()
{
    return currentValue(IdDiscardConfirmationPopup).toBool();
}

bool SettingsModelHandler::getLoadXPRFProfileWarning()
{
    return currentValue(IdLoadXprfProfileWarning).toBool();
}

// With no file object the answer is false, the same as when no mode has been stored.
bool SettingsModelHandler::readApplicationModeIsSet()
{
    return m_c.file && m_c.file->readApplicationModeIsSet();
}

// For a value changed outside the settings pages. It takes effect at once: both values are set,
// the apply flag is cleared and the file is written, but no controller hook is called. If the
// interval was edited from 1 to 3 without applying and the mode is now set to 1, the file gets
// mode 1 and interval 1, and the edit to 3 stays pending.
void SettingsModelHandler::directSet(int id, const QVariant& c_value)
{
    if (SettingsComponent* control = findControl(SettingsModel::kPreferencesPage, id)) {
        control->setVarCompSelectedVal(c_value);
        control->setVarCompCurrentVal(c_value);
        control->clearApplyFlag();
    }
    // Other controls may hold edits the user has not applied: the file gets what is in force.
    saveSettings(Stored::Current);
}

void SettingsModelHandler::setDiscardConfirmationPopup(const bool& c_bValue)
{
    directSet(IdDiscardConfirmationPopup, c_bValue);
}

void SettingsModelHandler::setLoadXPRFProfileWarning(const bool& c_bValue)
{
    directSet(IdLoadXprfProfileWarning, c_bValue);
}

// Stores the mode only. Telling the controller is left to the caller, as handleBIsAppModeSet()
// does.
void SettingsModelHandler::setUserMode(const int& c_iValue)
{
    directSet(IdUserMode, c_iValue);
}

// Has no effect before initialize(). As no signal follows, it has to be called before QML creates
// the button.
void SettingsModelHandler::setPROCHOTButtonDisabled(const bool& c_bValue)
{
    if (m_pModel)
        m_pModel->setBIsPROCHOTBtnDisabled(c_bValue);
}

// Reveals groups and controls that were built hidden, such as Stress Test, Tuning and Factory
// Reset. It works in one direction only, and calling it again changes nothing.
void SettingsModelHandler::showAllSettings()
{
    if (!m_pModel)
        return;
    for (SettingsMenu* menu : m_pModel->getMenuList()) {
        for (SettingsQmlData* group : menu->getSettingsQmlDataModel()) {
            group->setBGroupVisible(true);
            for (SettingsComponent* control : group->getCompDataModel()) {
                // The update entries show only what the update check found.
                const int id = control->getICompIndex();
                if (id != IdLatestVersion && id != IdDownloadPercentage)
                    control->setBCompVisible(true);
            }
        }
    }
}

// ---- load and save

int SettingsModelHandler::loadSettings()
{
    // Returns 0 once at least one stored value was taken over, otherwise -1: no file object, no
    // sections, or no entry that fits. A -1 leaves the built-in values untouched, so it need not
    // be treated as fatal.
    if (!m_c.file || !m_pModel)
        return -1;
    QList<SettingsGroup> sections;
    m_c.file->readSettings(sections);
    if (sections.isEmpty())
        return -1;
    bool taken = false;
    for (const SettingsGroup& section : std::as_const(sections)) {
        int page = -1;
        if (section.strGroupName == kPreferenceSection)
            page = SettingsModel::kPreferencesPage;
        else if (section.strGroupName == kGeneralSection)
            page = SettingsModel::kGeneralPage;
        else
            continue;
        // Kept in a local list because controls() returns by value: begin() and end() taken from
        // two separate calls would belong to different lists.
        const QList<SettingsComponent*> controls = m_pModel->controls(page);
        for (const auto& [key, stored] : section.listEntries) {
            // The key is captured under a new name since a structured binding cannot be captured
            // by a lambda directly before C++20.
            const auto match = std::find_if(controls.begin(), controls.end(),
                [&wanted = key](const SettingsComponent* control) { return control->storageKey() == wanted; });
            // Only what this program stores is taken back; anything else in the file is not a setting.
            if (match == controls.end() || !(*match)->persisted())
                continue;
            SettingsComponent* control = *match;
            // User mode 2 (hybrid) has no entry in the list but is a mode the program runs in.
            const int highest = control->getICompIndex() == IdUserMode ? kHybridUserMode : -1;
            // The control itself checks and converts the stored value. An empty result rejects
            // just this entry; the remaining entries are still read.
            const std::optional<QVariant> value = control->storedValue(stored, highest);
            if (!value) {
                Log::write(QStringLiteral("Settings: stored \"") + key
                    + QStringLiteral("\" is not a value of its control; the built-in value stays"));
                continue;
            }
            // Both values are set alike, so a loaded value counts as applied and not as an edit.
            control->setVarCompCurrentVal(*value);
            control->setVarCompSelectedVal(*value);
            taken = true;
        }
    }
    return taken ? 0 : -1;
}

// Writes the stored settings of both pages together, so the caller has to say which value is
// meant: Selected while applying, Current when a single value was set directly. Returns 0 on
// success and -1 without a model, a file object or anything to store, or when writing fails.
int SettingsModelHandler::saveSettings(Stored which)
{
    if (!m_pModel)
        return -1;
    QList<SettingsGroup> sections;
    // Indexed by page number, 0 for Preferences and 1 for General. A new page needs its name here
    // in the same position as well as a wider loop.
    const QString names[] = { kPreferenceSection, kGeneralSection };
    for (int page = SettingsModel::kPreferencesPage; page <= SettingsModel::kGeneralPage; ++page) {
        SettingsGroup section;
        section.strGroupName = names[page];
        for (const SettingsComponent* control : m_pModel->controls(page)) {
            if (!control->persisted())
                continue;
            section.listEntries.append({ control->storageKey(),
                which == Stored::Selected ? control->getVarCompSelectedVal()
                                          : control->getVarCompCurrentVal() });
        }
        // A page without stored controls gets no section. That is the General page wherever the
        // analytics choice is not offered.
        if (!section.listEntries.isEmpty())
            sections.append(section);
    }
    if (sections.isEmpty() || !m_c.file)
        return -1;
    if (!m_c.file->saveSettings(sections)) {
        Log::write(QStringLiteral("Settings: cannot write ") + m_c.file->filePath());
        return -1;
    }
    return 0;
}

// ---- apply and restore

void SettingsModelHandler::actOnAppliedControl(SettingsComponent* control)
{
    // Runs before the selected value becomes the current one, so it passes the selected value
    // along. A receiver has to use that argument: the getters still give the old value at this
    // point.
    const QVariant selected = control->getVarCompSelectedVal();
    SettingsControllerHooks* controller = m_c.controller;
    switch (control->getICompIndex()) {
    case IdUpdateInterval:
        emit updateIntervalChanged(selected.toInt());
        break;
    case IdUserMode:
        // The model goes first because the index is read back from it for the controller a few
        // lines below. The controller then hears that a mode is set before it hears which one.
        m_pModel->setIApplicationModeSelectedIndex(selected.toInt());
        if (controller) {
            controller->handleBIsAppModeSet(true);
            controller->handleAppModeChange(m_pModel->getIApplicationModeSelectedIndex());
        }
        break;
    case IdWriteQbxToBios:
        if (controller)
            controller->setWriteQbxToBios(selected.toBool());
        break;
    case IdWriteCoToBios:
        if (controller)
            controller->setWriteCoToBios(selected.toBool());
        break;
    case IdWriteCsToBios:
        if (controller)
            controller->setWriteCsToBios(selected.toBool());
        break;
    case IdClockUnitType:
        if (controller)
            controller->notifyClockUnitTypeChanged(selected.toInt());
        break;
    case IdDiscardConfirmationPopup:
        if (controller)
            controller->setDontShowDiscardPopUp(selected.toBool());
        break;
    default:
        // The others' users read the getters or follow the value in force.
        break;
    }
}

// Applies the pending edits in a fixed order: act on the flagged controls, save the selected
// values, make them current, then clear the page marks. The new values take effect for this run
// even if the file could not be written.
void SettingsModelHandler::applySettings()
{
    if (!m_pModel)
        return;
    for (SettingsComponent* control : m_pModel->controls(SettingsModel::kPreferencesPage)) {
        // Telemetry receives the selected value of every setting, changed or not; only the actions
        // below depend on the apply flag.
        if (!control->holdsNoSetting() && m_c.telemetry) {
            m_c.telemetry->updateCorvidSettingsPageFile(QStringLiteral("Preferences"),
                QString::number(control->getICompIndex()), control->getVarCompSelectedVal());
        }
        if (control->applyRequired())
            actOnAppliedControl(control);
    }
    for (SettingsComponent* control : m_pModel->controls(SettingsModel::kGeneralPage)) {
        if (!control->holdsNoSetting() && m_c.telemetry) {
            m_c.telemetry->updateCorvidSettingsPageFile(
                kGeneralSection, QString::number(control->getICompIndex()), control->getVarCompSelectedVal());
        }
        // The analytics choice is the only control on this page whose change sets something off,
        // so the rest of the loop is for it alone.
        if (control->getICompIndex() != IdUserExperienceProgram || !control->applyRequired())
            continue;
        control->clearApplyFlag();
        const bool optIn = control->getVarCompSelectedVal().toBool();
        if (m_c.telemetry)
            m_c.telemetry->invokeCorvidMsi(optIn);
        control->setVarCompCurrentVal(control->getVarCompSelectedVal());
        // Raised here and lowered by the timer: after 5 seconds for an opt-in, after 30 seconds
        // for an opt-out.
        m_pModel->setBIsCorvidMsiRunning(true);
        // Removing the package takes longer than installing it.
        m_corvidMsiTimer.start(optIn ? kOptInHandlingMs : kOptOutHandlingMs);
    }

    // Selected, because the current values are updated only in the loop below. With an interval
    // edited from 1 to 3, Current would still write 1 here.
    saveSettings(Stored::Selected);

    // Now the edits come into force. Code that follows the current value, such as the model's
    // stress test duration and ad banner flag, is updated by this step and not by the actions
    // above.
    for (SettingsComponent* control : m_pModel->allControls()) {
        if (control->getVarCompCurrentVal() != control->getVarCompSelectedVal())
            control->setVarCompCurrentVal(control->getVarCompSelectedVal());
        control->clearApplyFlag();
    }
    for (SettingsMenu* menu : m_pModel->getMenuList())
        menu->setBSettingModified(false);
    m_pModel->setBSettingsPageModified(false);
}

// Puts each default into the selected value and applies at once, which also overwrites edits that
// were still pending. An interval of 4 gets the selected value 1, listeners are told 1, the file
// gets 1 and 1 becomes current. A control already at its default triggers no action.
int SettingsModelHandler::handleRestoreDefaultSettings()
{
    logUserAction(QStringLiteral("Settings:Restore Default Settings"));
    if (!m_pModel)
        return -1;
    const QList<SettingsComponent*> controls = m_pModel->allControls();
    for (SettingsComponent* control : controls) {
        // Buttons and read-outs are passed over, so captions and the version texts survive a
        // restore.
        if (!control->holdsNoSetting())
            control->setVarCompSelectedVal(control->defaultValue());
    }
    if (controls.isEmpty())
        return -1;
    applySettings();
    return 0;
}

// ---- user mode

void SettingsModelHandler::handleBIsAppModeSet()
{
    // Follows the Proceed button of the user-mode screen. The mode is stored and in force before
    // the controller is told, so a receiver that calls getUserMode() already gets the new one.
    if (!m_pModel)
        return;
    const int mode = m_pModel->getIApplicationModeSelectedIndex();
    setUserMode(mode);
    if (m_c.controller) {
        m_c.controller->handleBIsAppModeSet(true);
        m_c.controller->handleAppModeChange(mode);
    }
}

// ---- PROCHOT

bool SettingsModelHandler::isManualOCMode()
{
    int word = 0;
    if (m_c.sdk)
        m_c.sdk->getCurrentOCMode(3002, word);
    // Tests bit 1 of the mode word: 2 (binary 10) and 3 (binary 11) mean Manual, 1 (binary 01)
    // does not. The word starts as 0, so without an SDK the answer is false.
    return ((word >> 1) & 1) != 0;
}

bool SettingsModelHandler::handleDisablePROCHOT()
{
    // The action is logged and the button disabled only after the SDK returned 0. On failure
    // nothing changes, and the user can try again.
    if (!m_c.sdk || m_c.sdk->setPROCHOTDisable(0) != 0)
        return false;
    logUserAction(QStringLiteral("Settings:Disable PROCHOT"));
    if (m_pModel)
        m_pModel->setBIsPROCHOTBtnDisabled(true);
    return true;
}

// ---- page navigation and the update entries

void SettingsModelHandler::handleSettingsIndexChanged()
{
    if (!m_pModel || !m_c.telemetry)
        return;
    // The names passed to telemetry are fixed English texts, not the translated menu names, so
    // records match across languages. An index other than the two pages is not recorded.
    const int index = m_pModel->getISelectedIndex();
    if (index == SettingsModel::kPreferencesPage)
        m_c.telemetry->settingsNavigationDuration(QStringLiteral("Preferences"));
    else if (index == SettingsModel::kGeneralPage)
        m_c.telemetry->settingsNavigationDuration(QStringLiteral("General"));
}

void SettingsModelHandler::handleStartUpdateOperation()
{
    emit signalPerformUpdateOperation();
}

void SettingsModelHandler::updateInstallerinformation(
    const int& c_iUpdateAvailable, const QString& c_strLatestVersion)
{
    if (!m_pModel)
        return;
    // The library answers "no newer installer" also when it learnt nothing (no server, a failed download, no
    // description for this processor); then the latest version it names is all zeros. Only an answer that
    // names a real version came from the server, so only such an answer may claim anything.
    const bool reachedServer = SystemUtils::compareVersions(c_strLatestVersion, QStringLiteral("0")) == 1;
    // Codes 2 and 5 count as up to date and 1 as newer, so the two flags cannot both be true. With
    // a latest version of 0.0.0 neither is set, and the page keeps what it showed.
    const bool upToDate = reachedServer && (c_iUpdateAvailable == 2 || c_iUpdateAvailable == 5);
    const bool newer = reachedServer && c_iUpdateAvailable == 1;
    for (SettingsComponent* control : m_pModel->controls(SettingsModel::kGeneralPage)) {
        if (upToDate && control->getICompIndex() == IdCurrentVersion) {
            // Built from the installed version instead of the text on display, so a repeated check
            // does not add the prefix twice.
            const QString text = tr("Up To Date - ") + m_c.installedVersion;
            control->setVarCompCurrentVal(text);
            control->setVarCompSelectedVal(text);
            control->setBShowAdditionalInfo(true);
            // For this entry the additional info is the path of an icon; for the Latest Version
            // entry below it is the version text.
            control->setStrAdditionalInfo(QStringLiteral("qrc:/Img/success-icon.png"));
        } else if (newer && control->getICompIndex() == IdLatestVersion) {
            control->setBCompVisible(true);
            control->setBShowAdditionalInfo(true);
            control->setStrAdditionalInfo(c_strLatestVersion);
            m_pModel->setBLatestInstallerAvailable(true);
        }
    }
}

void SettingsModelHandler::updateInstallerDownloadPercentage(const float& c_fValue)
{
    if (!m_pModel)
        return;
    // Truncated, then held to 0..100: the checker may report a little past either end.
    const double percent = std::trunc(static_cast<double>(c_fValue) * 100.0);
    // Tested for finiteness first, because converting NaN to int is undefined; NaN and infinity
    // show as 0. A value of 0.457 gives 45, 1.5 gives 150 and is held to 100, and -0.5 is held to
    // 0.
    const int shown = std::isfinite(percent) ? static_cast<int>(std::clamp(percent, 0.0, 100.0)) : 0;
    const QString text = QString::number(shown) + QStringLiteral("%");
    // The update button gives way to the progress text. This repeats with every report and does no
    // harm, as it sets the same state again.
    if (SettingsComponent* latest = findControl(SettingsModel::kGeneralPage, IdLatestVersion))
        latest->setBCompVisible(false);
    if (SettingsComponent* progress = findControl(SettingsModel::kGeneralPage, IdDownloadPercentage)) {
        progress->setBCompVisible(true);
        // A read-out, not a setting: kept in force too, so a discard on the page does not blank it.
        progress->setVarCompCurrentVal(text);
        progress->setVarCompSelectedVal(text);
    }
}

// Reverses the swap made for the download: the progress text disappears and the Latest Version
// entry returns. The pop-up is requested last, so it opens on a page that already shows the final
// state.
void SettingsModelHandler::handleShowUnverifiedBinaryPopup()
{
    if (!m_pModel)
        return;
    if (SettingsComponent* progress = findControl(SettingsModel::kGeneralPage, IdDownloadPercentage))
        progress->setBCompVisible(false);
    if (SettingsComponent* latest = findControl(SettingsModel::kGeneralPage, IdLatestVersion))
        latest->setBCompVisible(true);
    // The entry is visible again but its button is disabled, and nothing in this handler enables
    // it later.
    m_pModel->setBUpdateButtonDisabled(true);
    m_pModel->setBLatestInstallerAvailable(false);
    emit m_pModel->showUnverifiedBinaryPopup();
}
