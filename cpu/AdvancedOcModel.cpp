/*
 * Holds the state of one tuning control and passes changes on through Qt signals. Setting the
 * component id fills the three label texts by way of their ordinary setters. Edits of the two
 * values and touches also send the model's own pointer, so a listener knows which control spoke.
 */
#include "AdvancedOcModel.h"

#include "LabelTable.h"

AdvancedOcModel::AdvancedOcModel(int controlType, QStringList texts, QObject* parent)
    : QObject(parent)
    , m_iControlType(controlType)
    , m_listOfTexts(std::move(texts))
{
}

void AdvancedOcModel::setIConfigID(int id)
{
    // The id has no signal of its own; listeners notice it through the three text signals that
    // follow. Texts set earlier are overwritten, so a custom name or unit must be set after this
    // call.
    m_iConfigID = id;
    setStrCompName(LabelTable::name(id));
    setStrCompTooltip(LabelTable::description(id));
    setStrCompValueUnit(LabelTable::unit(id));
}

void AdvancedOcModel::setICompIndex(int value)
{
    m_iCompIndex = value;
    emit iCompIndexChanged();
}

void AdvancedOcModel::setStrCompName(const QString& value)
{
    m_strCompName = value;
    emit strCompNameChanged();
}

void AdvancedOcModel::setICompMinimumVal(int value)
{
    m_iCompMinimumVal = value;
    emit iCompMinimumValChanged();
}

void AdvancedOcModel::setICompMaximumVal(int value)
{
    m_iCompMaximumVal = value;
    emit iCompMaximumValChanged();
}

void AdvancedOcModel::setICompStepSize(int value)
{
    m_iCompStepSize = value;
    emit iCompStepSizeChanged();
}

void AdvancedOcModel::setStrCompCurrentVal(const QString& value)
{
    m_strCompCurrentVal = value;
    emit strCompCurrentValChanged();
}

void AdvancedOcModel::setVarCompCurrentVal(const QVariant& value)
{
    // Both values start as 0, so writing 0 to a fresh model signals nothing, while writing 95
    // twice signals once.
    if (value == m_varCompCurrentVal)
        return;
    // Stored before either signal, so a slot that reads the model back through the pointer already
    // gets the new value.
    m_varCompCurrentVal = value;
    emit compValChanged(this);
    emit varCompCurrentValChanged();
}

void AdvancedOcModel::setVarCompTuningVal(const QVariant& value)
{
    if (value == m_varCompTuningVal)
        return;
    m_varCompTuningVal = value;
    emit compValChanged(this);
    emit varCompTuningValChanged();
}

void AdvancedOcModel::setBCompVisible(bool value)
{
    m_bCompVisible = value;
    emit bCompVisibleChanged();
}

void AdvancedOcModel::setStrCompValueUnit(const QString& value)
{
    m_strCompValueUnit = value;
    emit strCompValueUnitChanged();
}

void AdvancedOcModel::setStrCompTooltip(const QString& value)
{
    m_strCompTooltip = value;
    emit strCompTooltipChanged();
}

void AdvancedOcModel::setICCDIndex(int value)
{
    m_iCCDIndex = value;
    emit iCCDIndexChanged();
}

void AdvancedOcModel::setBBIOSImpl(bool value)
{
    m_bBIOSImpl = value;
    emit bBIOSImplChanged();
}

void AdvancedOcModel::setBCompSupported(bool value)
{
    m_bCompSupported = value;
    emit bCompSupportedChanged();
}

void AdvancedOcModel::handleCompTouched()
{
    // Nothing is compared or stored here, so a touch is reported even when the value stays the
    // same.
    emit compTouched(this);
}
