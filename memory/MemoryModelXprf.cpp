// Memory profiles (XPRF) on the memory page: choosing a mode and a profile, the confirmation pop-ups that
// list what a load changes, loading the profile's values into the tuning values, and the on-the-fly button.
#include "MemoryModel.h"

#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryIds.h"
#include "MemoryModelOwner.h"
#include "PopUpDialogDataModel.h"
#include "QmlCompData.h"
#include "QmlGroupData.h"
#include "QmlHardwareData.h"
#include "SDKAccessor.h"

#include <algorithm>
#include <memory>

namespace {

// The board profile's index; the module profiles are 0 and 1.
constexpr int kBoardProfileIndex = 2;

QString advancedModeLink()
{
    return MemoryModel::tr("<span style=\" color:#ff0000;\">%1</span>")
        .arg(MemoryModel::tr("<u>Advanced Mode</u>"));
}

// What one setting's row in the impacted-settings list shows.
struct ImpactRow {
    bool listed = false;
    QVariant selected;
    QString clampMessage; // empty unless the profile's value was above the setting's maximum
};

// Compares the value in force with what a load would put there, in the setting's own type T, so
// integers and decimals follow one rule. With a profile value of 120, a maximum of 100 and a
// setting already at 100, the row selects 100, carries the clamp message and is listed although
// the value would not change. A profile value of 90 against a manual setting of 90 gives no listed
// row.
template <typename T>
ImpactRow numericRow(const QVariant& effective, const QVariant& profile, const QVariant& maximum, bool inAuto,
    QString (*print)(T))
{
    ImpactRow row;
    T value = profile.value<T>();
    const T limit = maximum.value<T>();
    if (value > limit) {
        row.clampMessage = MemoryModel::tr("XPRF Value : ") + print(value)
            + MemoryModel::tr(" will adjusted to Maximum Allowed limit : ") + print(limit);
        value = limit;
    }
    row.selected = QVariant::fromValue(value);
    // A cut value is always listed: the user must see why the profile's own value is not loaded.
    row.listed = inAuto || effective.value<T>() != value || !row.clampMessage.isEmpty();
    return row;
}

QString printInteger(int value)
{
    return QString::number(value);
}

QString printDecimal(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

// Decides whether a load is announced first. Without an owner, settings, the warning option or a
// pop-up object the answer is false, and the callers then load at once instead of waiting for a
// confirmation.
bool MemoryModel::warnBeforeLoading() const
{
    SettingsAccess* settings = m_owner ? m_owner->settingsAccess() : nullptr;
    return settings && settings->getLoadXPRFProfileWarning() && m_objXprfPopUp;
}

bool MemoryModel::isOnTheFlyCapable(int profileIndex) const
{
    // A profile the tables do not hold has no flag set.
    if (profileIndex == kBoardProfileIndex)
        return !m_listXprfAuxRecords.empty() && m_listXprfAuxRecords.front().onTheFlyActive != 0;
    if (profileIndex < 0 || static_cast<std::size_t>(profileIndex) >= m_listXprfProfileRecords.size())
        return false;
    return m_listXprfProfileRecords[static_cast<std::size_t>(profileIndex)].onTheFlyActive != 0;
}

// Takes an index into the mode list, not a mode ID; index 0 is off. Turning profiles on or off
// goes through loadXPRFProfileValuesToTuning, while a change between two profile modes only moves
// the index. The choice is first kept as pending, since the load reads the pending indexes and
// updateXPRFSupportedStateOnCancelPopup puts them back when the user declines.
void MemoryModel::handleXPRFModeChange(int c_iXPRFModeSelected)
{
    if (c_iXPRFModeSelected < 0 || c_iXPRFModeSelected >= m_listXprfModeIDs.size())
        return;
    m_iPendingXprfModeIndex = c_iXPRFModeSelected;
    const bool switchingOff = c_iXPRFModeSelected == 0;
    if (m_iMemXPRFModeTuning != 0 && !switchingOff) {
        // From one profile mode to the other: the loaded values stay, nothing to ask.
        setIMemXPRFModeTuning(c_iXPRFModeSelected);
        updateXPRFProfileActivateButton();
        return;
    }
    if (switchingOff) {
        loadXPRFProfileValuesToTuning(false);
        setBShowMemoryParamters(false);
        // The load above sets the mode itself, but returns before that when there are no profiles.
        // Setting it here as well makes switching off work in that case too.
        setIMemXPRFModeTuning(m_iPendingXprfModeIndex);
        setBShowXPRFMemoryComponentModified(false);
        return;
    }
    if (!warnBeforeLoading()) {
        loadXPRFProfileValuesToTuning(true);
        return;
    }
    const QString mode = modeName(c_iXPRFModeSelected);
    const QString profile = profileName(m_iMemXPRFProfileTuning);
    QmlHardwareData* content = newPopUpHardware(tr("XPRF Mode"), modeName(m_iMemXPRFModeTuning), mode);
    // Has to run before showXprfPopUp, which reads the warning icon state that this call works
    // out.
    buildXPRFImpactedSettingsText(content);
    showXprfPopUp(mode + tr(" XPRF Mode : Load ") + profile,
        tr("Selecting ") + mode + tr(" XPRF Mode will load ") + profile
            + tr(" and modifying the following settings. These settings can be viewed ") + advancedModeLink(),
        tr("Change Xprf Mode"), content, false);
}

// The supported marks are updated before the warning test, because the list in the pop-up covers
// only settings marked as supported by the newly chosen profile. The tuning index itself stays on
// the old profile until the load, so the pop-up can show both names.
void MemoryModel::handleXPRFProfileChange(int c_iXPRFProfileSelected)
{
    if (c_iXPRFProfileSelected < 0)
        return;
    m_iPendingXprfProfileIndex = c_iXPRFProfileSelected;
    connectXPRFModifiedSignals(c_iXPRFProfileSelected);
    if (c_iXPRFProfileSelected >= m_iXprfProfileCount) {
        setIMemXPRFProfileTuning(c_iXPRFProfileSelected);
        setBShowXPRFMemoryComponentModified(false);
        return;
    }
    if (!warnBeforeLoading()) {
        loadXPRFProfileValuesToTuning(true);
        return;
    }
    const QString profile = profileName(c_iXPRFProfileSelected);
    QmlHardwareData* content
        = newPopUpHardware(tr("XPRF Profile"), profileName(m_iMemXPRFProfileTuning), profile);
    buildXPRFImpactedSettingsText(content);
    showXprfPopUp(tr("Load ") + profile,
        tr("Following settings will be impacted while loading ") + profile
            + tr(". These settings can be viewed ") + advancedModeLink(),
        tr("Load"), content, false);
}

// Takes the pending profile over again. No choice row is built, since neither the mode nor the
// profile changes. The last argument marks the pop-up as a reset.
void MemoryModel::handleXPRFRevertChangePopUp()
{
    if (!warnBeforeLoading()) {
        loadXPRFProfileValuesToTuning(true);
        setBShowXPRFMemoryComponentModified(false);
        return;
    }
    const QString profile = profileName(m_iPendingXprfProfileIndex);
    auto* content = new QmlHardwareData;
    content->setStrQmlHardwareDataName(m_owner ? m_owner->memoryHardwareName() : QString());
    buildXPRFImpactedSettingsText(content);
    showXprfPopUp(tr("Reset ") + profile,
        tr("Following settings will be impacted while resetting ") + profile
            + tr(". These settings can be viewed ") + advancedModeLink(),
        QString(), content, true);
}

void MemoryModel::reloadXPRFProfile()
{
    loadXPRFProfileValuesToTuning(true);
    setBShowXPRFMemoryComponentModified(false);
}

// Starts the pop-up's tree with one group whose single row sets the current choice against the new
// one. The returned object has no parent yet; showXprfPopUp takes it over or deletes it.
QmlHardwareData* MemoryModel::newPopUpHardware(
    const QString& choiceRow, const QString& current, const QString& selected)
{
    auto* hardware = new QmlHardwareData;
    hardware->setStrQmlHardwareDataName(m_owner ? m_owner->memoryHardwareName() : QString());
    auto* group = new QmlGroupData;
    group->setIGroupConfigID(memid::kXprfGroup);
    group->setStrQmlGroupName(tr("XPRF"));
    auto* row = new QmlCompData;
    row->setStrQmlCompName(choiceRow);
    row->setValQmlCompDataCurrent(current);
    row->setValQmlCompDataSelected(selected);
    group->appendQmlCompData(row);
    hardware->appendQmlGroupData(group);
    return hardware;
}

// Takes ownership of content: it becomes a child of the pop-up, or is deleted when there is no
// pop-up of the expected type. Texts and content are set before the flag that shows the dialog, so
// it opens complete.
void MemoryModel::showXprfPopUp(const QString& title, const QString& message, const QString& firstButton,
    QmlHardwareData* content, bool revert)
{
    auto* popUp = qobject_cast<PopUpDialogDataModel*>(m_objXprfPopUp);
    if (!popUp) {
        delete content;
        return;
    }
    popUp->setStrPopUpDialogTitle(title);
    popUp->setStrPopUpHeaderMsg(message);
    popUp->setStrPopUpDialogAdditionalInfoText(
        tr("Loading this will discard all your current changes for XPRF parameters."));
    popUp->setBShowPopUpDialogWarningIcon(m_bXprfWarningIcon);
    // The reset pop-up names no first button and shows the hint only when a row was clamped.
    popUp->setStrPopUpDialogWarningText(!revert || m_bXprfWarningIcon
            ? tr("Hover the respective error icons of each parameter for more details")
            : QString());
    const QList<QObject*> before = popUp->getListPopUpDialogContent();
    content->setParent(popUp);
    popUp->setListPopUpDialogContent({ content });
    // The previous tree is no longer shown: free it once QML has let go of it.
    for (QObject* old : before) {
        if (old != content)
            old->deleteLater();
    }
    if (!revert) {
        // Only the first label changes; the list set by buildXPRFModePopUp keeps its second entry,
        // Cancel.
        QStringList buttons = popUp->getListPopUpDialogButtons();
        if (buttons.isEmpty())
            buttons.append(firstButton);
        else
            buttons[0] = firstButton;
        popUp->setListPopUpDialogButtons(buttons);
    } else {
        setBIsXPRFRevertPopUp(true);
    }
    setBShowXPRFPopUp(true);
}

// Walks the settings group by group and adds a row for each one that the pending profile would
// change, take out of Auto or cut to its maximum. It relies on the supported marks set by
// connectXPRFModifiedSignals. The icon state is cleared on entry, even when there is no hardware
// object, so the icon of an earlier pop-up does not linger.
void MemoryModel::buildXPRFImpactedSettingsText(QmlHardwareData* hardware)
{
    m_bXprfWarningIcon = false;
    if (!hardware)
        return;
    const int profile = m_iPendingXprfProfileIndex;
    for (QObject* object : m_listAllMemoryControls) {
        auto* control = qobject_cast<MemoryControl*>(object);
        if (!control)
            continue;
        // Held by unique_ptr until it is known whether a row was added: release() hands the group
        // to the tree, and a group left empty is freed at the end of the pass.
        auto group = std::make_unique<QmlGroupData>();
        group->setIGroupConfigID(control->getIConfigID());
        group->setStrQmlGroupName(control->getStrMemoryControlGroupName());
        for (MemoryCompDetails* item : control->settings()) {
            if (!item->getBTuningSupported() || !item->getBXprfSupported())
                continue;
            // A setting without a manual switch does not count as Auto and is compared by value
            // alone. The memory clock, as buildClockControlGroup makes it, is such a setting.
            const bool inAuto = item->getBIsCompManualVisible() && !item->getBIsCompInManual();
            const QVariant effective = item->getVarTuningVal();
            const QVariant profileValue = getXprfProfileValue(item->getIConfigID(), profile);
            ImpactRow impact;
            switch (item->getIDataType()) {
            case memid::kKindInteger:
                impact = numericRow<int>(
                    effective, profileValue, item->getVarUpperLimit(), inAuto, printInteger);
                break;
            case memid::kKindDecimal:
                impact = numericRow<double>(
                    effective, profileValue, item->getVarUpperLimit(), inAuto, printDecimal);
                break;
            case memid::kKindOnOff:
                impact.selected = profileValue.toBool();
                impact.listed = inAuto || effective.toBool() != profileValue.toBool();
                break;
            default:
                continue;
            }
            if (!impact.listed)
                continue;
            auto* row = new QmlCompData;
            row->setStrQmlCompName(item->getStrDisplayName());
            row->setValQmlCompDataCurrent(inAuto ? QVariant(tr("Auto")) : effective);
            row->setStrQmlCompUnit(inAuto ? QString() : item->getStrUnitsTuning());
            row->setValQmlCompDataSelected(impact.selected);
            row->setStrQmlCompSelectedUnit(item->getStrUnitsTuning());
            if (!impact.clampMessage.isEmpty()) {
                row->setBQmlCompDataShowWarningSymbol(true);
                row->setStrQmlCompWarningMessage(impact.clampMessage);
                // The pop-up's icon tells that some row was cut to its maximum.
                m_bXprfWarningIcon = true;
            }
            group->appendQmlCompData(row);
        }
        if (!group->getListQmlCompData().isEmpty())
            hardware->appendQmlGroupData(group.release());
    }
}

// Carries out the pending choice. True writes the profile's values into the supported settings and
// puts them in manual; false lets go of those values and returns the settings to Auto. Settings
// the profile does not support are passed over by the loop. With no profiles nothing happens at
// all, not even the change of the two indexes.
void MemoryModel::loadXPRFProfileValuesToTuning(bool c_bValue)
{
    if (m_iXprfProfileCount < 1)
        return;
    setBIsXPRFLoaded(false);
    setIMemXPRFModeTuning(m_iPendingXprfModeIndex);
    setIMemXPRFProfileTuning(m_iPendingXprfProfileIndex);
    connectXPRFModifiedSignals(m_iMemXPRFProfileTuning);

    for (MemoryCompDetails* item : allSettings()) {
        if (!item->getBXprfSupported())
            continue;
        if (!c_bValue) {
            if (item->isFollowingProfile()) {
                item->setBXprfValueApplied(false);
                emit item->varTuningValChanged();
                emit item->notifyTuningValChanged();
            }
            item->setBIsCompInManual(false);
            item->setBShowXPRFMemoryComponentModified(false);
            continue;
        }
        item->setBIsCompInManual(true);
        const QVariant profile = getXprfProfileValue(item->getIConfigID(), m_iMemXPRFProfileTuning);
        // A profile's value above what the setting takes (its maximum, or the LN2 limit while that holds) is
        // loaded at that limit, as the pop-up before the load says.
        QVariant value;
        switch (item->getIDataType()) {
        case memid::kKindInteger:
            value = std::min(profile.toInt(), item->getVarUpperLimit().toInt());
            break;
        case memid::kKindDecimal:
            value = std::min(profile.toDouble(), item->getVarUpperLimit().toDouble());
            break;
        case memid::kKindOnOff:
            value = profile.toBool();
            break;
        default:
            value = profile;
            break;
        }
        // Read before the two setters, so that the effective value can be compared afterwards.
        // Listeners are told when it differs or when the setting has only now begun to follow the
        // profile; loading the same profile over unchanged values raises neither signal here.
        const QVariant before = item->getVarTuningVal();
        const bool wasFollowing = item->isFollowingProfile();
        item->setVarXprfProfileVal(value);
        item->setBXprfValueApplied(true);
        if (!wasFollowing || before != item->getVarTuningVal()) {
            emit item->varTuningValChanged();
            emit item->notifyTuningValChanged();
        }
        item->setBShowXPRFMemoryComponentModified(false);
    }

    setStrMemXPRFProfileTuningLoaded(c_bValue ? profileName(m_iMemXPRFProfileTuning) : QString());
    setBIsXPRFLoaded(c_bValue);
    updateXPRFProfileActivateButton();
    // Cleared after the loop, so a modified mark raised by the value changes above does not
    // outlast the load.
    setBShowXPRFMemoryComponentModified(false);
    if (m_bShowMemoryParamters)
        applyVisibilityRuleToAll();
}

// A profile supports a setting exactly when it has a valid value for it. The function can be
// called repeatedly and for different profiles: Qt::UniqueConnection prevents a second connection
// of the same pair, and a setting that drops out loses its mark, its manual state and its
// connection.
void MemoryModel::connectXPRFModifiedSignals(const int& c_iProfileIndex)
{
    for (MemoryCompDetails* item : allSettings()) {
        if (getXprfProfileValue(item->getIConfigID(), c_iProfileIndex).isValid()) {
            item->setBXprfSupported(true);
            connect(item, &MemoryCompDetails::notifyXPRFValueModified, this,
                &MemoryModel::handleXPRFMemoryComponentModified, Qt::UniqueConnection);
            continue;
        }
        if (!item->getBXprfSupported())
            continue;
        item->setBXprfSupported(false);
        item->setBIsCompInManual(false);
        disconnect(item, &MemoryCompDetails::notifyXPRFValueModified, this,
            &MemoryModel::handleXPRFMemoryComponentModified);
    }
}

void MemoryModel::updateXPRFSupportedStateOnCancelPopup()
{
    // The declined choice is forgotten: a later revert, a switch off or the on-the-fly button work on the
    // mode and profile in force, not on the one the user turned down.
    m_iPendingXprfModeIndex = m_iMemXPRFModeTuning;
    m_iPendingXprfProfileIndex = m_iMemXPRFProfileTuning;
    if (m_iXprfModeID == memid::kXprfModeOff)
        return;
    // The settings the declined profile would have set give way to those of the profile in force, so an
    // edit of one of these still marks the profile as modified.
    connectXPRFModifiedSignals(m_iMemXPRFProfileTuning);
    if (m_listXprfAuxRecords.empty())
        return;
    // Choosing the declined profile may have taken settings out of manual through
    // connectXPRFModifiedSignals, and marking them as supported again does not undo that; this
    // loop does.
    for (MemoryCompDetails* item : allSettings()) {
        if (item->getBXprfSupported())
            item->setBIsCompInManual(true);
    }
}

// The button needs the on-the-fly mode, a profile flagged for it, that same profile already
// applied, and firmware that offers the mode. It goes by the pending index, so a profile picked
// but not yet applied hides the button.
void MemoryModel::updateXPRFProfileActivateButton()
{
    const bool show = m_iXprfModeID == memid::kXprfModeOnTheFly
        && isOnTheFlyCapable(m_iPendingXprfProfileIndex)
        && m_iPendingXprfProfileIndex == m_iAppliedXprfProfileIndex && m_bXprfOtfAvailable;
    if (show)
        setStrTextXPRFProfileActivateButton(
            m_bXPRFProfileActiveStatus ? tr("Deactivate OTF") : tr("Activate OTF"));
    setBShowXPRFProfileActivateButton(show);
}
