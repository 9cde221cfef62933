// The memory model's members, its lookups for QML and the rules that tie settings together while the user
// edits. Memory-profile loading is in MemoryModelXprf.cpp.
#include "MemoryModel.h"

#include "LabelTable.h"
#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryIds.h"
#include "MemoryModelOwner.h"
#include "PropertyAssign.h"
#include "SDKAccessor.h"
#include "SwitchListModel.h"

#include <algorithm>
#include <utility>

namespace {

// The first processor generation whose per-CCD VDDG controls follow legacy compatibility mode.
constexpr int kFirstTypeWithPerCcdVddgRule = 14;
// A two-CCD part whose second CCD keeps its VDDG control under legacy compatibility mode.
constexpr int kTypeWithBothCcds = 9;

// Index of the first entry equal to v; else 0 below the list, the last index above it, otherwise the
// nearest listed value below v. The list is taken to be ascending.
template <typename T>
int indexInAscendingList(const QVariantList& buffer, T value, T (*read)(const QVariant&))
{
    // The exact match runs over the whole list first, so with duplicates the lowest index wins.
    // The steps after it can then assume that the value is not listed.
    for (int i = 0; i < buffer.size(); ++i) {
        if (read(buffer.at(i)) == value)
            return i;
    }
    // first() and last() need a list with at least one entry; getBufferIndexFromValue returns
    // before calling here when the buffer is empty.
    if (value < read(buffer.first()))
        return 0;
    if (value > read(buffer.last()))
        return static_cast<int>(buffer.size()) - 1;
    // From here the value lies strictly between two entries. With 10, 20, 30 and a value of 25,
    // previous moves to 10, then 20; 30 is the first entry not below 25, so the search for 20
    // gives index 1.
    T previous = read(buffer.first());
    for (int i = 0; i < buffer.size(); ++i) {
        const T entry = read(buffer.at(i));
        if (!(entry < value)) {
            // previous was read from this same buffer, so the search finds it again; where that
            // entry is repeated, the result is its first position.
            for (int j = 0; j < buffer.size(); ++j) {
                if (read(buffer.at(j)) == previous)
                    return j;
            }
            return -1;
        }
        previous = entry;
    }
    return -1;
}

int toInt(const QVariant& value)
{
    return value.toInt();
}

double toDouble(const QVariant& value)
{
    return value.toDouble();
}

} // namespace

MemoryModel::MemoryModel(MemoryModelOwner* owner, SDKAccessor* accessor, const QString& memoryDescription,
    int processorType, QObject* parent)
    : QObject(parent)
    , m_strTitle(memoryDescription)
    , m_iProcessorType(processorType)
    , m_accessor(accessor)
    , m_owner(owner)
{
    // Reads through m_accessor, which the initialiser list has already set by the time the body
    // runs.
    cacheXprfTables();
}

MemoryModel::~MemoryModel() = default;

// Without an accessor the lists stay as they are. Otherwise both are emptied before the reads,
// whose status is not looked at, so records from an earlier call do not linger when a read
// delivers nothing.
void MemoryModel::cacheXprfTables()
{
    if (!m_accessor)
        return;
    m_listXprfProfileRecords.clear();
    m_listXprfAuxRecords.clear();
    m_accessor->getBiosTableB(m_listXprfProfileRecords);
    m_accessor->getBiosTableA(m_listXprfAuxRecords);
}

// ---- properties

QString MemoryModel::getStrXPRFProfileValue() const
{
    // The suffix is added on reading and is not stored, so m_strXPRFProfileValue stays the plain
    // name and clearing the mark is enough to bring it back.
    if (!m_bXprfProfileModifiedMark)
        return m_strXPRFProfileValue;
    return m_strXPRFProfileValue + tr(" : Modified");
}

QObject* MemoryModel::getMemXPRFModeSwitchListObj() const
{
    return m_modeSwitchList;
}

QObject* MemoryModel::getMemXPRFProfileSwitchListObj() const
{
    return m_profileSwitchList;
}

void MemoryModel::setBIsXPRFLoaded(const bool& c_bValue)
{
    assignProperty(m_bIsXPRFLoaded, c_bValue, [this] { emit bIsXPRFLoadedChanged(); });
}

void MemoryModel::setBIsMemoryXPRFDashboardExpanded(const bool& c_bValue)
{
    // The owner is told to save the state only if assignProperty returns true, so setting the
    // panel to the state it already has does not reach the preferences.
    if (!assignProperty(m_bIsMemoryXPRFDashboardExpanded, c_bValue,
            [this] { emit bIsMemoryXPRFDashboardExpandedChanged(); }))
        return;
    if (m_owner)
        m_owner->saveControlExpandedStateDashboard(memid::kXprfDashboardExpandedKey, c_bValue);
}

void MemoryModel::setIMemXPRFModeTuning(const int& c_iValue)
{
    // A position the mode list does not have names no mode; taking it would select "off" behind the
    // page's back.
    if (c_iValue < 0 || c_iValue >= m_listXprfModeIDs.size())
        return;
    // The ID is taken from the list even when the position stays the same, because the position
    // alone does not show that the ID matches the list's present content. It is also set before
    // the signals, so a slot that asks for the mode sees the new one. With IDs 8007 and 8008
    // listed, position 1 selects 8008.
    m_iXprfModeID = m_listXprfModeIDs.at(c_iValue);
    if (m_iMemXPRFModeTuning == c_iValue)
        return;
    m_iMemXPRFModeTuning = c_iValue;
    emit iMemXPRFModeTuningChanged();
    emit notifyXPRFModeChanged(m_iXprfModeID);
}

void MemoryModel::setIMemXPRFProfileTuning(const int& c_iValue)
{
    assignProperty(m_iMemXPRFProfileTuning, c_iValue, [this] { emit iMemXPRFProfileTuningChanged(); });
}

void MemoryModel::setBShowXPRFPopUp(const bool& c_bValue)
{
    assignProperty(m_bShowXPRFPopUp, c_bValue, [this] { emit bShowXPRFPopUpChanged(); });
}

void MemoryModel::setBShowMemoryParamters(const bool& c_bValue)
{
    if (m_bShowMemoryParamters == c_bValue)
        return;
    m_bShowMemoryParamters = c_bValue;
    // The flag must be stored before this call, since the visibility rule reads it, and the signal
    // comes last so that listeners find the settings already shown or hidden.
    applyVisibilityRuleToAll();
    emit bShowMemoryParametersChanged();
}

void MemoryModel::setBIsXPRFRevertPopUp(const bool& c_bValue)
{
    assignProperty(m_bIsXPRFRevertPopUp, c_bValue, [this] { emit bIsXPRFRevertPopUpChanged(); });
}

void MemoryModel::setBXPRFProfileActiveStatus(const bool& c_bValue)
{
    assignProperty(m_bXPRFProfileActiveStatus, c_bValue, [this] { emit bXPRFProfileActiveStatusChanged(); });
}

void MemoryModel::setStrXPRFProfileActiveValue(const QString& c_strValue)
{
    assignProperty(
        m_strXPRFProfileActiveValue, c_strValue, [this] { emit strXPRFProfileActiveValueChanged(); });
}

void MemoryModel::setStrTextXPRFProfileActivateButton(const QString& c_strValue)
{
    assignProperty(m_strTextXPRFProfileActivateButton, c_strValue,
        [this] { emit strTextXPRFProfileActivateButtonChanged(); });
}

void MemoryModel::setBShowXPRFProfileActivateButton(const bool& c_bValue)
{
    assignProperty(
        m_bShowXPRFProfileActivateButton, c_bValue, [this] { emit bShowXPRFProfileActivateButtonChanged(); });
}

void MemoryModel::setBShowXPRFMemoryComponentModified(const bool& c_bValue)
{
    assignProperty(m_bShowXPRFMemoryComponentModified, c_bValue,
        [this] { emit bShowXPRFMemoryComponentModifiedChanged(); });
}

void MemoryModel::setStrMemXPRFProfileTuningLoaded(const QString& c_strValue)
{
    assignProperty(
        m_strMemXPRFProfileTuningLoaded, c_strValue, [this] { emit strMemXPRFProfileTuningLoadedChanged(); });
}

void MemoryModel::setBIsCoupleModeOn(const bool& c_bValue)
{
    assignProperty(m_bIsCoupleModeOn, c_bValue, [this] { emit bCoupleModeOnChanged(); });
}

void MemoryModel::setBShowAdvOptions(const bool& c_bValue)
{
    assignProperty(m_bShowAdvOptions, c_bValue, [this] { emit bShowAdvOptionsChanged(); });
}

void MemoryModel::setListXprfComponents(const QList<QObject*>& c_listValue)
{
    assignProperty(m_listXprfComponents, c_listValue, [this] { emit listXPRFComponentChanged(); });
}

void MemoryModel::setStrXPRFProfileValue(const QString& c_strValue)
{
    // The text QML sees depends on both the name and the modified mark, so the signal is decided
    // by comparing the composed text before and after. setXprfProfileModifiedMark does the same
    // for the other half.
    const QString before = getStrXPRFProfileValue();
    m_strXPRFProfileValue = c_strValue;
    if (getStrXPRFProfileValue() != before)
        emit strXPRFProfileValueChanged();
}

void MemoryModel::setXprfProfileModifiedMark(const bool& c_bModified)
{
    const QString before = getStrXPRFProfileValue();
    m_bXprfProfileModifiedMark = c_bModified;
    if (getStrXPRFProfileValue() != before)
        emit strXPRFProfileValueChanged();
}

void MemoryModel::setMemoryClockObjSystem(QObject* object)
{
    // A null object is ignored and the one set earlier stays; the other object setters below keep
    // the same rule.
    if (object)
        m_memoryClockObjSystem = object;
}

void MemoryModel::setFabricClockObjSystem(QObject* object)
{
    if (object)
        m_fabricClockObjSystem = object;
}

void MemoryModel::setMemXPRFModeSwitchListObj(SwitchListModel* object)
{
    if (!object)
        return;
    m_modeSwitchList = object;
    // Reparenting hands the list to the model, which deletes it with its other children. A list
    // set earlier is not deleted here; it stays a child until then.
    object->setParent(this);
}

void MemoryModel::setMemXPRFProfileSwitchListObj(SwitchListModel* object)
{
    if (!object)
        return;
    m_profileSwitchList = object;
    object->setParent(this);
}

void MemoryModel::setObjXprfPopUp(QObject* object)
{
    if (!object)
        return;
    m_objXprfPopUp = object;
    object->setParent(this);
}

void MemoryModel::setXprfComponentIds(
    const int& c_iGroupID, const int& c_iModeID, const int& c_iProfileID, const int&, const int&)
{
    // Titles are set while the page is built, before QML reads them: no signal.
    const auto assignTitle = [](QString& title, const QString& name) {
        if (title != name)
            title = name;
    };
    assignTitle(m_strMemoryXPRFControlGroupName, LabelTable::name(c_iGroupID));
    m_iMemoryXPRFModeConfigID = c_iModeID;
    assignTitle(m_strXPRFModeTitle, LabelTable::name(c_iModeID));
    assignTitle(m_strXPRFProfileTitle, LabelTable::name(c_iProfileID));
}

// ---- operations for the handler

MemoryControl* MemoryModel::getMemoryControl(int index) const
{
    // Searches by group number, not by position in the list: the numbers have a gap at 2, so the
    // two do not line up. The result is null when the page has no such group, and callers have to
    // check for it.
    for (QObject* object : m_listAllMemoryControls) {
        auto* control = qobject_cast<MemoryControl*>(object);
        if (control && control->getIControlIndex() == index)
            return control;
    }
    return nullptr;
}

int MemoryModel::getXprfModeIndex(const int& c_iModeID) const
{
    // Gives -1 for a mode that is not listed. setIMemXPRFModeTuning rejects that value, so the
    // result can be passed on to it unchecked.
    return static_cast<int>(m_listXprfModeIDs.indexOf(c_iModeID));
}

void MemoryModel::appendMemoryControl(MemoryControl* control)
{
    if (!control)
        return;
    // The model becomes the parent and so deletes the group. The order of appending is the order
    // in which allSettings and the visibility rule go through the groups.
    control->setParent(this);
    m_listAllMemoryControls.append(control);
}

void MemoryModel::appendXprfModeID(const int& c_iModeID)
{
    m_listXprfModeIDs.append(c_iModeID);
}

// An invalid QVariant means that there is no accessor or that the lookup failed, which keeps it
// apart from a real value of 0. For the two clocks the value is doubled when clockUnitIsMts holds,
// so 3000 becomes 6000; other settings come back as read.
QVariant MemoryModel::getXprfProfileValue(const int& c_iConfigID, const int& c_iProfileIndex) const
{
    QVariant value;
    if (!m_accessor || m_accessor->getXPRFProfileValueByID(c_iConfigID, c_iProfileIndex, value) != 0)
        return {};
    // Profiles hold MHz; the clocks are shown (and tuned) in the unit the user chose.
    if ((c_iConfigID == memid::kMemoryClock || c_iConfigID == memid::kFabricClock) && clockUnitIsMts(m_owner))
        return QVariant(value.toInt() * 2);
    return value;
}

QList<MemoryCompDetails*> MemoryModel::allSettings() const
{
    // The list is built anew on each call, group by group; the settings themselves still belong to
    // the model's groups.
    QList<MemoryCompDetails*> out;
    for (QObject* object : m_listAllMemoryControls) {
        if (auto* control = qobject_cast<MemoryControl*>(object))
            out += control->settings();
    }
    return out;
}

QString MemoryModel::modeName(int index) const
{
    if (!m_modeSwitchList)
        return {};
    // value() answers an index outside the list, -1 included, with an empty string, so no range
    // check is needed here or in profileName.
    return m_modeSwitchList->listStrSwitchCompName().value(index);
}

QString MemoryModel::profileName(int index) const
{
    if (!m_profileSwitchList)
        return {};
    return m_profileSwitchList->listStrSwitchCompName().value(index);
}

// ---- lookups for QML

QString MemoryModel::getMemoryMappingValueFromIndex(int c_iConfigID, int c_iIndex) const
{
    const QString invalid = tr("INVALID INDEX");
    QString text = invalid;
    // On failure the fixed text is returned instead of the variable, because the lookup may have
    // written to it before failing.
    if (!m_accessor || m_accessor->getMemoryMappingValueFromIndex(c_iConfigID, c_iIndex, text) != 0)
        return invalid;
    return text;
}

int MemoryModel::getBufferIndexFromVal(int c_iConfigID, QString c_strValue) const
{
    int index = -1;
    if (!m_accessor || m_accessor->getBufferIndexFromValue(c_iConfigID, c_strValue, index) != 0)
        return -1;
    return index;
}

int MemoryModel::getBufferIndexFromValue(uint iCmdID, uint iDataType, QVariant value) const
{
    // Unlike getBufferIndexFromVal, which asks the accessor, this searches the list held by the
    // page's own setting. The buffer stays empty both for an unknown ID and for a setting without
    // a list, and both end in -1.
    QVariantList buffer;
    for (MemoryCompDetails* item : allSettings()) {
        if (item->getIConfigID() == static_cast<int>(iCmdID)) {
            buffer = item->getVarlDataBuffer();
            break;
        }
    }
    if (buffer.isEmpty())
        return -1;
    // The caller's data kind, not the setting's own, decides how entries are compared. As a
    // decimal, 1.25 in a list of 1.1, 1.2, 1.3 gives index 1; an on/off kind has no ordered list
    // to search and gives -1.
    switch (iDataType) {
    case memid::kKindInteger:
        return indexInAscendingList<int>(buffer, value.toInt(), toInt);
    case memid::kKindDecimal:
        return indexInAscendingList<double>(buffer, value.toDouble(), toDouble);
    default:
        return -1;
    }
}

void MemoryModel::handleCCDParkForVDDG(bool, int) { }

bool MemoryModel::getCompLN2Dependent(int c_iConfigID) const
{
    if (!m_accessor)
        return false;
    double limit = 0.0;
    bool ln2On = false;
    // Either read failing counts as not dependent. The mode is not read at all when the limit
    // lookup has already failed.
    if (m_accessor->getLN2ModeLimit(c_iConfigID, limit) != 0 || m_accessor->getLN2Mode(ln2On) != 0)
        return false;
    // A limit of 0 is "no limit": it must never cap a voltage at 0.
    return !ln2On && limit > 0.0;
}

bool MemoryModel::getBIsCCDEnabled(int iCCDIndex) const
{
    if (!m_accessor)
        return false;
    // Starts at 0 because the status of the read is not checked: if nothing is written, the
    // question is settled by the core mask below.
    int legacyMode = 0;
    m_accessor->getValueByID(memid::kLegacyCompatibilityMode, legacyMode);
    if (legacyMode != 0) {
        QList<int> ccds;
        bool applies = false;
        if (m_accessor->getEnabledCCDList(legacyMode, ccds, applies) != 0)
            return false;
        // While legacy compatibility mode is on, the accessor's list for that mode decides and the
        // core mask is not consulted.
        return ccds.contains(iCCDIndex);
    }
    int mask = 0;
    // The CCD counts as enabled when the read succeeds and at least one bit of its mask is set; a
    // failed read gives false.
    return m_accessor->getCurrentCoreOrientation(mask, iCCDIndex) == 0 && mask != 0;
}

void MemoryModel::handleVDDGCCDforLCM(bool bLCMTuning)
{
    int ccdCount = 0;
    if (m_accessor)
        m_accessor->getCCDCount(ccdCount);
    if (m_iProcessorType < kFirstTypeWithPerCcdVddgRule)
        return;
    MemoryControl* voltages = getMemoryControl(memid::kVoltageIndex);
    if (!voltages)
        return;
    for (MemoryCompDetails* item : voltages->settings()) {
        const int id = item->getIConfigID();
        // Both kinds of VDDG control carry a CCD index and follow the same rule; the other
        // voltages in the group are left alone.
        if (id != memid::kVddgPerCcd && id != memid::kVddgPerIod)
            continue;
        const int ccd = item->getICCDIndex();
        // Starts as disabled, so with bLCMTuning on, a CCD count other than 8, 4 or 2 locks these
        // controls, including the 0 left when there is no accessor. With 8 CCDs, indexes 2 and 4
        // stay open and the others lock; with bLCMTuning off, all of them open again.
        bool enabled = false;
        if (!bLCMTuning)
            enabled = true;
        else if (ccdCount == 8)
            enabled = ccd == 2 || ccd == 4;
        else if (ccdCount == 4)
            enabled = ccd == 1 || ccd == 2;
        else if (ccdCount == 2)
            enabled = m_iProcessorType == kTypeWithBothCcds || ccd == 0;
        item->setBTuningEnabled(enabled);
    }
}

void MemoryModel::setSocRailHeldByGraphics(bool held)
{
    m_bSocRailHeldByGraphics = held;
    // The check for tuning support matters on release: without it, held going to false would
    // enable a SoC voltage that the hardware does not let the user tune.
    for (MemoryCompDetails* item : allSettings())
        if (item->getIConfigID() == memid::kSocVoltage && item->getBTuningSupported())
            item->setBTuningEnabled(!held);
}

// ---- views

void MemoryModel::setApplicationView(const int& c_iView)
{
    if (m_iApplicationView == c_iView)
        return;
    // The view must be stored first, since applyVisibilityRule reads it for each group.
    m_iApplicationView = c_iView;
    applyVisibilityRuleToAll();
    setBShowAdvOptions(c_iView != 0);
}

void MemoryModel::applyVisibilityRuleToAll()
{
    for (QObject* object : m_listAllMemoryControls) {
        if (auto* control = qobject_cast<MemoryControl*>(object))
            applyVisibilityRule(control);
    }
}

void MemoryModel::applyVisibilityRule(MemoryControl* control)
{
    // With the profile's parameters shown, only the settings the profile carries stay on the tuning view.
    const auto profileRule = [this](MemoryCompDetails* item) {
        // Settings without tuning support keep their visibility. For the rest, a setting the
        // profile does not carry is hidden while the parameters are shown and comes back once they
        // are not.
        if (item->getBTuningSupported())
            item->setBTuningVisible(!m_bShowMemoryParamters || item->getBXprfSupported());
    };
    // The clock group follows the profile rule in any view, so switching between Basic and
    // Advanced does not hide clocks.
    if (control->getIControlIndex() == memid::kClockIndex) {
        for (MemoryCompDetails* item : control->settings())
            profileRule(item);
        control->updateTuningVisible();
        return;
    }
    if (m_iApplicationView == 0) {
        for (QObject* object : control->getListMemoryControl()) {
            if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object)) {
                // Only the voltage couple mode is hidden on the Basic view; another couple mode
                // keeps the visibility it has.
                if (couple->getIConfigID() == memid::kVoltageCouple)
                    couple->setBTuningVisible(false);
                continue;
            }
            auto* item = qobject_cast<MemoryCompDetails*>(object);
            if (!item)
                continue;
            if (item->getIConfigID() == memid::kTcl) {
                // Tcl stays on the Basic view unless the profile's parameters are shown without it.
                const bool hide
                    = !item->getBXprfSupported() && !item->isFollowingProfile() && m_bShowMemoryParamters;
                if (item->getBTuningSupported())
                    item->setBTuningVisible(!hide);
                continue;
            }
            if (item->getBTuningSupported())
                item->setBTuningVisible(false);
            // A setting hidden here also goes back to Auto, or a manual value would remain on a
            // control the user can no longer see. Settings the profile supports are spared.
            // Returning to the Advanced view shows the setting again but does not restore its
            // manual state.
            if (item->getBIsCompManualVisible() && !item->getBXprfSupported() && item->getBIsCompInManual())
                item->setBIsCompInManual(false);
        }
        control->updateTuningVisible();
        return;
    }
    // A view other than 0 or 1 leaves the individual settings as they are and just updates the
    // group.
    if (m_iApplicationView == 1) {
        for (QObject* object : control->getListMemoryControl()) {
            if (auto* couple = qobject_cast<MemoryCompCoupleMode*>(object))
                couple->setBTuningVisible(true);
            else if (auto* item = qobject_cast<MemoryCompDetails*>(object))
                profileRule(item);
        }
    }
    control->updateTuningVisible();
}

// ---- couple modes

const MemoryModel::CoupledSettings* MemoryModel::couplingOfFollower(int followerID)
{
    // The result points to one of the constant couplings, so the caller must not delete it; null
    // means that the ID is not a follower.
    if (followerID == kClockCoupling.followerID)
        return &kClockCoupling;
    if (followerID == kVoltageCoupling.followerID)
        return &kVoltageCoupling;
    return nullptr;
}

bool MemoryModel::followsLeaderNow(int followerID) const
{
    if (followerID == kClockCoupling.followerID)
        return m_bClocksCoupled;
    return followerID == kVoltageCoupling.followerID && m_bVoltagesCoupled;
}

MemoryModel::CouplePair MemoryModel::clockPair()
{
    // The fabric clock takes the memory clock's value and is set to manual.
    return { kClockCoupling, m_bClocksCoupled, m_bSavedFabricClockManual };
}

MemoryModel::CouplePair MemoryModel::voltagePair()
{
    // VDDQ takes PMIC VDD's value and its Auto/Manual state.
    return { kVoltageCoupling, m_bVoltagesCoupled, m_bSavedVddqManual };
}

void MemoryModel::setCoupling(const CouplePair& pair, bool on)
{
    // The pair refers to the model's own flags, so this write through a const pair changes
    // m_bClocksCoupled or m_bVoltagesCoupled itself. The old state is needed twice below.
    const bool wasCoupled = std::exchange(pair.coupled, on);
    // One flag covers both couplings and must be worked out after the write above: releasing the
    // clocks while the voltages are still coupled leaves it on.
    setBIsCoupleModeOn(m_bClocksCoupled || m_bVoltagesCoupled);
    if (on) {
        // The follower's state is remembered only on the change from off to on. If the fabric
        // clock was in Auto, the first call saves that and forces manual; a repeated call that
        // saved again would record the forced manual and lose the Auto.
        followLeader(pair, !wasCoupled);
        return;
    }
    // Only a coupling that was on has a remembered state to give back.
    MemoryControl* group = getMemoryControl(pair.ids.groupIndex);
    MemoryCompDetails* follower = group ? group->findSetting(pair.ids.followerID) : nullptr;
    if (!wasCoupled || !follower)
        return;
    // Just the Auto/Manual state is given back. The follower's value from before the coupling was
    // not saved, so there is none to restore.
    follower->setBIsCompInManual(pair.savedManual);
    follower->setBTuningEnabled(true);
}

void MemoryModel::followLeader(const CouplePair& pair, bool rememberFollower)
{
    MemoryControl* group = getMemoryControl(pair.ids.groupIndex);
    if (!group)
        return;
    MemoryCompDetails* leader = group->findSetting(pair.ids.leaderID);
    MemoryCompDetails* follower = group->findSetting(pair.ids.followerID);
    if (!leader || !follower)
        return;
    // The value is converted by the leader's data kind, so that the follower gets a real double or
    // int even if the leader holds its value in another form, such as text.
    const QVariant value = leader->getIDataType() == memid::kKindDecimal
        ? QVariant(leader->getVarTuningVal().toDouble())
        : QVariant(leader->getVarTuningVal().toInt());
    const bool manual = pair.ids.followsLeaderManual ? leader->getBIsCompInManual() : true;
    // Must come before the writes below, which overwrite the follower's manual state.
    if (rememberFollower)
        pair.savedManual = follower->getBIsCompInManual();
    follower->setBTuningEnabled(false);
    follower->setVarTuningVal(value);
    follower->setBIsCompInManual(manual);
}

void MemoryModel::handleMemClockCoupleModeChange(bool bValue)
{
    setCoupling(clockPair(), bValue);
}

void MemoryModel::handleMemClockTuningValChange()
{
    // Passes false because the coupling is already on: the follower's manual state is by now the
    // coupled one and must not replace the remembered one.
    if (m_bClocksCoupled)
        followLeader(clockPair(), false);
}

void MemoryModel::handleVddioVddqCoupleModeChange(bool bValue)
{
    setCoupling(voltagePair(), bValue);
}

void MemoryModel::handleVddioTuningValChange()
{
    if (m_bVoltagesCoupled)
        followLeader(voltagePair(), false);
}

void MemoryModel::handleVddioManualModeChange()
{
    // The value handler serves here too, since followLeader copies the leader's manual state along
    // with its value.
    handleVddioTuningValChange();
}

// ---- other rules

void MemoryModel::handleUClockTuningValue()
{
    MemoryControl* clocks = getMemoryControl(memid::kClockIndex);
    if (!clocks)
        return;
    MemoryCompDetails* memoryClock = clocks->findSetting(memid::kMemoryClock);
    MemoryCompDetails* mode = clocks->findSetting(memid::kUClockMode);
    MemoryCompDetails* uClock = clocks->findSetting(memid::kUClock);
    if (!memoryClock || !mode || !uClock)
        return;
    // Whole-number arithmetic: a memory clock of 3000 gives 3000 with the mode on and 1500 with it
    // off, and an odd clock such as 3001 is halved to 1500.
    const int clock = memoryClock->getVarTuningVal().toInt();
    // U clock mode on: the U clock runs at the memory clock, else at half of it.
    uClock->setVarTuningVal(mode->getVarTuningVal().toBool() ? clock : clock / 2);
}

void MemoryModel::handleCmd2tTuningValueChangeExceptions()
{
    applyExclusion(memid::kCmd2t, memid::kGearDownEn);
}

void MemoryModel::handleGearDownEnTuningValueChangeExceptions()
{
    applyExclusion(memid::kGearDownEn, memid::kCmd2t);
}

// The decider locks the other setting only while it is in manual with a nonzero value; in Auto or
// at 0 it releases it. Cmd2t in manual at 1, for example, disables GearDownEn. Just the enabled
// state changes, so the other setting's value and manual state stay as they were.
void MemoryModel::applyExclusion(int deciderID, int otherID)
{
    MemoryControl* controller = getMemoryControl(memid::kControllerIndex);
    if (!controller)
        return;
    MemoryCompDetails* decider = controller->findSetting(deciderID);
    MemoryCompDetails* other = controller->findSetting(otherID);
    if (!decider || !other)
        return;
    other->setBTuningEnabled(!decider->getBIsCompInManual() || decider->getVarTuningVal().toInt() == 0);
}

void MemoryModel::setMemoryAllAuto()
{
    for (MemoryCompDetails* item : allSettings()) {
        // Settings without a visible manual switch, and those already in Auto, are passed over, so
        // their setter is not called.
        if (!item->getBIsCompManualVisible() || !item->getBIsCompInManual())
            continue;
        // Settings a loaded profile drives stay in manual.
        if (item->getBXprfSupported() && m_bIsXPRFLoaded)
            continue;
        item->setBIsCompInManual(false);
    }
}

void MemoryModel::setMemoryAllManual()
{
    // There is no exception for profile-driven settings as in setMemoryAllAuto, because manual is
    // the state they are in anyway while a profile is loaded.
    for (MemoryCompDetails* item : allSettings())
        item->setBIsCompInManual(true);
}

void MemoryModel::handleXPRFMemoryComponentModified()
{
    // This flag is separate from the modified mark that adds the suffix to the profile name;
    // raising it here does not change that text.
    setBShowXPRFMemoryComponentModified(true);
}
