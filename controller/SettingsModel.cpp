/*
 * Holds the state behind the settings pages: a list of menus, each with groups of controls, plus
 * the flags and values that QML binds to. Edits arrive through handleApplyReqChange, which counts
 * the controls still waiting to be applied and derives the apply flag and the page marks from
 * that. Buttons either act on the controls here, as discard does, or are passed to the settings
 * handler. The handler and the telemetry object are optional, and each use checks for null.
 */
#include "SettingsModel.h"

#include "CorvidHandler.h"
#include "ModelValue.h"
#include "SettingsModelHandler.h"

#include <algorithm>

namespace {
constexpr int kHybridUserMode = 2;
}

SettingsModel::SettingsModel(SettingsModelHandler* handler, CorvidHandler* telemetry)
    : m_pHandler(handler)
    , m_pTelemetry(telemetry)
{
}

SettingsModel::~SettingsModel()
{
    // The program keeps its model to the end; a test that makes several frees each tree with its model.
    for (SettingsMenu* menu : std::as_const(m_menuList)) {
        // Freed from the bottom up, because each list is read from the object deleted right after
        // it.
        for (SettingsQmlData* group : menu->getSettingsQmlDataModel()) {
            qDeleteAll(group->getCompDataModel());
            delete group;
        }
        delete menu;
    }
    // These controls are freed separately, so none of them may also sit in a menu group, or it
    // would be deleted twice.
    qDeleteAll(m_applicationModeSwitchCompList);
}

QList<SettingsComponent*> SettingsModel::controls(int page) const
{
    QList<SettingsComponent*> out;
    // A page outside the list gives an empty result: with three menus, 0 to 2 are valid, while -1
    // and 3 return nothing. The pointers returned still belong to the model.
    if (page < 0 || page >= m_menuList.size())
        return out;
    for (const SettingsQmlData* group : m_menuList.at(page)->getSettingsQmlDataModel())
        out += group->getCompDataModel();
    return out;
}

QList<SettingsComponent*> SettingsModel::allControls() const
{
    QList<SettingsComponent*> out;
    for (int page = 0; page < m_menuList.size(); ++page)
        out += controls(page);
    return out;
}

void SettingsModel::setBApplyRequired(const bool& c_bValue)
{
    // The setters from here to setBIsCorvidMsiRunning share this pattern: the change signal
    // depends on the result of storeIfChanged, so setting a property goes through its setter and
    // not through the member.
    if (storeIfChanged(m_bApplyRequired, c_bValue))
        emit bApplyRequiredChanged();
}

void SettingsModel::setBRestartRequired(const bool& c_bValue)
{
    if (storeIfChanged(m_bRestartRequired, c_bValue))
        emit bRestartRequiredChanged();
}

void SettingsModel::setMenuList(const QList<SettingsMenu*>& c_menuList)
{
    // The destructor deletes the menus in this list together with their groups and controls, so
    // they must come from new and have no other owner.
    if (storeIfChanged(m_menuList, c_menuList))
        emit menuListChanged();
}

void SettingsModel::setISelectedIndex(const int& c_iValue)
{
    if (storeIfChanged(m_iSelectedIndex, c_iValue))
        emit iSelectedIndexChanged();
}

void SettingsModel::setBSettingsPageModified(const bool& c_bValue)
{
    if (storeIfChanged(m_bSettingsPageModified, c_bValue))
        emit bSettingsPageModifiedChanged();
}

void SettingsModel::setIApplicationModeSelectedIndex(const int& c_iValue)
{
    if (storeIfChanged(m_iApplicationModeSelectedIndex, c_iValue))
        emit iApplicationModeSelectedIndexChanged();
}

void SettingsModel::setIStressTestDuration(const int& c_iValue)
{
    if (storeIfChanged(m_iStressTestDuration, c_iValue))
        emit iStressTestDurationChanged();
}

void SettingsModel::setBAdBannerVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bAdBannerVisible, c_bValue))
        emit bAdBannerVisibleChanged();
}

void SettingsModel::setBIsAppModeInHybridMode(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsAppModeInHybridMode, c_bValue))
        emit bIsAppModeInHybridModeChanged();
}

void SettingsModel::setBLatestInstallerAvailable(const bool& c_bValue)
{
    if (storeIfChanged(m_bLatestInstallerAvailable, c_bValue))
        emit bLatestInstallerAvailableChanged();
}

void SettingsModel::setBUpdateButtonDisabled(const bool& c_bValue)
{
    if (storeIfChanged(m_bUpdateButtonDisabled, c_bValue))
        emit bUpdateButtonDisabledChanged();
}

void SettingsModel::setBIsCorvidMsiRunning(const bool& c_bValue)
{
    if (storeIfChanged(m_bIsCorvidMsiRunning, c_bValue))
        emit bIsCorvidMsiRunningChanged();
}

void SettingsModel::discardButtonClicked()
{
    for (SettingsComponent* control : allControls()) {
        // Only controls whose two values differ are written, so an unedited control gets no setter
        // call.
        if (control->getVarCompSelectedVal() != control->getVarCompCurrentVal())
            control->setVarCompSelectedVal(control->getVarCompCurrentVal());
    }
    // Marks and flags are cleared directly here, without asking the controls again.
    for (SettingsMenu* menu : std::as_const(m_menuList))
        menu->setBSettingModified(false);
    setBApplyRequired(false);
    setBSettingsPageModified(false);
}

void SettingsModel::applyAndSaveSettings()
{
    // Logged before the apply, so the entry is made whatever the outcome.
    if (m_pTelemetry)
        m_pTelemetry->logUserAction(QStringLiteral("Settings:Apply"));
    if (m_pHandler)
        m_pHandler->applySettings();
}

bool SettingsModel::getPROCHOTButtonAction()
{
    // Besides answering whether disabling is allowed, the call picks the pop-up text, so the text
    // is current only after it. Without a handler the answer is false and the Manual OC text is
    // used.
    const bool action = m_pHandler && m_pHandler->isManualOCMode();
    if (action) {
        m_strPopUpString
            = tr("Disabling PROCHOT causes the processor to ignore the system's PROCHOT signal. ")
            + tr("This mode is typically used only with extreme cooling solutions for extreme overclocking "
                 "experiments. Use with caution.")
            + QStringLiteral("\n\n") + tr("NOTE: A system re-start is required to re-enable PROCHOT");
    } else {
        m_strPopUpString = tr("PROCHOT can only be disabled once the CPU is in Manual OC Mode. ");
    }
    return action;
}

bool SettingsModel::applyPROCHOTDisable()
{
    return m_pHandler && m_pHandler->handleDisablePROCHOT();
}

bool SettingsModel::restoreDefaultSettings()
{
    // Without a handler this counts as success, whereas applyPROCHOTDisable returns false in that
    // case. With one, any result other than 0 is success.
    return !m_pHandler || m_pHandler->handleRestoreDefaultSettings() != 0;
}

bool SettingsModel::resetPreferences()
{
    return restoreDefaultSettings();
}

void SettingsModel::logCorvidAdImageClick()
{
    if (m_pTelemetry)
        m_pTelemetry->logUserAction(QStringLiteral("Ad Image clicked"));
}

void SettingsModel::closeUIApp()
{
    emit exitUI();
}

void SettingsModel::onShowUnverifiedBinaryPopup()
{
    emit showUnverifiedBinaryPopup();
}

void SettingsModel::handleSetStressTestDuration(QVariant c_varStressTestDuration)
{
    // A value that cannot be converted to a number becomes 0.
    setIStressTestDuration(c_varStressTestDuration.toInt());
}

void SettingsModel::handleSetAdBannerVisibility(QVariant c_varAdBannerVisible)
{
    setBAdBannerVisible(c_varAdBannerVisible.toBool());
}

void SettingsModel::handleAppModeChange(QVariant c_varAppModeIndex)
{
    // Index 2 gives true and every other index false, including the 0 that an unconvertible value
    // turns into.
    setBIsAppModeInHybridMode(c_varAppModeIndex.toInt() == kHybridUserMode);
}

void SettingsModel::handleApplyReqChange(SettingsComponent* data)
{
    if (!data)
        return;
    // The count moves by one per call, so it is right only if a control reports each change of its
    // apply state once. Two edited controls give 2, taking one back gives 1 and apply stays
    // required, taking back the other gives 0. The guard keeps an extra report from pushing it
    // below zero.
    if (data->applyRequired())
        ++m_iPendingCount;
    else if (m_iPendingCount > 0)
        --m_iPendingCount;
    setBApplyRequired(m_iPendingCount != 0);
    // The change marks follow the values: a page is marked while one of its controls holds an edit that
    // differs from the value in force, so pressing a button, a question answered with Cancel or an edit
    // taken back leaves no mark.
    const int page = data->getICompGroup();
    // The control's group number serves as the page index. Outside the menu list it marks no page,
    // though the control still counts above.
    if (page >= 0 && page < m_menuList.size()) {
        const QList<SettingsComponent*> pageControls = controls(page);
        // The count covers all pages together, so a single page's mark has to be found by asking
        // that page's own controls.
        m_menuList.at(page)->setBSettingModified(std::any_of(pageControls.cbegin(), pageControls.cend(),
            [](const SettingsComponent* control) { return control->applyRequired(); }));
    }
    setBSettingsPageModified(m_iPendingCount != 0);
    // No setting needs a restart, so the restart warning never has anything to say.
    m_strRestartString.clear();
    setBRestartRequired(m_iRestartCount != 0);
}
