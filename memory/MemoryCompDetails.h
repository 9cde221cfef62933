#pragma once

#include "ImportedValues.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// One memory setting on the memory pages: its texts, its value in force, its tuning value with the list and
// limits it may take, and whether a loaded memory profile drives that tuning value. The handler builds it
// once; QML and the memory model change it afterwards.
//
// Reading varTuningVal gives the effective tuning value: the profile's value while the setting follows a
// loaded profile (bXprfSupported and bXprfValueApplied), else the stored one.
class MemoryCompDetails : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strDisplayName READ getStrDisplayName CONSTANT)
    Q_PROPERTY(QString strTooltip READ getStrTooltip CONSTANT)
    Q_PROPERTY(QString strUnitsMetrics READ getStrUnitsMetrics NOTIFY strUnitsMetricsChanged)
    Q_PROPERTY(
        QString strUnitsTuning READ getStrUnitsTuning WRITE setStrUnitsTuning NOTIFY strUnitsTuningChanged)
    Q_PROPERTY(QString strMetricsVal READ getStrMetricsVal WRITE setStrMetricsVal NOTIFY strMetricsValChanged)
    Q_PROPERTY(QVariant varTuningVal READ getVarTuningVal WRITE setVarTuningVal NOTIFY varTuningValChanged)
    Q_PROPERTY(int iDecimalPrecision READ getIDecimalPrecision CONSTANT)
    Q_PROPERTY(int iControlType READ getIControlType WRITE setIControlType NOTIFY iControlTypeChanged)
    Q_PROPERTY(QVariantList varlDataBuffer READ getVarlDataBuffer WRITE setVarlDataBuffer NOTIFY
            varlDataBufferChanged)
    Q_PROPERTY(bool bMetricsSupported READ getBMetricsSupported CONSTANT)
    Q_PROPERTY(bool bTuningSupported READ getBTuningSupported CONSTANT)
    Q_PROPERTY(
        bool bMetricsVisible READ getBMetricsVisible WRITE setBMetricsVisible NOTIFY bMetricsVisibleChanged)
    Q_PROPERTY(
        bool bTuningVisible READ getBTuningVisible WRITE setBTuningVisible NOTIFY bTuningVisibleChanged)
    Q_PROPERTY(
        bool bTuningEnabled READ getBTuningEnabled WRITE setBTuningEnabled NOTIFY bTuningEnabledChanged)
    Q_PROPERTY(QVariant varMinValue READ getVarMinValue NOTIFY varMinValueChanged)
    Q_PROPERTY(QVariant varMaxValue READ getVarMaxValue NOTIFY varMaxValueChanged)
    Q_PROPERTY(QVariant varStepSize READ getVarStepSize CONSTANT)
    Q_PROPERTY(int iDataType READ getIDataType CONSTANT)
    Q_PROPERTY(int iCmdID READ getICmdID CONSTANT)
    Q_PROPERTY(bool bMemMappingReq READ getBMemMappingReq CONSTANT)
    Q_PROPERTY(bool bReadBufferValues READ getBReadBufferValues CONSTANT)
    Q_PROPERTY(bool bBufferListInReverseOrder READ getBBufferListInReverseOrder CONSTANT)
    Q_PROPERTY(int iCCDIndex READ getICCDIndex WRITE setICCDIndex NOTIFY iCCDIndexChanged)
    Q_PROPERTY(bool bIsCompManualVisible READ getBIsCompManualVisible CONSTANT)
    Q_PROPERTY(bool bIsCompInManual READ getBIsCompInManual WRITE setBIsCompInManual NOTIFY bIsCompInManual)
    Q_PROPERTY(bool bIsBCoupleModeVisible READ getBIsBCoupleModeVisible CONSTANT)
    Q_PROPERTY(double dLN2Limt READ getDLN2Limt CONSTANT)
    // The LN2 mode's limit holds for this setting: the hardware names one and the mode is off.
    Q_PROPERTY(bool bLN2Limited READ getBLN2Limited CONSTANT)
    // The highest value the setting takes from its box, a file or an apply.
    Q_PROPERTY(QVariant varUpperLimit READ getVarUpperLimit NOTIFY varMaxValueChanged)
    Q_PROPERTY(
        bool bXprfSupported READ getBXprfSupported WRITE setBXprfSupported NOTIFY bXprfSupportedChanged)
    Q_PROPERTY(bool bShowXPRFMemoryComponentModified READ getBShowXPRFMemoryComponentModified NOTIFY
            bShowXPRFMemoryComponentModifiedChanged)
    Q_PROPERTY(int iConfigID READ getIConfigID CONSTANT)

public:
    explicit MemoryCompDetails(QObject* parent = nullptr);
    ~MemoryCompDetails() override;

    QString getStrDisplayName() const { return m_strDisplayName; }
    QString getStrTooltip() const { return m_strTooltip; }
    QString getStrUnitsMetrics() const { return m_strUnitsMetrics; }
    QString getStrUnitsTuning() const { return m_strUnitsTuning; }
    QString getStrMetricsVal() const { return m_strMetricsVal; }
    QVariant getVarTuningVal() const;
    int getIDecimalPrecision() const { return m_iDecimalPrecision; }
    int getIControlType() const { return m_iControlType; }
    QVariantList getVarlDataBuffer() const { return m_varlDataBuffer; }
    bool getBMetricsSupported() const { return m_bMetricsSupported; }
    bool getBTuningSupported() const { return m_bTuningSupported; }
    bool getBMetricsVisible() const { return m_bMetricsVisible; }
    bool getBTuningVisible() const { return m_bTuningVisible; }
    bool getBTuningEnabled() const { return m_bTuningEnabled; }
    QVariant getVarMinValue() const { return m_varMinValue; }
    QVariant getVarMaxValue() const { return m_varMaxValue; }
    QVariant getVarStepSize() const { return m_varStepSize; }
    int getIDataType() const { return m_iDataType; }
    int getICmdID() const { return m_iCmdID; }
    bool getBMemMappingReq() const { return m_bMemMappingReq; }
    bool getBReadBufferValues() const { return m_bReadBufferValues; }
    bool getBBufferListInReverseOrder() const { return m_bBufferListInReverseOrder; }
    int getICCDIndex() const { return m_iCCDIndex; }
    bool getBIsCompManualVisible() const { return m_bIsCompManualVisible; }
    bool getBIsCompInManual() const { return m_bIsCompInManual; }
    bool getBIsBCoupleModeVisible() const { return m_bIsBCoupleModeVisible; }
    double getDLN2Limt() const { return m_dLN2Limt; }
    bool getBLN2Limited() const { return m_bLN2Limited; }
    // The maximum, or the LN2 limit below it while that limit holds.
    QVariant getVarUpperLimit() const
    {
        if (!m_bLN2Limited || !m_varMaxValue.isValid())
            return m_varMaxValue;
        return importedvalues::upperLimit(m_varMaxValue.toDouble(), m_dLN2Limt);
    }
    bool getBXprfSupported() const { return m_bXprfSupported; }
    bool getBShowXPRFMemoryComponentModified() const { return m_bShowXPRFMemoryComponentModified; }
    int getIConfigID() const { return m_iConfigID; }

    // The stored tuning value, whatever a loaded profile says.
    QVariant getStoredTuningVal() const { return m_varTuningVal; }
    // The last value in force fed through setMetricsValue.
    QVariant getVarMetricsRaw() const { return m_varMetricsRaw; }
    QVariant getVarXprfProfileVal() const { return m_varXprfProfileVal; }
    bool getBXprfValueApplied() const { return m_bXprfValueApplied; }
    // The tuning value follows the loaded profile's value.
    bool isFollowingProfile() const { return m_bXprfSupported && m_bXprfValueApplied; }

    // Takes the name, tooltip and units of the ID from the label table.
    void setConfigID(const int& c_iConfigID);
    void setVarTuningVal(const QVariant& c_varValue);
    // A value in force: stored, and shown as text (decimals with 6 significant digits, whole numbers in the
    // locale's form).
    void setMetricsValue(const QVariant& c_varValue);

    // Store and notify on a change.
    void setStrUnitsTuning(const QString& c_strValue);
    void setStrMetricsVal(const QString& c_strValue);
    void setStrUnitsMetrics(const QString& c_strValue);
    void setIControlType(const int& c_iValue);
    void setVarlDataBuffer(const QVariantList& c_varlValue);
    void setBXprfSupported(const bool& c_bValue);
    void setBMetricsVisible(const bool& c_bValue);
    void setBTuningEnabled(const bool& c_bValue);
    void setVarMinValue(const QVariant& c_varValue);
    void setVarMaxValue(const QVariant& c_varValue);
    // Ignored while tuning is not supported.
    void setBTuningVisible(const bool& c_bValue);
    // Ignored without an Auto/Manual choice; a change also emits notifyManualStateChanged.
    void setBIsCompInManual(const bool& c_bValue);
    // Always notifies.
    void setICCDIndex(const int& c_iValue);
    void setBShowXPRFMemoryComponentModified(const bool& c_bValue);

    // Plain stores while the handler builds the item.
    void setStrDisplayName(const QString& c_strValue) { m_strDisplayName = c_strValue; }
    void setStrTooltip(const QString& c_strValue) { m_strTooltip = c_strValue; }
    void setVarStepSize(const QVariant& c_varValue) { m_varStepSize = c_varValue; }
    void setIDecimalPrecision(const int& c_iValue) { m_iDecimalPrecision = c_iValue; }
    void setIDataType(const int& c_iValue) { m_iDataType = c_iValue; }
    void setICmdID(const int& c_iValue) { m_iCmdID = c_iValue; }
    void setBMemMappingReq(const bool& c_bValue) { m_bMemMappingReq = c_bValue; }
    void setBReadBufferValues(const bool& c_bValue) { m_bReadBufferValues = c_bValue; }
    void setBBufferListInReverseOrder(const bool& c_bValue) { m_bBufferListInReverseOrder = c_bValue; }
    void setBMetricsSupported(const bool& c_bValue) { m_bMetricsSupported = c_bValue; }
    void setBTuningSupported(const bool& c_bValue) { m_bTuningSupported = c_bValue; }
    void setBIsCompManualVisible(const bool& c_bValue) { m_bIsCompManualVisible = c_bValue; }
    void setBIsBCoupleModeVisible(const bool& c_bValue) { m_bIsBCoupleModeVisible = c_bValue; }
    void setDLN2Limt(const double& c_dValue) { m_dLN2Limt = c_dValue; }
    void setBLN2Limited(const bool& c_bValue) { m_bLN2Limited = c_bValue; }
    // Set by the memory model while a profile is in play; the model emits what the page must redraw.
    void setVarXprfProfileVal(const QVariant& c_varValue) { m_varXprfProfileVal = c_varValue; }
    void setBXprfValueApplied(const bool& c_bValue) { m_bXprfValueApplied = c_bValue; }
    // The setting's own tuning value, bypassing the profile rule and without a signal (a unit change).
    void setStoredTuningVal(const QVariant& c_varValue) { m_varTuningVal = c_varValue; }

    Q_INVOKABLE bool isCoupleModeControl() const { return false; }

signals:
    void strUnitsMetricsChanged();
    void strUnitsTuningChanged();
    void strMetricsValChanged();
    void varTuningValChanged();
    void iControlTypeChanged();
    void varlDataBufferChanged();
    void bMetricsVisibleChanged();
    void bTuningVisibleChanged();
    void bTuningEnabledChanged();
    void varMinValueChanged();
    void varMaxValueChanged();
    void iCCDIndexChanged();
    void bIsCompInManual();
    void bXprfSupportedChanged();
    void bShowXPRFMemoryComponentModifiedChanged();
    void notifyTuningValChanged();
    void notifyManualStateChanged();
    void notifyXPRFValueModified();

private:
    QString m_strDisplayName;
    QString m_strTooltip;
    QString m_strUnitsMetrics;
    QString m_strUnitsTuning;
    QString m_strMetricsVal;
    QVariant m_varTuningVal;
    int m_iDecimalPrecision = 0;
    int m_iControlType = 0;
    QVariantList m_varlDataBuffer;
    bool m_bMetricsSupported = false;
    bool m_bTuningSupported = false;
    bool m_bMetricsVisible = false;
    bool m_bTuningVisible = false;
    bool m_bTuningEnabled = false;
    QVariant m_varMinValue = 0;
    QVariant m_varMaxValue = 0;
    QVariant m_varStepSize = 0;
    int m_iDataType = 0;
    int m_iCmdID = -1;
    bool m_bMemMappingReq = false;
    bool m_bReadBufferValues = false;
    bool m_bBufferListInReverseOrder = false;
    int m_iCCDIndex = 0;
    bool m_bIsCompManualVisible = false;
    bool m_bIsCompInManual = false;
    bool m_bIsBCoupleModeVisible = false;
    double m_dLN2Limt = 0.0;
    bool m_bLN2Limited = false;
    bool m_bXprfSupported = false;
    bool m_bShowXPRFMemoryComponentModified = false;
    int m_iConfigID = 0;

    QVariant m_varMetricsRaw;
    QVariant m_varXprfProfileVal;
    bool m_bXprfValueApplied = false;
};
