/*
 * Holds the state that the QML pages bind to: the active application state and page, the tuning
 * tabs, the hardware cards, the profile list, popup texts and button visibility. Most setters
 * store a value and emit its change signal; those that affect the action bar also end in
 * updateActionBarVisibility, which derives the buttons afresh from the stored flags. A tab click
 * runs from handleTabSwitch through setAppState to setPage, so the state flags are settled before
 * the page signal goes out. Saving preferences, restarting and reading stored descriptions are
 * passed to the owner, and user actions to telemetry; either pointer may be null.
 */
#include "CommonModel.h"

#include "CorvidHandler.h"
#include "Log.h"
#include "ModelValue.h"
#include "OutsideTools.h"
#include "ProfileIOHandler.h"
#include "ProfilePaths.h"
#include "SystemUtils.h"

#include <algorithm>
#include <functional>

namespace {
// Goes out together with overclockingNotEnabledText when handleTabSwitch refuses the tuning page.
constexpr int kOverclockingNotEnabled = 115;
// These values must agree with the iType of the cards. The constructor, addHardwareData and
// changeHardwareSelectionToCPU use the same numbers as literals, so a change here has to be made
// there too.
constexpr int kTypeSystem = 1;
constexpr int kTypeProcessor = 2;
constexpr int kTypeMemory = 4;
// The reset that also rewrites firmware settings, and so restarts the system.
constexpr int kResetWithFirmware = 2;
} // namespace

// Creates what exists from the start: the system card and the two tuning tabs. The owner and
// telemetry pointers are only kept, not deleted by the destructor, and each use tests them for
// null.
CommonModel::CommonModel(CommonModelOwner* owner, CorvidHandler* telemetry, const QString& c_strProcessorName)
    : m_pOwner(owner)
    , m_pTelemetry(telemetry)
    , m_strTuningViews({ tr("Basic Mode"), tr("Advanced Mode") })
    , m_strProcessorName(c_strProcessorName)
{
    // The tools are called through stored callables. Callers test a callable before using it, so
    // an unset one gives false or an empty path instead of a call into nothing.
    m_shellTools.launchBugReportTool = [] { return SystemUtils::launchBugReportTool(); };
    m_shellTools.launchDriverSuite = [] { return SystemUtils::launchDriverSuite(); };
    m_shellTools.isDriverSuiteInstalled = [] { return SystemUtils::isDriverSuiteInstalled(); };
    m_shellTools.installedPath = [] { return SystemUtils::getInstalledPath(); };

    auto* system = new HardwareData;
    system->setIType(1);
    system->setIIndex(0);
    system->setStrName(tr("System"));
    system->setStrShortName(tr("System"));
    system->setStrImagePath(QStringLiteral("qrc:/Img/system-icon.png"));
    system->setStrImagePathSelected(QStringLiteral("qrc:/Img/system-icon-selected.png"));
    system->setBHardwareSelected(true);
    system->setBIsHardwareGradientColor(true);
    system->setStrHardwareHighlightColor(QStringLiteral("#dd0031"));
    // The list must hold this card before addHardwareData is first called, because that method
    // reads the last entry without checking for an empty list.
    m_hardwareListModel.append(system);
    followHardwareModified(system);

    auto* workspace = new TuningDataModel;
    workspace->setIIndex(0);
    workspace->setStrName(tr("Workspace"));
    workspace->setStrTooltip(
        QStringLiteral("View and modify current system values for immediate tuning adjustments"));
    workspace->setBTuningDataModelSelected(true);
    auto* profile = new TuningDataModel;
    profile->setIIndex(1);
    profile->setStrName(tr("Profile"));
    profile->setStrTooltip(
        QStringLiteral("Save and load customized settings optimized for specific workloads"));
    // The iIndex values 0 and 1 are the tab numbers that setISelectedTuningPage compares with and
    // updateActionBarVisibility branches on, so they have to change together.
    m_tuningDataModelList = { workspace, profile };

    // profileListChanged emits strlProfileNamesChanged on every path, so this connection keeps the
    // new-profile button in step with the list without a call from each list method.
    connect(this, &CommonModel::strlProfileNamesChanged, this, &CommonModel::setBNewProfileBtnEnabled);
}

int CommonModel::getIProfileDescriptionMaxLength() const
{
    return ProfileIOHandler::kMaxDescriptionLength;
}

CommonModel::~CommonModel()
{
    // Cards accepted by addHardwareData belong to the model and die here. A card it refused was
    // never listed, so it stays with the caller. Profiles are not deleted here.
    qDeleteAll(m_hardwareListModel);
    qDeleteAll(m_tuningDataModelList);
}

// ---- QML-writable properties

void CommonModel::setBApplyReq(const bool& c_bValue)
{
    // The plain setters share this form: the signal goes out only when storeIfChanged reports a
    // change, so writing the same value again starts no new round of QML updates.
    if (storeIfChanged(m_bApplyReq, c_bValue))
        emit bApplyReqChanged();
}

void CommonModel::setBRestartReq(const bool& c_bValue)
{
    if (storeIfChanged(m_bRestartReq, c_bValue))
        emit bRestartReqChanged();
}

void CommonModel::setBException(const bool& c_bValue)
{
    if (storeIfChanged(m_bException, c_bValue))
        emit bExceptionChanged();
}

void CommonModel::setIIndexProfileLoaded(const int& c_iValue)
{
    if (!storeIfChanged(m_iIndexProfileLoaded, c_iValue))
        return;
    // The name is looked up and stored before the index signal, so a handler of that signal
    // already reads the name that belongs to the new index.
    setStrProfileLoaded(profileNameAt(c_iValue));
    emit iIndexProfileLoadedChanged();
    updateActionBarVisibility();
}

void CommonModel::setStrProfileLoaded(const QString& c_strValue)
{
    if (!storeIfChanged(m_strProfileLoaded, c_strValue))
        return;
    emit strProfileLoadedChanged();
    setBProfileLoaded(true);
    // On the profile tab the bar is shown only for a compatible loaded profile, so a new name can
    // show or hide it.
    updateActionBarVisibility();
}

void CommonModel::setBProfileLoaded(const bool& c_bValue)
{
    if (storeIfChanged(m_bProfileLoaded, c_bValue))
        emit bProfileLoadedChanged();
}

QString CommonModel::getStrProfileDescription() const
{
    QString text = m_strProfileDescription;
    // The pair must be replaced first. Otherwise a Windows line break would turn into two blanks:
    // "a\r\nb" has to give "a b". The stored text keeps its line breaks, since only the copy is
    // changed.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

void CommonModel::setStrProfileDescription(const QString& c_strValue)
{
    if (!storeIfChanged(m_strProfileDescription, c_strValue))
        return;
    // Text made up of blanks alone counts as no description, the same test that
    // getBProfileDescriptionVisible makes.
    setBProfileDescriptionEnabled(!c_strValue.isNull() && !c_strValue.trimmed().isEmpty());
    emit strProfileDescriptionChanged();
    // The visible property is computed from the text as well as from its own flag, so a new text
    // can change it without the flag being touched.
    emit bProfileDescriptionVisibleChanged();
}

bool CommonModel::getBProfileDescriptionVisible() const
{
    // The flag records what the user wants; the text decides whether there is anything to show.
    // With the flag on and a blank description this is false, yet the flag survives for the next
    // profile.
    return m_bProfileDescriptionVisible && !m_strProfileDescription.trimmed().isEmpty();
}

void CommonModel::setBProfileDescriptionVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bProfileDescriptionVisible, c_bValue))
        emit bProfileDescriptionVisibleChanged();
    // Passed on even when the value did not change here, so the owner is called on every set, not
    // only on real changes.
    if (m_pOwner)
        m_pOwner->saveShowInfoProfile(c_bValue);
}

void CommonModel::setBProfileDescriptionEnabled(const bool& c_bValue)
{
    if (storeIfChanged(m_bProfileDescriptionEnabled, c_bValue))
        emit bProfileDescriptionEnabledChanged();
}

QString CommonModel::getStrNewProfileName() const
{
    // Tries one candidate more than there are profiles. A profile can block at most one candidate,
    // so one is always free and the empty return below is not reached. With "Profile 1" and
    // "Profile 3" listed, n = 1 is taken and n = 2 gives "Profile 2".
    for (int n = 1; n <= m_listProfileModel.size() + 1; ++n) {
        const QString candidate = tr("Profile ") + QString::number(n);
        if (!isProfileNameRepeated(candidate))
            return candidate;
    }
    return {};
}

void CommonModel::setBNewProfileBtnEnabled()
{
    // Takes no value: the flag follows from the list size alone. One below kMaxProfiles still
    // enables the button; at the limit it goes off, just as bMaxProfileLimitReached comes on.
    m_bNewProfileBtnEnabled = m_listProfileModel.size() < kMaxProfiles;
    emit bNewProfileBtnEnabledChanged();
}

void CommonModel::setStrlExceptions(const QStringList& c_strlValue)
{
    if (storeIfChanged(m_strlExceptions, c_strlValue))
        emit strlExceptionsChanged();
}

void CommonModel::setISelectedPage(const int& c_iValue)
{
    // Unlike setPage, this does not emit handlePageIndexChange and leaves the application state
    // flags as they are, so page and state can differ afterwards. handleTabSwitch allows for that.
    if (m_iSelectedPage == c_iValue)
        return;
    m_iSelectedPage = c_iValue;
    m_iPreviousSelectedPage = c_iValue;
    updateActionBarVisibility();
    emit iSelectedPageChanged();
}

void CommonModel::setPage(const int& c_iPage)
{
    if (m_iSelectedPage != c_iPage) {
        m_iSelectedPage = c_iPage;
        m_iPreviousSelectedPage = c_iPage;
        // The bar is brought up to date before the page signal, so handlers of the signal see the
        // buttons of the new page.
        updateActionBarVisibility();
        emit iSelectedPageChanged();
    }
    // Emitted even when the page number stays the same, as when a stress test starts from the
    // metrics state: both use the dashboard page, but the view still has to react.
    emit handlePageIndexChange();
}

void CommonModel::setISelectedTuningPage(const int& c_iValue)
{
    if (!storeIfChanged(m_iSelectedTuningPage, c_iValue))
        return;
    setBIsProfilePageSelected(c_iValue == 1);
    // Tabs are matched by their own iIndex, so at most one ends up selected; a number that fits
    // neither tab deselects both.
    for (TuningDataModel* tab : std::as_const(m_tuningDataModelList))
        tab->setBTuningDataModelSelected(tab->getIIndex() == c_iValue);
    updateActionBarVisibility();
    emit iSelectedTuningPageChanged();
}

void CommonModel::setBIsProfilePageSelected(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsProfilePageSelected, c_bValue))
        emit bIsProfilePageSelectedChanged();
}

void CommonModel::setISelectedHardware(const int& c_iValue)
{
    if (!storeIfChanged(m_iSelectedHardware, c_iValue))
        return;
    // Cards are matched by iIndex, not by list position. This is why addHardwareData must renumber
    // the memory card when it moves.
    for (HardwareData* card : std::as_const(m_hardwareListModel))
        card->setBHardwareSelected(card->getIIndex() == c_iValue);
    emit handlePageIndexChange();
    emit iSelectedHardwareChanged();
}

// Switches one application state on or off. Switching on clears the other five and moves to the
// matching page, so the states exclude each other once the call is done. A new AppState value
// needs a case in the switch and an entry in the list below, because field is used without a null
// test.
void CommonModel::setAppState(AppState state, const bool& c_bValue)
{
    bool* field = nullptr;
    void (CommonModel::*changed)() = nullptr;
    switch (state) {
    case AppState::Metrics:
        field = &m_bAppStateMetrics;
        changed = &CommonModel::bAppStateMetricsChanged;
        break;
    case AppState::Tuning:
        field = &m_bAppStateTuning;
        changed = &CommonModel::bAppStateTuningChanged;
        break;
    case AppState::Settings:
        field = &m_bAppStateSettings;
        changed = &CommonModel::bAppStateSettingsChanged;
        break;
    case AppState::AutomaticCurveOptimizer:
        field = &m_bAppStateAutomaticCpuCurveOptimizer;
        changed = &CommonModel::bAppStateAutomaticCpuCurveOptimizerChanged;
        break;
    case AppState::ManualCurveOptimizer:
        field = &m_bAppStateManualCpuCurveOptimizer;
        changed = &CommonModel::bAppStateManualCpuCurveOptimizerChanged;
        break;
    case AppState::StressTest:
        field = &m_bAppStateStressTest;
        changed = &CommonModel::bAppStateStressTestChanged;
        break;
    }
    // Also ends the recursion: the nested calls below pass false, and a state that is already off
    // returns here without a signal.
    if (!storeIfChanged(*field, c_bValue))
        return;
    emit std::invoke(changed, this);
    const bool running = state == AppState::AutomaticCurveOptimizer || state == AppState::ManualCurveOptimizer
        || state == AppState::StressTest;
    // A running test or optimizer hides the whole bar, so the bar must follow when one starts and
    // also when one stops. Leaving a stress test for the metrics state works because the metrics
    // flag is already stored when the nested call clears the stress test and lands here.
    if (running)
        updateActionBarVisibility();
    // Switching off stops here: no other state takes over and the page stays where it is.
    if (!c_bValue)
        return;

    const AppState all[] = { AppState::Metrics, AppState::Tuning, AppState::Settings,
        AppState::AutomaticCurveOptimizer, AppState::ManualCurveOptimizer, AppState::StressTest };
    // The new state was stored and signalled before this loop, so for a short time two flags can
    // be true. A handler of the first signal must not rely on the others being cleared.
    for (AppState other : all) {
        if (other != state)
            setAppState(other, false);
    }
    if (state == AppState::Settings) {
        // Icon and message are emptied before the page changes, so the settings page does not open
        // with a message left from another page.
        setStrStatusBarIcon(QString());
        setStrStatusBarMessage(QString());
    }
    // The optimizers and the stress test have no page of their own and run on the dashboard page.
    setPage(state == AppState::Tuning     ? kTuningPage
            : state == AppState::Settings ? kSettingsPage
                                          : kDashboardPage);
}

void CommonModel::setBAppStateMetrics(const bool& c_bValue)
{
    setAppState(AppState::Metrics, c_bValue);
}

void CommonModel::setBAppStateTuning(const bool& c_bValue)
{
    setAppState(AppState::Tuning, c_bValue);
}

void CommonModel::setBAppStateSettings(const bool& c_bValue)
{
    setAppState(AppState::Settings, c_bValue);
}

void CommonModel::setBAppStateAutomaticCpuCurveOptimizer(const bool& c_bValue)
{
    setAppState(AppState::AutomaticCurveOptimizer, c_bValue);
}

void CommonModel::setBAppStateManualCpuCurveOptimizer(const bool& c_bValue)
{
    setAppState(AppState::ManualCurveOptimizer, c_bValue);
}

void CommonModel::setBAppStateStressTest(const bool& c_bValue)
{
    setAppState(AppState::StressTest, c_bValue);
}

void CommonModel::setBComponentModified(const bool& c_bValue)
{
    if (!storeIfChanged(m_bComponentModified, c_bValue))
        return;
    emit bComponentModifiedChanged();
    // On the profile tab the Discard and Save buttons exist only while there are changes.
    updateActionBarVisibility();
}

void CommonModel::setBApplyNTestButtonSelected(const bool& c_bValue)
{
    if (storeIfChanged(m_bApplyNTestButtonSelected, c_bValue))
        emit bApplyNTestButtonSelectedChanged();
    // The owner gets the value on every call, changed or not.
    if (m_pOwner)
        m_pOwner->saveApplyNTestSelected(c_bValue);
}

void CommonModel::setBApplyPopupMaximized(const bool& c_bValue)
{
    if (storeIfChanged(m_bApplyPopupMaximized, c_bValue))
        emit bApplyPopupMaximizedChanged();
    if (m_pOwner)
        m_pOwner->saveApplyPopupMaximized(c_bValue);
}

void CommonModel::setBShowMoreDetails(const bool& c_bValue)
{
    if (storeIfChanged(m_bShowMoreDetails, c_bValue))
        emit bShowMoreDetailsChanged();
}

void CommonModel::setStrStatusBarMessage(const QString& c_strValue)
{
    // The same message set twice is no property change, so bindings would not react. This separate
    // signal lets the view show the message again.
    if (!storeIfChanged(m_strStatusBarMessage, c_strValue)) {
        emit showStatusBarMessage();
        return;
    }
    // In the metrics state the bar's visibility depends on the message text, so it is worked out
    // before the text is announced.
    updateActionBarVisibility();
    emit strStatusBarMessageChanged();
}

void CommonModel::setAppSettingsSelectedMenuIndex(const int& c_iValue)
{
    if (storeIfChanged(m_appSettingsSelectedMenuIndex, c_iValue))
        emit appSettingsSelectedMenuIndexChanged();
}

void CommonModel::setBShowAlertSymbol(const bool& c_bValue)
{
    if (storeIfChanged(m_bShowAlertSymbol, c_bValue))
        emit bShowAlertSymbolChanged();
}

void CommonModel::setStrAlertString(const QString& c_strValue)
{
    if (storeIfChanged(m_strAlertString, c_strValue))
        emit strAlertStringChanged();
}

void CommonModel::setBTuningEULAAccepted(const bool& c_bValue)
{
    if (storeIfChanged(m_bTuningEULAAccepted, c_bValue))
        emit bTuningEULAAcceptedChanged();
    // Tested on each call, not only on a change: accepting the warning leads on to the mode choice
    // as long as no mode is set. setBIsAppModeSet(true) closes that screen again.
    if (c_bValue && !m_bIsAppModeSet)
        setBShowAppModeScreen(true);
}

void CommonModel::setBDontShowDiscardPopUp(const bool& c_bValue)
{
    if (storeIfChanged(m_bDontShowDiscardPopUp, c_bValue))
        emit bDontShowDiscardPopUpChanged();
}

void CommonModel::setBIsAppModeSet(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsAppModeSet, c_bValue))
        emit bIsAppModeSetChanged();
    if (c_bValue)
        setBShowAppModeScreen(false);
}

// ---- what the controller writes

void CommonModel::setBIsTuningSupported(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsTuningSupported, c_bValue))
        emit bIsTuningSupportedChanged();
}

void CommonModel::setBIsOcFusingCompleted(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsOcFusingCompleted, c_bValue))
        emit bIsOcFusingCompletedChanged();
}

void CommonModel::setISelectedStressTestHardware(const int& c_iValue)
{
    if (storeIfChanged(m_iSelectedStressTestHardware, c_iValue))
        emit iSelectedStressTestHardwareChanged();
}

void CommonModel::setBIsRestartPopUpPrimaryButtonEnabled(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsRestartPopUpPrimaryButtonEnabled, c_bValue))
        emit bIsRestartPopUpPrimaryButtonEnabledChanged();
}

void CommonModel::setStrStressTestPopUpHeaderMsg(const QString& c_strValue)
{
    if (storeIfChanged(m_strStressTestPopUpHeaderMsg, c_strValue))
        emit strStressTestPopUpHeaderMsgChanged();
}

void CommonModel::setStrStressTestPopUpSubHeaderMsg(const QString& c_strValue)
{
    if (storeIfChanged(m_strStressTestPopUpSubHeaderMsg, c_strValue))
        emit strStressTestPopUpSubHeaderMsgChanged();
}

void CommonModel::setStrStressTestPopUpMsg(const QString& c_strValue)
{
    if (storeIfChanged(m_strStressTestPopUpMsg, c_strValue))
        emit strStressTestPopUpMsgChanged();
}

void CommonModel::setVarListStressTestButtons(const QVariantList& c_varValue)
{
    if (storeIfChanged(m_varListStressTestButtons, c_varValue))
        emit varListStressTestButtonsChanged();
}

void CommonModel::setStrPopUpIcon(const QString& c_strValue)
{
    if (storeIfChanged(m_strPopUpIcon, c_strValue))
        emit strPopUpIconChanged();
}

void CommonModel::setBIsAllControlsAreContractedOrExpanded(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsAllControlsAreContractedOrExpanded, c_bValue))
        emit bIsAllControlsAreContractedOrExpandedChanged();
}

void CommonModel::setBStatusPersistent(const bool& c_bValue)
{
    if (storeIfChanged(m_bStatusPersistent, c_bValue))
        emit bStatusPersistentChanged();
}

void CommonModel::setStrStatusBarIcon(const QString& c_strValue)
{
    if (storeIfChanged(m_strStatusBarIcon, c_strValue))
        emit strStatusBarIconChanged();
}

void CommonModel::setStrStressTestStatus(const QString& c_strValue)
{
    // Stored and signalled without a comparison, so a status that repeats still reaches the
    // listeners.
    m_strStressTestStatus = c_strValue;
    emit strStressTestStatusChanged();
}

void CommonModel::setIStressTestPercentageCompletion(const int& c_iValue)
{
    if (storeIfChanged(m_iStressTestPercentageCompletion, c_iValue))
        emit iStressTestPercentageCompletionChanged();
}

void CommonModel::setStrStressTestTimeRemaining(const QString& c_strValue)
{
    if (storeIfChanged(m_strStressTestTimeRemaining, c_strValue))
        emit strStressTestTimeRemainingChanged();
}

void CommonModel::setBStressTestEnded(const bool& c_bValue)
{
    if (storeIfChanged(m_bStressTestEnded, c_bValue))
        emit bStressTestEndedChanged();
}

void CommonModel::setObjCpuChangePopUp(QObject* popUp)
{
    if (storeIfChanged(m_objCpuChangePopUp, popUp))
        emit objCpuChangePopUpChanged();
}

void CommonModel::setIIncompatibleProfileCount(const int& c_iValue)
{
    if (storeIfChanged(m_iIncompatibleProfileCount, c_iValue))
        emit iIncompatibleProfileCountChanged();
}

void CommonModel::setBShowAppModeScreen(const bool& c_bValue)
{
    if (storeIfChanged(m_bShowAppModeScreen, c_bValue))
        emit bShowAppModeScreenChanged();
}

// ---- hardware cards

HardwareData* CommonModel::hardwareAt(int index) const
{
    if (index < 0 || index >= m_hardwareListModel.size())
        return nullptr;
    return m_hardwareListModel.at(index);
}

// Takes over a card and returns its index, or -1 for null or a duplicate. A duplicate shares the
// hardware id, the name or the type with a listed card, so the list holds no two cards of one
// type.
int CommonModel::addHardwareData(HardwareData* card)
{
    if (!card)
        return -1;
    for (const HardwareData* listed : std::as_const(m_hardwareListModel)) {
        // An id of -1 means that none was set; two cards without an id are then told apart by name
        // and type only.
        const bool sameIdentity
            = card->getIHardwareId() != -1 && card->getIHardwareId() == listed->getIHardwareId();
        if (sameIdentity || card->getStrName() == listed->getStrName()
            || card->getIType() == listed->getIType()) {
            Log::write(QStringLiteral("Duplicate hardware (") + card->getStrName()
                + QStringLiteral(") addition request failed!"));
            return -1;
        }
    }
    // The memory card always comes last, so a processor card added after it goes before it.
    HardwareData* last = m_hardwareListModel.last();
    // Renumbered before the insertion, so that iIndex matches the later position. With System 0
    // and memory 1 listed, adding a processor first makes memory 2, then the processor takes 1 and
    // is inserted at position 1, giving 0, 1, 2.
    if (last->getIType() == 4)
        last->setIIndex(last->getIIndex() + 1);
    const int index = card->getIType() == 2 ? 1 : static_cast<int>(m_hardwareListModel.size());
    card->setIIndex(index);
    card->setBHardwareSelected(false);
    m_hardwareListModel.insert(qMin<qsizetype>(index, m_hardwareListModel.size()), card);
    // Connected once the card is in the list, because the recomputation that follows walks the
    // list and would otherwise miss it.
    followHardwareModified(card);
    emit hardwareListModelChanged();
    return index;
}

// Recomputes at once as well as connecting, since a card may arrive already modified. To be called
// once per card: a second connect would run the slot twice for each change.
void CommonModel::followHardwareModified(HardwareData* card)
{
    connect(card, &HardwareData::bHardwareModifiedChanged, this, &CommonModel::updateAnyHardwareModified);
    updateAnyHardwareModified();
}

void CommonModel::updateAnyHardwareModified()
{
    // Recomputed over the whole list instead of counted, so the result is right whichever card
    // changed, and clearing one card does not hide changes in another.
    const bool modified = std::any_of(m_hardwareListModel.cbegin(), m_hardwareListModel.cend(),
        [](const HardwareData* card) { return card->getBHardwareModified(); });
    if (storeIfChanged(m_bAnyHardwareModified, modified))
        emit bAnyHardwareModifiedChanged();
}

void CommonModel::resetAllHardwareViews()
{
    for (HardwareData* card : std::as_const(m_hardwareListModel))
        card->setIHardwareView(0);
}

void CommonModel::resetSelectedHardwareView()
{
    // Index 0 is the system card, whose view is left alone here; resetAllHardwareViews does
    // include it.
    if (m_iSelectedHardware == 0)
        return;
    if (HardwareData* card = selectedHardware())
        card->setIHardwareView(0);
}

void CommonModel::resetAllHardwareModified()
{
    // The cards' flags and m_bComponentModified are separate, so both have to be cleared. The
    // cards lead to bAnyHardwareModified through their signals; the component flag gets the same
    // steps as in setBComponentModified(false).
    for (HardwareData* card : std::as_const(m_hardwareListModel))
        card->setBHardwareModified(false);
    if (m_bComponentModified) {
        m_bComponentModified = false;
        emit bComponentModifiedChanged();
        updateActionBarVisibility();
    }
}

void CommonModel::changeHardwareSelectionToCPU()
{
    for (const HardwareData* card : std::as_const(m_hardwareListModel)) {
        // With no processor card listed, the selection stays as it was.
        if (card->getIType() == 2) {
            setISelectedHardware(card->getIIndex());
            return;
        }
    }
}

// ---- profile list

void CommonModel::profileListChanged(bool countChanged)
{
    // A rename passes false: the number of entries is the same, so only the names are announced
    // and the limit is not looked at again.
    if (countChanged) {
        emit bIsProfileModelNotEmptyChanged();
        emit listProfileModelChanged();
        setBMaxProfileLimitReached(m_listProfileModel.size() >= kMaxProfiles);
    }
    emit strlProfileNamesChanged();
}

void CommonModel::addProfileModel(ProfileModel* profile)
{
    if (!profile)
        return;
    // New profiles go to the front, which moves the existing ones by one: the profile at position
    // 0 is then at 1.
    m_listProfileModel.prepend(profile);
    profileListChanged(true);
}

void CommonModel::removeProfileModel(const QString& c_strName)
{
    ProfileModel* profile = findProfile(c_strName);
    if (!profile)
        return;
    // Only takes the entry out of the list. The ProfileModel object is not deleted here, so
    // pointers to it held elsewhere are not cut off by this call.
    m_listProfileModel.removeOne(profile);
    profileListChanged(true);
}

void CommonModel::setListProfileModel(const QList<ProfileModel*>& c_listValue)
{
    // An empty list is ignored and the present one stays, so this method cannot be used to clear
    // the profiles.
    if (c_listValue.isEmpty())
        return;
    m_listProfileModel = c_listValue;
    // Published at start-up after the pages are loaded: without the signals they would keep an empty list.
    profileListChanged(true);
}

int CommonModel::indexOfProfile(const QString& c_strName) const
{
    for (qsizetype i = 0; i < m_listProfileModel.size(); ++i) {
        if (m_listProfileModel.at(i)->getStrProfileName().compare(c_strName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    // A miss gives 0, the same as a hit on the first entry. To learn whether the name exists at
    // all, use isProfileNameRepeated.
    return 0;
}

QString CommonModel::profileNameAt(const int& c_iIndex) const
{
    if (c_iIndex < 0 || c_iIndex >= m_listProfileModel.size())
        return {};
    return m_listProfileModel.at(c_iIndex)->getStrProfileName();
}

// The lookup behind the methods that take a profile name. Case is ignored, so "gaming" finds
// "Gaming" and the two count as the same name; with several matches the first in list order wins.
ProfileModel* CommonModel::findProfile(const QString& c_strName) const
{
    for (ProfileModel* profile : m_listProfileModel) {
        if (profile->getStrProfileName().compare(c_strName, Qt::CaseInsensitive) == 0)
            return profile;
    }
    return nullptr;
}

bool CommonModel::isProfileCompatibleByName(const QString& c_strName) const
{
    const ProfileModel* profile = findProfile(c_strName);
    // An unknown name counts as not compatible, so on the profile tab the action bar stays hidden
    // while the loaded name is not in the list.
    return profile && profile->getBIsProfileCompatible();
}

void CommonModel::setProfileCompatibility(const QString& c_strName, const bool& c_bValue)
{
    ProfileModel* profile = findProfile(c_strName);
    if (!profile)
        return;
    // Every error goes with its notice and its way out; the processor's too, once the profile was saved for
    // the processor present.
    profile->setBIsProfileProcessorError(false);
    // The errors are cleared whichever value is passed, and before the compatibility flag, so that
    // whoever reacts to the flag finds no leftover error.
    profile->setBIsProfileReadError(false);
    profile->setBIsProfileBasicModeError(false);
    profile->setBIsProfileAdvancedModeError(false);
    profile->setBIsProfileCompatible(c_bValue);
}

void CommonModel::renameProfileModel(const QString& c_strName, const QString& c_strNewName)
{
    if (ProfileModel* profile = findProfile(c_strName)) {
        // The new name is stored without a check. Callers have to rule out a clash first, because
        // findProfile would reach only the first of two equal names.
        profile->setStrProfileName(c_strNewName);
        profileListChanged(false);
    }
}

bool CommonModel::isProfileNameRepeated(const QString& c_strText) const
{
    return findProfile(c_strText) != nullptr;
}

QString CommonModel::storedProfileDescription(const QString& c_strName) const
{
    return m_pOwner ? m_pOwner->storedProfileDescription(c_strName) : QString();
}

bool CommonModel::isImportProfileExists(const QString& c_strPath) const
{
    // Compares names, not file contents: the name derived from the path is looked up in the list,
    // ignoring case.
    return isProfileNameRepeated(ProfilePaths::importedProfileName(c_strPath));
}

bool CommonModel::isImportProfileNameValid(const QString& c_strPath) const
{
    return ProfileIOHandler::isValidProfileName(ProfilePaths::importedProfileName(c_strPath));
}

void CommonModel::setBMaxProfileLimitReached(const bool& c_bValue)
{
    if (storeIfChanged(m_bMaxProfileLimitReached, c_bValue))
        emit bMaxProfileLimitReachedChanged();
}

// ---- action bar and page helpers

void CommonModel::updateActionBarVisibility()
{
    // The first branch that fits wins, so the order is a ranking: a running test or optimizer
    // comes before metrics, and metrics before the tuning tabs. This also settles the moment
    // inside setAppState when two flags are true.
    if (m_bAppStateStressTest || m_bAppStateAutomaticCpuCurveOptimizer
        || m_bAppStateManualCpuCurveOptimizer) {
        setBStatusAndActionBarVisible(false);
        setBTuningDiscardButtonVisible(false);
        setBWorkspaceSaveAsButtonVisible(false);
        setBProfileSaveButtonVisible(false);
        setBTuningApplyButtonVisible(false);
        return;
    }
    if (m_bAppStateMetrics) {
        // The bar appears in the metrics state only for a message holding this phrase. The search
        // uses the translated text, so a message that words it differently leaves the bar hidden.
        setBStatusAndActionBarVisible(m_strStatusBarMessage.contains(tr("Last applied Tuning")));
        setBTuningDiscardButtonVisible(false);
        setBWorkspaceSaveAsButtonVisible(false);
        setBProfileSaveButtonVisible(false);
        setBTuningApplyButtonVisible(false);
        return;
    }
    // Reached in the settings state and also when no state is on. The bar as a whole is hidden,
    // whatever its single button flags say.
    if (!m_bAppStateTuning) {
        setBTuningDiscardButtonVisible(true);
        setBWorkspaceSaveAsButtonVisible(false);
        setBProfileSaveButtonVisible(false);
        setBTuningApplyButtonVisible(false);
        setBStatusAndActionBarVisible(false);
        return;
    }
    // The workspace tab offers Discard, Save As and Apply whether or not anything was changed.
    if (m_iSelectedTuningPage == 0) {
        setBTuningDiscardButtonVisible(true);
        setBWorkspaceSaveAsButtonVisible(true);
        setBTuningApplyButtonVisible(true);
        setBStatusAndActionBarVisible(true);
        setBProfileSaveButtonVisible(false);
    } else if (m_iSelectedTuningPage == 1) {
        // With a compatible profile loaded and nothing changed, the bar shows Apply alone; the
        // first change adds Discard and Save. For an incompatible profile the whole bar goes.
        setBTuningDiscardButtonVisible(m_bComponentModified);
        setBProfileSaveButtonVisible(m_bComponentModified);
        setBWorkspaceSaveAsButtonVisible(false);
        setBTuningApplyButtonVisible(true);
        setBStatusAndActionBarVisible(isProfileCompatibleByName(m_strProfileLoaded));
    } else {
        // For any other tab number only Apply is set; the remaining flags keep what the last
        // update gave them.
        setBTuningApplyButtonVisible(true);
    }
}

void CommonModel::setBStatusAndActionBarVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bStatusAndActionBarVisible, c_bValue))
        emit bStatusAndActionBarVisibleChanged();
}

void CommonModel::setBTuningDiscardButtonVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bTuningDiscardButtonVisible, c_bValue))
        emit bTuningDiscardButtonVisibleChanged();
}

void CommonModel::setBWorkspaceSaveAsButtonVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bWorkspaceSaveAsButtonVisible, c_bValue))
        emit bWorkspaceSaveAsButtonVisibleChanged();
}

void CommonModel::setBProfileSaveButtonVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bProfileSaveButtonVisible, c_bValue))
        emit bProfileSaveButtonVisibleChanged();
}

void CommonModel::setBTuningApplyButtonVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bTuningApplyButtonVisible, c_bValue))
        emit bTuningApplyButtonVisibleChanged();
}

void CommonModel::emitAppliedSettingsResults(const int& c_iResult)
{
    emit sigAppliedSettingsResults(c_iResult);
}

void CommonModel::revertPreviousSelectedPage()
{
    // The state setters bring back page and flags together. For the tuning page there is no
    // branch, so only the index is put back, without a state change or a signal.
    if (m_iPreviousSelectedPage == kDashboardPage)
        setBAppStateMetrics(true);
    else if (m_iPreviousSelectedPage == kSettingsPage)
        setBAppStateSettings(true);
    m_iSelectedPage = m_iPreviousSelectedPage;
}

void CommonModel::proceedToWarmReset()
{
    if (m_pOwner)
        m_pOwner->restartSystem();
}

void CommonModel::switchTuningPageToProfile()
{
    setISelectedTuningPage(1);
}

// ---- navigation, reset texts, tools and telemetry

QString CommonModel::overclockingNotEnabledText()
{
    return QStringList { tr("Overclocking is not yet enabled."),
        tr("Click OK to enable overclocking. The configuration requested requires Tunemark to Restart "
           "Windows, "
           "post restart please re-open Tunemark"),
        tr("Note : Use of Valmor products outside of the Specifications or outside of factory settings will "
           "void any Valmor warranty."),
        tr("Click Cancel to continue with Tunemark") }
        .join(QStringLiteral("\n\n"));
}

void CommonModel::handleTabSwitch(int iRequestedPage)
{
    // The conditions are tested in a fixed order: fuse, accepted warning, mode, unapplied changes.
    // Of these, the first two answer with a signal and leave page and state untouched.
    if (iRequestedPage == kTuningPage) {
        // The tuning page needs the overclocking fuse and the accepted warning, changes or not.
        if (!m_bIsOcFusingCompleted) {
            emit signalShowErrorCodeAndString(kOverclockingNotEnabled, overclockingNotEnabledText());
            return;
        }
        if (!m_bTuningEULAAccepted) {
            emit showEula();
            return;
        }
        // Asking for the mode does not stop the switch: if there are no unapplied changes, the
        // tuning page is opened in the same call.
        if (!m_bIsAppModeSet)
            setBShowAppModeScreen(true);
        // Unapplied changes keep the page where it is until they are applied or discarded.
        if (m_bComponentModified)
            return;
        setBAppStateTuning(true);
        // setBAppStateTuning does nothing when the tuning state is already on, even if
        // setISelectedPage has since moved the page. This brings the page back in that case.
        if (m_iSelectedPage != kTuningPage)
            setPage(kTuningPage);
        return;
    }
    if (iRequestedPage != kDashboardPage && iRequestedPage != kSettingsPage)
        return;
    // Unapplied changes hold the page here too, but the mode screen is closed below either way.
    if (!m_bComponentModified) {
        if (iRequestedPage == kDashboardPage) {
            setBAppStateMetrics(true);
        } else {
            setBAppStateSettings(true);
            if (m_iSelectedPage != kSettingsPage)
                setPage(kSettingsPage);
        }
    }
    setBShowAppModeScreen(false);
}

QString CommonModel::getStrSelectedHardwareShortName() const
{
    const HardwareData* card = selectedHardware();
    if (!card)
        return {};
    // The label comes from the card's type, not from its own short name; an unknown type gives an
    // empty text.
    switch (card->getIType()) {
    case kTypeSystem:
        return tr("System");
    case kTypeProcessor:
        return tr("CPU");
    case kTypeMemory:
        return tr("RAM");
    default:
        return {};
    }
}

QString CommonModel::getStrSelectedHardwareResetMsg() const
{
    const HardwareData* card = selectedHardware();
    if (!card)
        return {};
    // target names what is reset in the first sentence, closing what is asked about in the last. A
    // single card uses the same word for both.
    QString target;
    QString closing;
    if (card->getIType() == kTypeProcessor || card->getIType() == kTypeMemory) {
        target = card->getIType() == kTypeProcessor ? tr("CPU") : tr("RAM");
        closing = target;
    } else {
        // The system card resets whatever can be tuned, named in brackets: "(CPU and RAM)".
        QString tunable;
        // Tells whether the bracket is already open: with both tunable the memory card adds " and
        // RAM", alone it opens the bracket itself. This relies on the processor card standing
        // before the memory card, as addHardwareData arranges; the other way round would give
        // "(RAM(CPU)".
        bool processor = false;
        for (const HardwareData* listed : m_hardwareListModel) {
            if (listed->getIType() == kTypeProcessor && listed->getBHardwareOverclockable()) {
                tunable += tr("(CPU");
                processor = true;
            } else if (listed->getIType() == kTypeMemory && listed->getBHardwareOverclockable()
                && m_bIsMemoryOcSupported) {
                tunable += processor ? tr(" and RAM") : tr("(RAM");
            }
        }
        target = tr("all your ") + tr("hardware ");
        if (tunable.isEmpty())
            target = target.trimmed(); // nothing in brackets: no blank before the full stop either
        else
            target += tunable + tr(")");
        closing = tr("hardware ");
    }
    // Both texts begin with the full stop that ends the sentence around target, so target must not
    // bring its own.
    const QString consequence = m_iResetToStockVal == kResetWithFirmware
        ? tr(". It will also <u>make changes to your BIOS settings</u>.")
        : tr(". Any current tuning settings will be lost.");
    // The finished text contains HTML tags, so the element that shows it has to render rich text.
    return tr("This action will apply default settings to ") + target + consequence
        + tr(" You should consider saving your current settings as a profile before proceeding. <br><br>Are "
             "you "
             "sure you want to reset your ")
        + closing + tr("?");
}

QString CommonModel::getStrSelectedHardwareResetWithRestartMsg() const
{
    // Empty for a reset that needs no restart, so the text also tells the two kinds of reset
    // apart.
    return m_iResetToStockVal == kResetWithFirmware ? tr("System restart is required") : QString();
}

QString CommonModel::getStrInstalledPath() const
{
    return m_shellTools.installedPath ? m_shellTools.installedPath() : QString();
}

bool CommonModel::bRunBugReportTool()
{
    // A non-zero result of the launcher is reported as true; an unset launcher gives false without
    // being called.
    return m_shellTools.launchBugReportTool && m_shellTools.launchBugReportTool() != 0;
}

bool CommonModel::bRunValmorSoftwareTool()
{
    return m_shellTools.launchDriverSuite && m_shellTools.launchDriverSuite() != 0;
}

bool CommonModel::bIsValmorSoftwareToolInstalled()
{
    return m_shellTools.isDriverSuiteInstalled && m_shellTools.isDriverSuiteInstalled();
}

void CommonModel::log(const QString& c_strText) const
{
    Log::write(QStringLiteral("qml: ") + c_strText);
}

void CommonModel::logUserAction(const QString& c_strAction) const
{
    // The click methods below go through here with fixed action texts, so this one null test
    // covers them and they work without telemetry.
    if (m_pTelemetry)
        m_pTelemetry->logUserAction(c_strAction);
}

void CommonModel::logCorvidWarningAcceptClicked()
{
    logUserAction(QStringLiteral("TuningWarning:Accept"));
}

void CommonModel::logCorvidWarningDeclineClicked()
{
    logUserAction(QStringLiteral("TuningWarning:Decline"));
}

void CommonModel::logCorvidPartialPopupAcceptClicked()
{
    logUserAction(QStringLiteral("PartialPopup:Accept"));
}

void CommonModel::logCorvidPartialPopupCancelClicked()
{
    logUserAction(QStringLiteral("PartialPopup:Cancel"));
}

void CommonModel::logCorvidProfileShowInfoClicked(const bool& c_bValue)
{
    // The value is part of the action text, so switching on and switching off are logged as two
    // different actions. The scroll view methods do the same.
    logUserAction(
        c_bValue ? QStringLiteral("Profile Show Info:True") : QStringLiteral("Profile Show Info:False"));
}

void CommonModel::logCorvidDashCCDScrollViewButtonClick(const bool& c_bValue)
{
    logUserAction(c_bValue ? QStringLiteral("Dashboard:Scrollable View:True")
                           : QStringLiteral("Dashboard:Scrollable View:False"));
}

void CommonModel::logCorvidWorkspaceCCDScrollViewButtonClick(const bool& c_bValue)
{
    logUserAction(c_bValue ? QStringLiteral("Workspace:Scrollable View:True")
                           : QStringLiteral("Workspace:Scrollable View:False"));
}

void CommonModel::logCorvidProfileCCDScrollViewButtonClick(const bool& c_bValue)
{
    logUserAction(c_bValue ? QStringLiteral("Profile:Scrollable View:True")
                           : QStringLiteral("Profile:Scrollable View:False"));
}

void CommonModel::logCorvidHelpFileClicked()
{
    logUserAction(QStringLiteral("Launch Help file"));
}

void CommonModel::logCorvidTouched(int c_iCompIndex)
{
    // 8: touched by the user.
    if (m_pTelemetry)
        m_pTelemetry->updateCompFlag(c_iCompIndex, 8);
}
