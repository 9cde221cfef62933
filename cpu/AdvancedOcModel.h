#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// One adjustable parameter of an operating mode: a power or current limit, a boost override, the scalar,
// one CCD's frequency optimizer or the Eco power preset. It keeps the value in force and the value the
// user chose; the operating-mode handler compares the two when it validates.
class AdvancedOcModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iCompIndex READ getICompIndex WRITE setICompIndex NOTIFY iCompIndexChanged)
    Q_PROPERTY(QString strCompName READ getStrCompName WRITE setStrCompName NOTIFY strCompNameChanged)
    Q_PROPERTY(
        int iCompMinimumVal READ getICompMinimumVal WRITE setICompMinimumVal NOTIFY iCompMinimumValChanged)
    Q_PROPERTY(
        int iCompMaximumVal READ getICompMaximumVal WRITE setICompMaximumVal NOTIFY iCompMaximumValChanged)
    Q_PROPERTY(int iCompStepSize READ getICompStepSize WRITE setICompStepSize NOTIFY iCompStepSizeChanged)
    Q_PROPERTY(QString strCompCurrentVal READ getStrCompCurrentVal WRITE setStrCompCurrentVal NOTIFY
            strCompCurrentValChanged)
    Q_PROPERTY(QVariant varCompCurrentVal READ getVarCompCurrentVal WRITE setVarCompCurrentVal NOTIFY
            varCompCurrentValChanged)
    Q_PROPERTY(QVariant varCompTuningVal READ getVarCompTuningVal WRITE setVarCompTuningVal NOTIFY
            varCompTuningValChanged)
    Q_PROPERTY(bool bCompVisible READ getBCompVisible WRITE setBCompVisible NOTIFY bCompVisibleChanged)
    Q_PROPERTY(QString strCompValueUnit READ getStrCompValueUnit WRITE setStrCompValueUnit NOTIFY
            strCompValueUnitChanged)
    Q_PROPERTY(
        QString strCompTooltip READ getStrCompTooltip WRITE setStrCompTooltip NOTIFY strCompTooltipChanged)
    Q_PROPERTY(int iCCDIndex READ getICCDIndex WRITE setICCDIndex NOTIFY iCCDIndexChanged)
    Q_PROPERTY(bool bBIOSImpl READ getBBIOSImpl WRITE setBBIOSImpl NOTIFY bBIOSImplChanged)
    Q_PROPERTY(
        bool bCompSupported READ getBCompSupported WRITE setBCompSupported NOTIFY bCompSupportedChanged)
    Q_PROPERTY(int iControlType READ getIControlType CONSTANT)
    Q_PROPERTY(QStringList listOfTexts READ getListOfTexts CONSTANT)

public:
    // The control kinds of the common controls, as the page draws them.
    static constexpr int kToggle = 0;
    static constexpr int kSpinBox = 2;
    static constexpr int kSwitch = 5;

    explicit AdvancedOcModel(int controlType = kSpinBox, QStringList texts = {}, QObject* parent = nullptr);

    // The component this control stands for; also takes its name, tooltip and unit from the label table.
    int getIConfigID() const { return m_iConfigID; }
    void setIConfigID(int id);

    int getICompIndex() const { return m_iCompIndex; }
    QString getStrCompName() const { return m_strCompName; }
    int getICompMinimumVal() const { return m_iCompMinimumVal; }
    int getICompMaximumVal() const { return m_iCompMaximumVal; }
    int getICompStepSize() const { return m_iCompStepSize; }
    QString getStrCompCurrentVal() const { return m_strCompCurrentVal; }
    QVariant getVarCompCurrentVal() const { return m_varCompCurrentVal; }
    QVariant getVarCompTuningVal() const { return m_varCompTuningVal; }
    bool getBCompVisible() const { return m_bCompVisible; }
    QString getStrCompValueUnit() const { return m_strCompValueUnit; }
    QString getStrCompTooltip() const { return m_strCompTooltip; }
    int getICCDIndex() const { return m_iCCDIndex; }
    bool getBBIOSImpl() const { return m_bBIOSImpl; }
    bool getBCompSupported() const { return m_bCompSupported; }
    int getIControlType() const { return m_iControlType; }
    QStringList getListOfTexts() const { return m_listOfTexts; }

    // Every setter stores and signals, except the two values: they signal (compValChanged first) only
    // when the value really changes, so the handler hears of real edits alone.
    void setICompIndex(int value);
    void setStrCompName(const QString& value);
    void setICompMinimumVal(int value);
    void setICompMaximumVal(int value);
    void setICompStepSize(int value);
    void setStrCompCurrentVal(const QString& value);
    void setVarCompCurrentVal(const QVariant& value);
    void setVarCompTuningVal(const QVariant& value);
    void setBCompVisible(bool value);
    void setStrCompValueUnit(const QString& value);
    void setStrCompTooltip(const QString& value);
    void setICCDIndex(int value);
    void setBBIOSImpl(bool value);
    void setBCompSupported(bool value);

    // The page calls it on every edit of the control.
    Q_INVOKABLE void handleCompTouched();

signals:
    void iCompIndexChanged();
    void strCompNameChanged();
    void iCompMinimumValChanged();
    void iCompMaximumValChanged();
    void iCompStepSizeChanged();
    void strCompCurrentValChanged();
    void varCompCurrentValChanged();
    void varCompTuningValChanged();
    void bCompVisibleChanged();
    void strCompValueUnitChanged();
    void strCompTooltipChanged();
    void iCCDIndexChanged();
    void bBIOSImplChanged();
    void bCompSupportedChanged();
    void compValChanged(AdvancedOcModel* modelData);
    void compTouched(AdvancedOcModel* modelData);

private:
    int m_iConfigID = 0;
    int m_iCompIndex = 0;
    QString m_strCompName;
    int m_iCompMinimumVal = 0;
    int m_iCompMaximumVal = 0;
    int m_iCompStepSize = 1;
    QString m_strCompCurrentVal;
    QVariant m_varCompCurrentVal = 0;
    QVariant m_varCompTuningVal = 0;
    bool m_bCompVisible = false;
    QString m_strCompValueUnit;
    QString m_strCompTooltip;
    int m_iCCDIndex = 0;
    bool m_bBIOSImpl = false;
    bool m_bCompSupported = false;
    const int m_iControlType;
    const QStringList m_listOfTexts;
};
