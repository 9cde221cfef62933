/*
 * Holds the state behind the core and core-voltage panels for the Dashboard, Workspace and Profile
 * pages, and applies the rules that join them. Plain setters store and signal. Others go on to
 * tell the handler, mirror a speed down the tree or rerun a cores view. Changes in the operating
 * mode, LCM and curve optimizer come in through the handle methods and updateLCMMetrics, which
 * store the new state first and then work out the CCD flags, the visible cores and the help texts
 * from it. The CCD and core lists must be set before these rules can have an effect on the tree.
 */
#include "CoreModel.h"

#include "CoreModelCallbacks.h"
#include "LabelTable.h"
#include "ModelValue.h"
#include "NumberText.h"

#include <functional>
#include <QCoreApplication>
#include <QVariant>

// The unit is set here because the peak summary is built with it on the first speed refresh.
CoreModel::CoreModel(CoreModelCallbacks* handler)
    : QObject(nullptr)
    , m_handler(handler)
    , m_strMaxCpuSpeedUnit(tr("MHz"))
{
}

CoreModel::~CoreModel()
{
    // The switch lists are the model's; the CCD, CCX and core objects outlive it.
    delete m_pActiveCCDModel;
    // Deleting a null pointer does nothing, so a list that was never set needs no check.
    delete m_pActiveCCDCombiModel;
}

void CoreModel::log(const QString& action)
{
    // Without a handler the action is dropped, so callers need no check of their own.
    if (m_handler)
        m_handler->logUserAction(action);
}

void CoreModel::dashboardChoice(const char* key, const QVariant& value)
{
    // The key is the decimal text of a view-state ID, and the handler receives it with the new
    // value.
    if (m_handler)
        m_handler->dashboardChoiceChanged(QString::fromLatin1(key), value);
}

// ---- setters that only store and signal

void CoreModel::setBIsCoresControlTuningExpanded(bool value)
{
    if (modelvalue::change(m_bIsCoresControlTuningExpanded, value))
        emit bIsCoresControlTuningExpandedChanged();
}

void CoreModel::setBIsCoresControlProfileExpanded(bool value)
{
    if (modelvalue::change(m_bIsCoresControlProfileExpanded, value))
        emit bIsCoresControlProfileExpandedChanged();
}

void CoreModel::setBIsVoltageControlTuningExpanded(bool value)
{
    if (modelvalue::change(m_bIsVoltageControlTuningExpanded, value))
        emit bIsVoltageControlTuningExpandedChanged();
}

void CoreModel::setBIsVoltageControlProfileExpanded(bool value)
{
    if (modelvalue::change(m_bIsVoltageControlProfileExpanded, value))
        emit bIsVoltageControlProfileExpandedChanged();
}

void CoreModel::setBMirrorAllCoresSpeed(bool value)
{
    if (modelvalue::change(m_bMirrorAllCoresSpeed, value))
        emit bMirrorAllCoresSpeedChanged();
}

void CoreModel::setBCoreRankingModeWorkspace(bool value)
{
    if (modelvalue::change(m_bCoreRankingModeWorkspace, value))
        emit bCoreRankingModeWorkspaceChanged();
}

void CoreModel::setBCoreRankingModeProfile(bool value)
{
    if (modelvalue::change(m_bCoreRankingModeProfile, value))
        emit bCoreRankingModeProfileChanged();
}

void CoreModel::setBTuningAdvanceViewVisible(bool value)
{
    if (modelvalue::change(m_bTuningAdvanceViewVisible, value))
        emit bTuningAdvanceViewVisibleChanged();
}

void CoreModel::setDTuningTargetVoltage(double value)
{
    if (modelvalue::change(m_dTuningTargetVoltage, value))
        emit dTuningTargetVoltageChanged();
}

void CoreModel::setDTuningTargetVoltage0(double value)
{
    if (modelvalue::change(m_dTuningTargetVoltage0, value))
        emit dTuningTargetVoltage0Changed();
}

void CoreModel::setDTuningTargetVoltage1(double value)
{
    if (modelvalue::change(m_dTuningTargetVoltage1, value))
        emit dTuningTargetVoltage1Changed();
}

void CoreModel::setStrVoltageTooltip(const QString& value)
{
    if (modelvalue::change(m_strVoltageTooltip, value))
        emit strVoltageTooltipChanged();
}

void CoreModel::setDMinVoltage(double value)
{
    if (modelvalue::change(m_dMinVoltage, value))
        emit dMinVoltageChanged();
}

void CoreModel::setDMaxVoltage(double value)
{
    if (modelvalue::change(m_dMaxVoltage, value))
        emit dMaxVoltageChanged();
}

void CoreModel::setDStepVoltage(double value)
{
    if (modelvalue::change(m_dStepVoltage, value))
        emit dStepVoltageChanged();
}

void CoreModel::setDPCVValue(double value)
{
    if (modelvalue::change(m_dPCVValue, value))
        emit dPCVValueChanged();
}

void CoreModel::setDPCV0Value(double value)
{
    if (modelvalue::change(m_dPCV0Value, value))
        emit dPCV0ValueChanged();
}

void CoreModel::setDPCV1Value(double value)
{
    if (modelvalue::change(m_dPCV1Value, value))
        emit dPCV1ValueChanged();
}

void CoreModel::setDACVValue(double value)
{
    if (modelvalue::change(m_dACVValue, value))
        emit dACVValueChanged();
}

void CoreModel::setDACV0Value(double value)
{
    if (modelvalue::change(m_dACV0Value, value))
        emit dACV0ValueChanged();
}

void CoreModel::setDACV1Value(double value)
{
    if (modelvalue::change(m_dACV1Value, value))
        emit dACV1ValueChanged();
}

void CoreModel::setBCoresSyncVisible(bool value)
{
    if (modelvalue::change(m_bCoresSyncVisible, value))
        emit bCoresSyncVisibleChanged();
}

void CoreModel::setBCoresSpeedEditable(bool value)
{
    if (modelvalue::change(m_bCoresSpeedEditable, value))
        emit bCoresSpeedEditableChanged();
}

void CoreModel::setBShowCoresDisableButton(bool value)
{
    if (modelvalue::change(m_bShowCoresDisableButton, value))
        emit bShowCoresDisableButtonChanged();
}

void CoreModel::setBShowCoresAdditionalHelpIcon(bool value)
{
    if (modelvalue::change(m_bShowCoresAdditionalHelpIcon, value))
        emit bShowCoresAdditionalHelpIconChanged();
}

void CoreModel::setStrCoresAdditionalHelpToolTip(const QString& value)
{
    if (modelvalue::change(m_strCoresAdditionalHelpToolTip, value))
        emit strCoresAdditionalHelpToolTipChanged();
}

void CoreModel::setBShowVoltageAdditionalHelpIcon(bool value)
{
    if (modelvalue::change(m_bShowVoltageAdditionalHelpIcon, value))
        emit bShowVoltageAdditionalHelpIconChanged();
}

void CoreModel::setStrVoltageAdditionalHelpToolTip(const QString& value)
{
    if (modelvalue::change(m_strVoltageAdditionalHelpToolTip, value))
        emit strVoltageAdditionalHelpToolTipChanged();
}

void CoreModel::setIActiveCCDCount(int value)
{
    if (modelvalue::change(m_iActiveCCDCount, value))
        emit iActiveCCDCountChanged();
}

void CoreModel::setBCCDScrollableCoresViewWorkspace(bool value)
{
    if (modelvalue::change(m_bCCDScrollableCoresViewWorkspace, value))
        emit bCCDScrollableCoresViewWorkspaceChanged();
}

void CoreModel::setBCCDScrollableCoresViewProfile(bool value)
{
    if (modelvalue::change(m_bCCDScrollableCoresViewProfile, value))
        emit bCCDScrollableCoresViewProfileChanged();
}

void CoreModel::setBActiveCCDModeEnabled(bool value)
{
    if (modelvalue::change(m_bActiveCCDModeEnabled, value))
        emit bActiveCCDModeEnabledChanged();
}

void CoreModel::setBActiveCCDModeCombiSupported(bool value)
{
    if (modelvalue::change(m_bActiveCCDModeCombiSupported, value))
        emit bActiveCCDModeCombiSupportedChanged();
}

void CoreModel::setBActiveCCDModeCombiEnabled(bool value)
{
    if (modelvalue::change(m_bActiveCCDModeCombiEnabled, value))
        emit bActiveCCDModeCombiEnabledChanged();
}

void CoreModel::setBActiveCCDModeCombiVisible(bool value)
{
    if (modelvalue::change(m_bActiveCCDModeCombiVisible, value))
        emit bActiveCCDModeCombiVisibleChanged();
}

void CoreModel::setIActiveCCDModeCombiMetrics(int value)
{
    if (modelvalue::change(m_iActiveCCDModeCombiMetrics, value))
        emit iActiveCCDModeCombiMetricsChanged();
}

// ---- setters with a rule

void CoreModel::setBIsCoresControlMetricsExpanded(bool value)
{
    if (!modelvalue::change(m_bIsCoresControlMetricsExpanded, value))
        return;
    emit bIsCoresControlMetricsExpandedChanged();
    // The same number as coreid::kCoresExpanded. The handler hears of the Dashboard's choice only;
    // the Workspace and Profile setters just signal.
    dashboardChoice("1013", value);
}

void CoreModel::setBIsVoltageControlMetricsExpanded(bool value)
{
    if (!modelvalue::change(m_bIsVoltageControlMetricsExpanded, value))
        return;
    emit bIsVoltageControlMetricsExpandedChanged();
    // Matches coreid::kVoltageExpanded, so the key and the constant have to change together.
    dashboardChoice("1018", value);
}

void CoreModel::setBCoreRankingModeDashboard(bool value)
{
    if (!modelvalue::change(m_bCoreRankingModeDashboard, value))
        return;
    emit bCoreRankingModeDashboardChanged();
    // Matches coreid::kRankingMode.
    dashboardChoice("1016", value);
}

void CoreModel::setBCCDScrollableCoresViewDashboard(bool value)
{
    if (!modelvalue::change(m_bCCDScrollableCoresViewDashboard, value))
        return;
    emit bCCDScrollableCoresViewDashboardChanged();
    // Matches coreid::kScrollable.
    dashboardChoice("1017", value);
}

void CoreModel::setICoresViewSelectionDashboard(int value)
{
    // Choosing the current view again does not rerun its rules. To apply a view once more, call
    // updateMetricsCoresViewButton directly.
    if (!modelvalue::change(m_iCoresViewSelectionDashboard, value))
        return;
    emit iCoresViewSelectionDashboardChanged();
    dashboardChoice("1015", value);
    // Comes last, when the selection is already stored and signalled. A value outside 0 to 2 is
    // still stored and reported, but leaves the tree untouched.
    updateMetricsCoresViewButton(value, false);
}

void CoreModel::setICoresViewSelectionWorkspace(int value)
{
    if (!modelvalue::change(m_iCoresViewSelectionWorkspace, value))
        return;
    emit iCoresViewSelectionWorkspaceChanged();
    // The false keeps the change out of the user action log, since this path also serves values
    // set by code.
    updateWorkspaceCoresViewButton(value, false);
}

void CoreModel::setICoresViewSelectionProfile(int value)
{
    if (!modelvalue::change(m_iCoresViewSelectionProfile, value))
        return;
    emit iCoresViewSelectionProfileChanged();
    // Uses the Profile's remembered selection, which is separate from the Workspace's.
    updateTuningCoresViewButton(value, false);
}

void CoreModel::setICoresPeakSpeed(int value)
{
    // Emitted on every refresh: the peak gauge restarts its animation even when the value holds.
    m_iCoresPeakSpeed = value;
    emit iCoresPeakSpeedChanged();
    const QString text = NumberText::fixed(value, 0);
    // The text and the summary change together and share one signal, so an unchanged speed does
    // not make the labels update again.
    if (text == m_strCoresPeakSpeedText)
        return;
    m_strCoresPeakSpeedText = text;
    m_strCoresPeakSummary = tr("Peak %1 %2").arg(text, m_strMaxCpuSpeedUnit);
    emit strCoresPeakSpeedTextChanged();
}

void CoreModel::setListCCDModel(const QList<CCDModel*>& value)
{
    // Compares the pointers in order, so the same CCDs in another order count as a new list. The
    // view rules are not run here.
    if (value == m_listCCDModel)
        return;
    m_listCCDModel = value;
    emit listCCDModelChanged();
}

void CoreModel::setListAllCoresModel(const QList<CCXCoresModel*>& value)
{
    // This flat list should hold the same core objects as the CCD tree: the Dashboard rules walk
    // the list, while the tuning rules walk the tree.
    if (value == m_listAllCoresModel)
        return;
    m_listAllCoresModel = value;
    emit listAllCoresModelChanged();
}

void CoreModel::setIAllCoreSpeedTuning(int value)
{
    if (!modelvalue::change(m_iAllCoreSpeedTuning, value))
        return;
    // With mirroring off only the common value is stored, and the CCDs, CCXs and cores keep their
    // own speeds.
    if (m_bMirrorAllCoresSpeed) {
        for (CCDModel* ccd : std::as_const(m_listCCDModel)) {
            ccd->setIAllCoreSpeedTuning(value);
            // The walk goes down to the cores even though the CCD setter can pass the speed on,
            // because that setter does so only with its own mirror flag on and only for a new
            // value. A CCD already at 4500 whose core was set to 4300 would otherwise leave that
            // core at 4300. Cores reached twice signal once, as their setter drops a repeated
            // value.
            for (CCXModel* ccx : ccd->listCCXModel()) {
                ccx->setIAllCoreSpeedTuning(value);
                for (CCXCoresModel* core : ccx->listCCXCoreModel())
                    core->setITuningSpeed(value);
            }
        }
    }
    emit iAllCoreSpeedTuningChanged();
}

void CoreModel::setStrMaxCpuSpeed(double mhz)
{
    // The second test lets the first call through even when the speed equals the field's initial
    // value, because the text still has to be made.
    if (!modelvalue::change(m_dMaxCpuSpeed, mhz) && !m_strMaxCpuSpeed.isEmpty())
        return;
    m_strMaxCpuSpeed = NumberText::general(mhz, 6);
    emit strMaxCpuSpeedChanged();
}

void CoreModel::replaceSwitchList(
    SwitchListModel*& field, SwitchListModel* list, void (CoreModel::*changed)())
{
    // Setting the same list again has to stop here, or the list still in use would be scheduled
    // for deletion below.
    if (field == list)
        return;
    SwitchListModel* old = field;
    field = list;
    // Emitted when the field already points to the new list and the old one still exists, so
    // listeners can move over. The pointer to member lets both switch lists share this code.
    emit std::invoke(changed, this);
    if (old)
        old->deleteLater();
}

void CoreModel::setPActiveCCDModel(SwitchListModel* value)
{
    // Takes ownership of the list; passing null removes the current one.
    replaceSwitchList(m_pActiveCCDModel, value, &CoreModel::pActiveCCDModelChanged);
}

void CoreModel::setPActiveCCDCombiModel(SwitchListModel* value)
{
    replaceSwitchList(m_pActiveCCDCombiModel, value, &CoreModel::pActiveCCDCombiModelChanged);
}

void CoreModel::selectActiveCCDMode(int mode)
{
    // A mode chosen before the list exists is dropped, not remembered, so set the list first.
    if (m_pActiveCCDModel)
        m_pActiveCCDModel->setISelectedCompIndex(mode);
}

void CoreModel::selectActiveCCDCombination(int combination)
{
    // Like the mode, a combination is ignored while there is no list.
    if (m_pActiveCCDCombiModel)
        m_pActiveCCDCombiModel->setISelectedCompIndex(combination);
}

// ---- component IDs and the labels that come with them

void CoreModel::setICoresSpeedTuningConfigID(int value)
{
    // Only stored, with no signal and no label lookup.
    m_iCoresSpeedTuningConfigID = value;
}

void CoreModel::setICoresParkingTuningConfigID(int value)
{
    m_iCoresParkingTuningConfigID = value;
}

void CoreModel::setICCDParkingTuningConfigID(int value)
{
    m_iCCDParkingTuningConfigID = value;
}

void CoreModel::setITargetVoltageTuningConfigID(int value)
{
    m_iTargetVoltageTuningConfigID = value;
    // The name and units are written without a signal, so the ID should be set before a page reads
    // them.
    m_strTargetVoltageDisplayName = LabelTable::name(value);
    m_strVoltageUnits = LabelTable::unit(value);
    // Comes after the name and units, so a listener to the tooltip's signal finds all three for
    // the same ID. A later call to setStrVoltageTooltip replaces this text.
    setStrVoltageTooltip(LabelTable::description(value));
}

void CoreModel::setITargetVoltage0TuningConfigID(int value)
{
    m_iTargetVoltage0TuningConfigID = value;
    // Only the name is looked up; units and tooltip exist once, from the main target voltage.
    m_strTargetVoltage0DisplayName = LabelTable::name(value);
}

void CoreModel::setITargetVoltage1TuningConfigID(int value)
{
    m_iTargetVoltage1TuningConfigID = value;
    m_strTargetVoltage1DisplayName = LabelTable::name(value);
}

void CoreModel::setIActiveCCDModeConfigID(int value)
{
    m_iActiveCCDModeConfigID = value;
    // Name and tooltip are looked up together with the ID so that they cannot describe different
    // components.
    m_strActiveCCDModeName = LabelTable::name(value);
    m_strActiveCCDModeTooltip = LabelTable::description(value);
}

void CoreModel::setIActiveCCDModeCombiConfigID(int value)
{
    m_iActiveCCDModeCombiConfigID = value;
    m_strActiveCCDModeCombiName = LabelTable::name(value);
    m_strActiveCCDModeCombiTooltip = LabelTable::description(value);
}

void CoreModel::setCoresGroupConfigID(int id)
{
    m_iCoresGroupConfigID = id;
    // The label follows the ID at the time of the call; a later change in the label table needs
    // another call.
    m_strCoresGroupName = LabelTable::name(id);
}

void CoreModel::setVoltageGroupConfigID(int id)
{
    m_iVoltageGroupConfigID = id;
    m_strVoltageGroupName = LabelTable::name(id);
}

void CoreModel::setAllCoresSpeedConfigID(int id)
{
    m_iAllCoresSpeedConfigID = id;
    m_strAllCoresSpeedTuningName = LabelTable::name(id);
}

void CoreModel::setPCVConfigIDs(int id, int id0, int id1)
{
    m_strPCVName = LabelTable::name(id);
    // The unit comes from the first ID alone, so the three values are expected to share it. The
    // other two IDs supply only a name and a tooltip.
    m_strPCVUnits = LabelTable::unit(id);
    m_strPCVTooltip = LabelTable::description(id);
    m_strPCV0Name = LabelTable::name(id0);
    m_strPCV0Tooltip = LabelTable::description(id0);
    m_strPCV1Name = LabelTable::name(id1);
    m_strPCV1Tooltip = LabelTable::description(id1);
}

void CoreModel::setACVConfigIDs(int id, int id0, int id1)
{
    m_strACVName = LabelTable::name(id);
    // As with the peak voltages, one unit stands for all three values.
    m_strACVUnits = LabelTable::unit(id);
    m_strACVTooltip = LabelTable::description(id);
    m_strACV0Name = LabelTable::name(id0);
    m_strACV0Tooltip = LabelTable::description(id0);
    m_strACV1Name = LabelTable::name(id1);
    m_strACV1Tooltip = LabelTable::description(id1);
}

// ---- view rules

void CoreModel::updateIActiveCCDCount()
{
    // Counted afresh from the CCD flags on each call, so it must be called after those flags
    // change; nothing here listens to them.
    int count = 0;
    for (CCDModel* ccd : std::as_const(m_listCCDModel))
        count += ccd->bCCDTuningEnable() ? 1 : 0;
    setIActiveCCDCount(count);
}

void CoreModel::updatePanelButtons(bool (CCDModel::*visible)() const, void (CCDModel::*setEnabled)(bool))
{
    // The shown CCDs are counted before any button is set, because each button depends on the
    // total. With two CCDs and one shown, the shown one is locked and the hidden one can still be
    // switched on. With both shown, both are enabled. The member pointers let the three pages use
    // the same rule.
    int shown = 0;
    for (CCDModel* ccd : std::as_const(m_listCCDModel))
        shown += (ccd->*visible)() ? 1 : 0;
    // The last CCD shown keeps its button disabled, so a page never ends up empty.
    for (CCDModel* ccd : std::as_const(m_listCCDModel))
        (ccd->*setEnabled)(shown > 1 || !(ccd->*visible)());
}

void CoreModel::updateCCDMetricsSelectionPanelButton(bool bLogCorvid)
{
    if (bLogCorvid)
        log(QStringLiteral("Dashboard:Show CCDs"));
    // Each button that changes here also passes its state to the Workspace's button through the
    // CCD's setter.
    updatePanelButtons(&CCDModel::bCCDMetricsVisible, &CCDModel::setBCCDMetricsSelectionPanelEnable);
}

void CoreModel::updateCCDWorkSpaceSelectionPanelButton(bool bLogCorvid)
{
    if (bLogCorvid)
        log(QStringLiteral("Workspace:Show CCDs"));
    // Sets the Workspace's buttons from its own visible CCDs, replacing any state copied from the
    // Dashboard.
    updatePanelButtons(&CCDModel::bCCDWorkSpaceVisible, &CCDModel::setBCCDWorkSpaceSelectionPanelEnable);
}

void CoreModel::updateCCDTuningSelectionPanelButton(bool bLogCorvid)
{
    if (bLogCorvid)
        log(QStringLiteral("Profile:Show CCDs"));
    // The Profile's buttons depend only on the Profile's flags, so the other pages do not affect
    // them.
    updatePanelButtons(&CCDModel::bCCDTuningVisible, &CCDModel::setBCCDTuningSelectionPanelEnable);
}

namespace {
const char* viewName(int selection)
{
    switch (selection) {
    case 0:
        return "All Cores";
    case 1:
        return "Fastest Cores only";
    // Stands for view 2, as both callers check the range from 0 to 2 first.
    default:
        return "Active Cores only";
    }
}

// Ranks 0 and 5 mark no fast core.
bool isRanked(const CCXCoresModel* core)
{
    // In the fastest-cores view a core with rank 5 is hidden like an unranked one, so while all
    // cores have rank 5 that view shows none.
    return core->performanceRank() != 0 && core->performanceRank() != 5;
}
} // namespace

void CoreModel::updateMetricsCoresViewButton(int iSelectionType, bool bLogCorvid)
{
    // Checked before the log, so an invalid choice leaves no entry and changes nothing.
    if (iSelectionType < 0 || iSelectionType > 2)
        return;
    if (bLogCorvid)
        log(QStringLiteral("Dashboard:Cores View:") + QLatin1String(viewName(iSelectionType)));
    for (CCDModel* ccd : std::as_const(m_listCCDModel)) {
        if (iSelectionType == 2) {
            ccd->setBCCDMetricsVisible(ccd->bCCDMetricsEnable() && !ccd->bMetricsLCMDisabled());
            // In the active-cores view the hardware state decides which CCDs are shown, so the
            // user's buttons are locked.
            ccd->setBCCDMetricsSelectionPanelEnable(false);
        } else {
            ccd->setBCCDMetricsVisible(true);
        }
    }
    for (CCXCoresModel* core : std::as_const(m_listAllCoresModel)) {
        // The active-cores view writes each core and hides the unavailable ones. The other two
        // views skip unavailable cores, so these keep the visibility they had.
        if (iSelectionType == 2)
            core->setBMetricsCoreVisible(core->bPhyAvailable() && core->bMetricsCoreEnabled());
        else if (core->bPhyAvailable())
            core->setBMetricsCoreVisible(iSelectionType == 0 || isRanked(core));
    }
    // The loop above has made all CCDs visible, so with several CCDs the buttons are unlocked
    // again, and a lone CCD keeps its button locked. Running this for view 2 would undo the lock
    // set there.
    if (iSelectionType != 2)
        updateCCDMetricsSelectionPanelButton(false);
}

void CoreModel::applyTuningCoresView(int selection, bool workspace, bool log)
{
    // Also stops a remembered selection that is out of range, since the two callers store theirs
    // unchecked.
    if (selection < 0 || selection > 2)
        return;
    // The parameter hides the method of the same name, hence this->log.
    if (log)
        this->log(QLatin1String(workspace ? "Workspace" : "Profile") + QStringLiteral(":Cores View:")
            + QLatin1String(viewName(selection)));
    for (CCDModel* ccd : std::as_const(m_listCCDModel)) {
        // In view 2 a CCD needs both to be enabled in the tuning and to be kept on by LCM; in the
        // other views each CCD is shown.
        const bool visible = selection != 2 || (ccd->bCCDTuningEnable() && !ccd->bTuningLCMDisabled());
        if (workspace)
            ccd->setBCCDWorkSpaceVisible(visible);
        else
            ccd->setBCCDTuningVisible(visible);
        if (selection == 2) {
            if (workspace)
                ccd->setBCCDWorkSpaceSelectionPanelEnable(false);
            else
                ccd->setBCCDTuningSelectionPanelEnable(false);
        }
        // The CCD flags are separate for each page, but the cores have one tuning visibility that
        // both pages share. The page handled last therefore decides which cores are shown, so the
        // rules have to run again when the other page comes into view.
        for (CCXModel* ccx : ccd->listCCXModel()) {
            for (CCXCoresModel* core : ccx->listCCXCoreModel()) {
                // A CCD switched off by LCM hides its cores here even if they are still enabled in
                // the tuning.
                if (selection == 2)
                    core->setBTuningCoreVisible(
                        core->bPhyAvailable() && core->bTuningCoreEnabled() && !ccd->bTuningLCMDisabled());
                else if (core->bPhyAvailable())
                    core->setBTuningCoreVisible(selection == 0 || isRanked(core));
            }
        }
    }
    // Leaves the buttons locked, as the active-cores view allows no choice of CCDs.
    if (selection == 2)
        return;
    if (workspace)
        updateCCDWorkSpaceSelectionPanelButton(false);
    else
        updateCCDTuningSelectionPanelButton(false);
}

void CoreModel::updateWorkspaceCoresViewButton(int iSelectionType, bool bLogCorvid)
{
    // -1 means "apply the last choice again": after a call with 1, a call with -1 applies the
    // fastest-cores view once more.
    if (iSelectionType != -1)
        m_iLastWorkspaceSelection = iSelectionType;
    applyTuningCoresView(m_iLastWorkspaceSelection, true, bLogCorvid);
}

void CoreModel::updateTuningCoresViewButton(int iSelectionType, bool bLogCorvid)
{
    // Remembered apart from the Workspace's choice, so each page comes back to its own view.
    if (iSelectionType != -1)
        m_iLastProfileSelection = iSelectionType;
    applyTuningCoresView(m_iLastProfileSelection, false, bLogCorvid);
}

void CoreModel::runTuningCoresView()
{
    // Reapplies the view only for the page in view. The CCD flags of the other page stay as they
    // were until its own rules run.
    if (m_bWorkspaceInView)
        updateWorkspaceCoresViewButton(-1, false);
    else
        updateTuningCoresViewButton(-1, false);
}

void CoreModel::logDashCoreRankingModeToCorvid(bool bOC)
{
    // Writes a log entry only; the ranking mode itself is changed by its setter.
    log(bOC ? QStringLiteral("Dashboard:OC Ranking Selected")
            : QStringLiteral("Dashboard:OS Ranking Selected"));
}

void CoreModel::logWorkspaceCoreRankingModeToCorvid(bool bOC)
{
    log(bOC ? QStringLiteral("Workspace:OC Ranking Selected")
            : QStringLiteral("Workspace:OS Ranking Selected"));
}

void CoreModel::logProfileCoreRankingModeToCorvid(bool bOC)
{
    log(bOC ? QStringLiteral("Profile:OC Ranking Selected") : QStringLiteral("Profile:OS Ranking Selected"));
}

bool CoreModel::isAnyMetricsCoreParked()
{
    // A negative count means it has not been asked for yet. The answer is kept for later calls,
    // and without a handler it is 0.
    if (m_iProcessorCoreCount < 0)
        m_iProcessorCoreCount = m_handler ? m_handler->processorCoreCount() : 0;
    int counted = 0;
    for (CCDModel* ccd : std::as_const(m_listCCDModel)) {
        // One CCD that is off settles the answer without counting cores.
        if (!ccd->bCCDMetricsEnable())
            return true;
        counted += ccd->hardwareCoreCount();
    }
    // If two CCDs count 6 cores each and the processor has 16, 12 differs from 16 and some core is
    // parked.
    return counted != m_iProcessorCoreCount;
}

bool CoreModel::isAnyTuningCoreParked()
{
    // Looks at the tuning, not the hardware state, so it can differ from isAnyMetricsCoreParked
    // until the tuning is in force.
    for (CCDModel* ccd : std::as_const(m_listCCDModel))
        if (!ccd->bCCDTuningEnable())
            return true;
    // A core that is not physically available does not count as parked, or a processor with fewer
    // cores than places would always report one.
    for (CCXCoresModel* core : std::as_const(m_listAllCoresModel))
        if (core->bPhyAvailable() && !core->bTuningCoreEnabled())
            return true;
    return false;
}

bool CoreModel::setCoresToUnparkedState()
{
    // The curve optimizer's switch takes the answer as "a warm reset is needed", whatever the writes gave.
    if (m_handler)
        m_handler->writeUnparkedState();
    return true;
}

void CoreModel::handleBWorkspaceChanged(bool c_bIsWorkspaceChanged)
{
    // Only notes the page. The cores' shared visibility follows the next time a cores view is
    // applied.
    m_bWorkspaceInView = c_bIsWorkspaceChanged;
}

// ---- rules that follow the other panels

void CoreModel::handleOCModeConfirmed(int ocMode, bool waitsForRestart)
{
    // The model's own mode is not changed here; that happens in handleOCModeChange.
    if (m_handler)
        m_handler->operatingModeConfirmed(ocMode, waitsForRestart);
}

void CoreModel::handleOCModeChange(int ocMode)
{
    // The mode is stored before the help texts are worked out, because they read m_iOcMode.
    if (ocMode == m_iOcMode)
        return;
    m_iOcMode = ocMode;
    const bool manual = ocMode == kManualMode;
    // Core sync needs Manual mode and more than one CCD, so it stays hidden without a handler.
    setBCoresSyncVisible(manual && m_handler && m_handler->ccdCount() > 1);
    setBCoresSpeedEditable(manual);
    emit bOcManualModeChanged();
    updateHelpTexts();
}

void CoreModel::handleLCMChange(int c_iLCMValue, bool c_bIgnoreCompare)
{
    // c_bIgnoreCompare forces the rules to run for an unchanged value, for instance when the CCD
    // flags have to be set again.
    if (!c_bIgnoreCompare && c_iLCMValue == m_iTuningLcmValue)
        return;
    m_iTuningLcmValue = c_iLCMValue;
    // With a single CCD, or no handler to ask, the value is kept and the rest is skipped, as there
    // is no other CCD to switch off.
    if (!m_handler || m_handler->ccdCount() < 2)
        return;
    const QList<int> keptOn = m_handler->ccdsKeptOnByLcm(c_iLCMValue);
    // If the handler keeps on only CCD 0 of 0 and 1, CCD 1 is marked as disabled and CCD 0 is
    // cleared. Each CCD is written, so marks from an earlier value do not stay.
    for (CCDModel* ccd : std::as_const(m_listCCDModel))
        ccd->setBTuningLCMDisabled(!keptOn.contains(ccd->iCCDNumber()));
    updateIActiveCCDCount();
    updateHelpTexts();
    // Must follow the loop, because the active-cores view reads the LCM marks.
    runTuningCoresView();
}

void CoreModel::updateLCMMetrics(int c_iLCMValue)
{
    if (c_iLCMValue == m_iMetricsLcmValue)
        return;
    m_iMetricsLcmValue = c_iLCMValue;
    if (m_handler && m_handler->ccdCount() >= 2) {
        const QList<int> keptOn = m_handler->ccdsKeptOnByLcm(c_iLCMValue);
        // Sets the Dashboard's visibility directly, whichever view is selected, and leaves the
        // buttons and cores alone. The next run of the Dashboard's view rules replaces the result.
        for (CCDModel* ccd : std::as_const(m_listCCDModel))
            ccd->setBCCDMetricsVisible(keptOn.contains(ccd->iCCDNumber()));
    }
    // Runs for a single CCD as well, because the help texts depend on the LCM value and not on the
    // CCD count.
    updateHelpTexts();
}

void CoreModel::handleCurveOptimizerModeChange(bool c_bIsCurveOptimizerNotInOFFMode)
{
    if (c_bIsCurveOptimizerNotInOFFMode == m_bCurveOptimizerNotOff)
        return;
    m_bCurveOptimizerNotOff = c_bIsCurveOptimizerNotInOFFMode;
    // The cores are switched on only when the optimizer comes on with LCM at 0 and outside Manual
    // mode. Turning it off again does not bring back the earlier parking.
    if (m_bCurveOptimizerNotOff && m_iTuningLcmValue == 0 && m_iOcMode != kManualMode) {
        // Cores cannot stay parked under the curve optimizer.
        for (CCDModel* ccd : std::as_const(m_listCCDModel)) {
            ccd->setBCCDTuningEnable(true);
            ccd->setBCCDTuningVisible(true);
        }
        // Goes through the core's setter, so the handler hears of each core that is switched on.
        // Unavailable cores stay off.
        for (CCXCoresModel* core : std::as_const(m_listAllCoresModel))
            if (core->bPhyAvailable() && !core->bTuningCoreEnabled())
                core->setBTuningCoreEnabled(true);
        updateIActiveCCDCount();
        // Has to come after the CCDs and cores are enabled, since the active-cores view would
        // otherwise still hide them.
        runTuningCoresView();
    }
    updateHelpTexts();
}

void CoreModel::updateHelpTexts()
{
    // Worked out whole before any setter runs, so each property signals only when its final value changed.
    bool disableButton = true;
    bool coresHelp = false;
    bool voltageHelp = false;
    QString voltageText;
    QStringList lines;
    // The conditions add up, one line each. With the optimizer on, the mode not Manual and LCM at
    // 0, the disable button goes away, the tooltip has two lines and the voltage help is shown.
    if (m_bCurveOptimizerNotOff) {
        disableButton = false;
        coresHelp = true;
        lines << tr("Cores Disabling is available only when the Curve Optimizer is set to OFF");
    }
    // Affects the speed and voltage help only; cores can still be disabled outside Manual mode.
    if (m_iOcMode != kManualMode) {
        coresHelp = true;
        lines << tr("Cores Speed is not available when OC Mode is not in Manual");
        voltageHelp = true;
        voltageText = tr("Voltage setting is available only when the CPU Control Mode is set to Manual");
    }
    // Either value is enough: LCM chosen in the tuning or already in force.
    if (m_iTuningLcmValue != 0 || m_iMetricsLcmValue != 0) {
        disableButton = false;
        coresHelp = true;
        lines << tr("Cores Disabling is not available when LCM is ON");
    }
    setBShowCoresDisableButton(disableButton);
    setBShowCoresAdditionalHelpIcon(coresHelp);
    // With no condition met the list is empty and joins to an empty text, which clears an earlier
    // tooltip.
    setStrCoresAdditionalHelpToolTip(lines.join(QLatin1Char('\n')));
    setBShowVoltageAdditionalHelpIcon(voltageHelp);
    setStrVoltageAdditionalHelpToolTip(voltageText);
}
