/*
 * Holds which operating modes exist, which one is in force and which one is chosen for tuning, and
 * turns changes into the matching Qt signals. Mode IDs go through blockIndex to a fixed array of
 * blocks, through list to the four control lists, and through m_listModeIds to switch positions.
 * The chosen mode and the switch position update each other, with equality checks ending the loop.
 * A mode must be made available before its offered and firmware flags can be set.
 */
#include "OcModel.h"

#include "LabelTable.h"

namespace {
// Index of a mode's block; -1 for an ID that is no mode.
int blockIndex(int id)
{
    switch (id) {
    case OcModel::kDefault:
        return 0;
    case OcModel::kEco:
        return 1;
    case OcModel::kQbx:
        return 2;
    case OcModel::kSpec:
        return 3;
    case OcModel::kQbxAdvanced:
        return 4;
    case OcModel::kManual:
        return 5;
    default:
        return -1;
    }
}
} // namespace

OcModel::OcModel(OcModelOwner* owner, QObject* parent)
    : QObject(parent)
    , m_pOwner(owner)
{
}

OcModel::~OcModel() = default;

QList<AdvancedOcModel*> OcModel::getAdvancedOcModeModelTuning() const
{
    return m_bAdvancedView ? controlsOf(m_iTuningOcModeVal) : m_noControls;
}

void OcModel::setBIsOcModeControlMetricsExpanded(bool value)
{
    if (value == m_bMetricsExpanded)
        return;
    m_bMetricsExpanded = value;
    emit bIsOcModeControlMetricsExpandedChanged();
}

void OcModel::setBIsOcModeControlTuningExpanded(bool value)
{
    if (value == m_bTuningExpanded)
        return;
    m_bTuningExpanded = value;
    emit bIsOcModeControlTuningExpandedChanged();
}

void OcModel::setBIsOcModeControlProfileExpanded(bool value)
{
    // Unlike the two setters above, this one emits even when the value stays the same.
    m_bProfileExpanded = value;
    emit bIsOcModeControlProfileExpandedChanged();
}

void OcModel::setITuningOcModeVal(int value)
{
    // An unchanged or negative mode is dropped here, which shields the chosen mode from the -1
    // that setIOCModeSwitchIndex passes on for an unknown position.
    if (value == m_iTuningOcModeVal || value < 0)
        return;
    m_iTuningOcModeVal = value;
    const QString name = LabelTable::name(value);
    if (name != m_strTunningOcModeVal) {
        m_strTunningOcModeVal = name;
        emit strTunningOcModeValChanged();
    }
    emit iTuningOcModeValChanged();
    // The position is written directly instead of through its setter, which would call back into
    // this method. A mode missing from the list leaves the old position.
    const int position = static_cast<int>(m_listModeIds.indexOf(value));
    if (position >= 0 && position != m_iOCModeSwitchIndex) {
        m_iOCModeSwitchIndex = position;
        emit iOCModeSwitchIndexChanged();
    }
    if (m_bAdvancedView)
        emit advancedOcModeModelTuningChanged();
    // Emitted last, so a listener finds name, mode and position already updated.
    emit tuningOcModeValChanged(value);
}

void OcModel::setIOCModeSwitchIndex(int value)
{
    if (value == m_iOCModeSwitchIndex)
        return;
    // Stored before the mode is set, so the lookup there finds the position equal and emits no
    // second index signal. With the IDs 3004, 3003, 3005, position 2 chooses 3005.
    m_iOCModeSwitchIndex = value;
    emit iOCModeSwitchIndexChanged();
    setITuningOcModeVal(getOcModeValueFromindex(value));
}

int OcModel::getOcModeValueFromindex(int c_iOcModeIndex) const
{
    return m_listModeIds.value(c_iOcModeIndex, -1);
}

void OcModel::setSystemManualToDefaultState()
{
    if (m_pOwner)
        m_pOwner->pushSystemManualToDefault();
}

void OcModel::handleSystemTuningOCModeSelectedVal(int c_iValue)
{
    emit systemTuningOcModeSelectedValChanged(getOcModeValueFromindex(c_iValue));
}

bool OcModel::isSelectedModeManual(int c_iValue) const
{
    return c_iValue == m_listModeIds.indexOf(kManual);
}

QList<AdvancedOcModel*>* OcModel::list(int mode)
{
    // The const overload holds the switch; the cast only takes off the const that std::as_const
    // added to this non-const object.
    return const_cast<QList<AdvancedOcModel*>*>(std::as_const(*this).list(mode));
}

const QList<AdvancedOcModel*>* OcModel::list(int mode) const
{
    switch (mode) {
    case kEco:
        return &m_ecoControls;
    case kSpec:
        return &m_specControls;
    case kQbx:
        return &m_qbxControls;
    case kQbxAdvanced:
        return &m_qbxAdvancedControls;
    default:
        return nullptr;
    }
}

void OcModel::addControl(int mode, AdvancedOcModel* control)
{
    if (!control)
        return;
    // A control for a mode without a list is not parented either, so it stays with the caller.
    QList<AdvancedOcModel*>* controls = list(mode);
    if (!controls)
        return;
    control->setParent(this);
    controls->append(control);
}

QList<AdvancedOcModel*> OcModel::controlsOf(int mode) const
{
    const QList<AdvancedOcModel*>* controls = list(mode);
    return controls ? *controls : m_noControls;
}

void OcModel::addMode(int id)
{
    m_listModeIds.append(id);
}

OcModel::ModeBlock* OcModel::block(int id)
{
    const int index = blockIndex(id);
    // The pointer leads into m_modes, so writing through it changes the model; mode() below hands
    // out a copy, blank for an unknown ID.
    return index >= 0 ? &m_modes[index] : nullptr;
}

OcModel::ModeBlock OcModel::mode(int id) const
{
    const int index = blockIndex(id);
    return index >= 0 ? m_modes[index] : ModeBlock {};
}

void OcModel::setModeTexts(int id, const QString& name, const QString& description)
{
    if (ModeBlock* b = block(id)) {
        b->name = name;
        b->description = description;
    }
}

void OcModel::setModeAvailable(int id, bool value)
{
    ModeBlock* b = block(id);
    if (!b || b->available == value)
        return;
    b->available = value;
    if (id == kManual)
        emit bCurrentOcModeManualVisibleChanged();
}

void OcModel::setModeOffered(int id, bool value)
{
    ModeBlock* b = block(id);
    // setModeAvailable(id, true) has to come first, or the call is dropped without a signal.
    if (!b || !b->available || b->offered == value)
        return;
    b->offered = value;
    emitOffered(id);
}

void OcModel::setModeBiosImplemented(int id, bool value)
{
    ModeBlock* b = block(id);
    if (!b || !b->available || b->biosImplemented == value)
        return;
    b->biosImplemented = value;
    emitBiosImplemented(id);
}

void OcModel::emitOffered(int id)
{
    switch (id) {
    case kDefault:
        emit bTuningOcModeDefaultVisibleChanged();
        break;
    case kEco:
        emit bTuningOcModeEcoVisibleChanged();
        break;
    case kQbx:
        emit bTuningOcModeQBXVisibleChanged();
        break;
    case kSpec:
        emit bTuningOcModeKQVVisibleChanged();
        break;
    case kQbxAdvanced:
        emit bTuningOcModeAutoVisibleChanged();
        break;
    case kManual:
        emit bTuningOcModeManualVisibleChanged();
        break;
    default:
        break;
    }
}

void OcModel::emitBiosImplemented(int id)
{
    switch (id) {
    case kDefault:
        emit bBIOSImplOcModeDefaultChanged();
        break;
    case kEco:
        emit bBIOSImplOcModeEcoChanged();
        break;
    case kQbx:
        emit bBIOSImplOcModeQBXChanged();
        break;
    case kSpec:
        emit bBIOSImplOcModeKQVChanged();
        break;
    case kQbxAdvanced:
        emit bBIOSImplOcModeAutoChanged();
        break;
    case kManual:
        emit bBIOSImplOcModeManualChanged();
        break;
    default:
        break;
    }
}

void OcModel::setCurrentMode(int id)
{
    if (id == m_iCurrentMode || id < 0)
        return;
    m_iCurrentMode = id;
    const QString name = LabelTable::name(id);
    // Two modes with the same label cause no text signal, but the control list signal below is
    // sent for each change of mode.
    if (name != m_strCurrentOcModeVal) {
        m_strCurrentOcModeVal = name;
        emit strCurrentOcModeValChanged();
        emit notifyOcMode(m_strCurrentOcModeVal);
    }
    emit advancedOcModeModelCurrentChanged();
}

void OcModel::setAdvancedView(bool value)
{
    if (value == m_bAdvancedView)
        return;
    m_bAdvancedView = value;
    // Flipping the view changes what getAdvancedOcModeModelTuning returns, from an empty list to
    // the chosen mode's controls or back.
    emit advancedOcModeModelTuningChanged();
}

void OcModel::setConfigId(int id)
{
    m_iOCModeConfigID = id;
    m_strOCModeConfigName = LabelTable::name(id);
}

void OcModel::setSwitch(OcModeSwitchListModel* switchList)
{
    // With the model as parent, Qt deletes the switch together with it; null is accepted and just
    // clears the pointer.
    if (switchList)
        switchList->setParent(this);
    m_pSwitchList = switchList;
}

void OcModel::clearTouched()
{
    m_bCoreFreqTouched = false;
    m_bVoltageTouched = false;
}

void OcModel::handleCompValChanged(AdvancedOcModel* modelData)
{
    Q_UNUSED(modelData);
}
