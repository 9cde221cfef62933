/*
 * Holds the values behind the settings pages and tells QML and the builder when they change. Each
 * control carries an edited and an applied value. Both pass through one conversion to the
 * control's kind, so comparing them is meaningful, and an edit recomputes the flag that marks a
 * pending apply. Values from the settings file take a stricter path that refuses what does not fit
 * instead of converting it. Groups and pages only collect pointers to the records below them.
 */
#include "SettingsRecords.h"

#include "ModelValue.h"

#include <cmath>

// ---- SettingsComponent

QVariant SettingsComponent::normalised(const QVariant& c_varValue) const
{
    // An unset value stays unset; converting it would turn it into false or 0, which looks like a
    // real setting.
    if (!c_varValue.isValid())
        return c_varValue;
    switch (m_iCompType) {
    case Toggle:
        return QVariant(c_varValue.toBool());
    case DropDown:
    case SpinBox: {
        bool ok = false;
        const double number = c_varValue.toDouble(&ok);
        // Text that is no number is kept as it came, so the caller sees the odd value and not a
        // made-up 0.
        if (!ok || !std::isfinite(number))
            return c_varValue;
        // Rounds to the nearest whole number, halves away from zero: a slider's 2.6 becomes 3 and
        // 2.5 also becomes 3.
        return QVariant(static_cast<int>(std::lround(number)));
    }
    default:
        return c_varValue;
    }
}

std::optional<QVariant> SettingsComponent::storedValue(const QVariant& c_varStored, int c_iHighestIndex) const
{
    // The stored type is checked before any conversion, so a toggle refuses a stored 1 or "true"
    // and accepts only a real bool.
    const int type = c_varStored.typeId();
    switch (m_iCompType) {
    case Toggle:
        if (type != QMetaType::Bool)
            return std::nullopt;
        return c_varStored;
    case DropDown:
    case SpinBox: {
        const bool numeric = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
            || type == QMetaType::ULongLong || type == QMetaType::Double;
        if (!numeric)
            return std::nullopt;
        const double number = c_varStored.toDouble();
        // A whole number may arrive as a double: 30.0 passes, 30.5 is refused rather than rounded.
        if (!std::isfinite(number) || std::floor(number) != number)
            return std::nullopt;
        double lowest = m_iCompMinimumVal;
        double highest = m_iCompMaximumVal;
        if (m_iCompType == DropDown) {
            lowest = 0;
            // Three entries allow 0 to 2; with a highest index of 5 the range becomes 0 to 5. An
            // empty list without that argument gives -1, so every index is refused.
            highest = std::max<double>(static_cast<double>(m_varCompList.size()) - 1, c_iHighestIndex);
        }
        if (number < lowest || number > highest)
            return std::nullopt;
        // The bounds were checked above, so the cast cannot overflow.
        return QVariant(static_cast<int>(number));
    }
    default:
        if (type != QMetaType::QString)
            return std::nullopt;
        return c_varStored;
    }
}

void SettingsComponent::setVarCompSelectedVal(const QVariant& c_varValue)
{
    const QVariant value = normalised(c_varValue);
    // Setting the value already held ends here, without recomputing the flag.
    if (value == m_varCompSelectedVal)
        return;
    m_varCompSelectedVal = value;
    const bool differs = m_varCompSelectedVal != m_varCompCurrentVal;
    // Signals only when the flag flips. With 5 applied, editing to 7 signals, going on to 9 does
    // not, and returning to 5 signals again. The flag is updated before the value's own signal, so
    // its receivers read the new state.
    if (storeIfChanged(m_bApplyFlag, differs))
        emit applyRequiredChanged(this);
    emit varCompSelectedValChanged();
}

void SettingsComponent::setVarCompCurrentVal(const QVariant& c_varValue)
{
    const QVariant value = normalised(c_varValue);
    if (value == m_varCompCurrentVal)
        return;
    // The flag is not recomputed here, so a commit that makes both values equal still needs
    // clearApplyFlag.
    m_varCompCurrentVal = value;
    emit varCompCurrentValChanged();
    emit notifyCurrentValChanged(m_varCompCurrentVal);
}

void SettingsComponent::clearApplyFlag()
{
    if (storeIfChanged(m_bApplyFlag, false))
        emit applyRequiredChanged(this);
}

void SettingsComponent::setStrCompName(const QString& c_strValue)
{
    if (storeIfChanged(m_strCompName, c_strValue))
        emit strCompNameChanged();
}

void SettingsComponent::setStrAdditionalInfo(const QString& c_strValue)
{
    if (storeIfChanged(m_strAdditionalInfo, c_strValue))
        emit strAdditionalInfoChanged();
}

void SettingsComponent::setICompMinimumVal(const int& c_iValue)
{
    // Neither bound adjusts the values already held. storedValue checks against both, so set them
    // before loading a spin box.
    m_iCompMinimumVal = c_iValue;
    emit iCompMinimumValChanged();
}

void SettingsComponent::setICompMaximumVal(const int& c_iValue)
{
    m_iCompMaximumVal = c_iValue;
    emit iCompMaximumValChanged();
}

void SettingsComponent::setBCompVisible(const bool& c_bValue)
{
    m_bCompVisible = c_bValue;
    emit bCompVisibleChanged();
}

void SettingsComponent::setBShowPopup(const bool& c_bValue)
{
    m_bShowPopup = c_bValue;
    emit bShowPopupChanged();
}

void SettingsComponent::setStrCompValueUnit(const QString& c_strValue)
{
    m_strCompValueUnit = c_strValue;
    emit strCompValueUnitChanged();
}

void SettingsComponent::setStrCompTooltip(const QString& c_strValue)
{
    m_strCompTooltip = c_strValue;
    emit strCompTooltipChanged();
}

void SettingsComponent::setBShowAdditionalInfo(const bool& c_bValue)
{
    m_bShowAdditionalInfo = c_bValue;
    emit bShowAdditionalInfoChanged();
}

// ---- SettingsQmlData

void SettingsQmlData::setStrGroupName(const QString& c_strValue)
{
    if (storeIfChanged(m_strGroupName, c_strValue))
        emit strGroupNameChanged();
}

void SettingsQmlData::setBGroupVisible(const bool& c_bValue)
{
    if (storeIfChanged(m_bGroupVisible, c_bValue))
        emit bGroupVisibleChanged();
}

void SettingsQmlData::appendComponent(SettingsComponent* component)
{
    if (!component)
        return;
    // The list does not take ownership and does not look for duplicates.
    m_compDataModel.append(component);
    emit compDataModelChanged();
}

// ---- SettingsMenu

void SettingsMenu::setStrMenuName(const QString& c_strValue)
{
    if (storeIfChanged(m_strMenuName, c_strValue))
        emit strMenuNameChanged();
}

void SettingsMenu::setStrImagePath(const QString& c_strValue)
{
    if (storeIfChanged(m_strImagePath, c_strValue))
        emit strImagePathChanged();
}

void SettingsMenu::setStrImagePathSelected(const QString& c_strValue)
{
    if (storeIfChanged(m_strImagePathSelected, c_strValue))
        emit strImagePathSelectedChanged();
}

void SettingsMenu::setStrContentPagePath(const QString& c_strValue)
{
    if (storeIfChanged(m_strContentPagePath, c_strValue))
        emit strContentPagePathChanged();
}

void SettingsMenu::setBSettingModified(const bool& c_bValue)
{
    if (storeIfChanged(m_bSettingModified, c_bValue))
        emit bSettingModifiedChanged();
}

void SettingsMenu::appendGroup(SettingsQmlData* group)
{
    if (!group)
        return;
    m_settingsQmlDataModel.append(group);
    // The getter hands out a copy of the list, so QML sees the new group only by reading it again
    // on this signal.
    emit settingsQmlDataModelChanged();
}

// ---- ApplicationModeSwitchComp

ApplicationModeSwitchComp::ApplicationModeSwitchComp(int index, const QString& c_strName,
    const QString& c_strDescription, const QString& c_strIcon, const QString& c_strSelectedIcon)
    : m_iIndex(index)
    , m_strName(c_strName)
    , m_strDescription(c_strDescription)
    , m_strIcon(c_strIcon)
    , m_strSelectedIcon(c_strSelectedIcon)
{
}

void ApplicationModeSwitchComp::setBApplicationModeSwitchCompSelected(const bool& c_bValue)
{
    // Changes this card alone; deselecting the others is up to the caller. Cards start out
    // selected.
    if (storeIfChanged(m_bSelected, c_bValue))
        emit bApplicationModeSwitchCompSelectedChanged();
}
