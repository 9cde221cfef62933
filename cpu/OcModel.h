#pragma once

#include "AdvancedOcModel.h"
#include "OcModeSwitchListModel.h"

#include <QList>
#include <QObject>
#include <QString>

// What the operating-mode model asks of its handler.
class OcModelOwner {
public:
    virtual ~OcModelOwner() = default;
    // Switches Manual mode off in the hardware at once.
    virtual void pushSystemManualToDefault() = 0;
};

// The QML singleton "OcModel": the processor's operating mode ("Control Mode"). It holds the modes on
// offer, the mode in force, the mode the user chose for tuning, the panel's expanded states and, per mode,
// its advanced controls. Modes are component IDs: 3004 Default, 3003 Eco Mode, 3005 Valmor Spec, 3006 QBX,
// 3007 QBX Advanced, 3008 Manual. The handler fills it; the pages bind it.
class OcModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bIsOcModeSupported READ getBIsOcModeSupported CONSTANT)
    Q_PROPERTY(bool bIsOcModeControlMetricsExpanded READ getBIsOcModeControlMetricsExpanded WRITE
            setBIsOcModeControlMetricsExpanded NOTIFY bIsOcModeControlMetricsExpandedChanged)
    Q_PROPERTY(bool bIsOcModeControlTuningExpanded READ getBIsOcModeControlTuningExpanded WRITE
            setBIsOcModeControlTuningExpanded NOTIFY bIsOcModeControlTuningExpandedChanged)
    Q_PROPERTY(bool bIsOcModeControlProfileExpanded READ getBIsOcModeControlProfileExpanded WRITE
            setBIsOcModeControlProfileExpanded NOTIFY bIsOcModeControlProfileExpandedChanged)
    Q_PROPERTY(OcModeSwitchListModel* ocModeObjTuningSwitchList READ getOcModeObjTuningSwitchList CONSTANT)
    Q_PROPERTY(QList<AdvancedOcModel*> advancedOcModeModelCurrent READ getAdvancedOcModeModelCurrent NOTIFY
            advancedOcModeModelCurrentChanged)
    Q_PROPERTY(QList<AdvancedOcModel*> advancedOcModeModelTuning READ getAdvancedOcModeModelTuning NOTIFY
            advancedOcModeModelTuningChanged)
    Q_PROPERTY(int iOCModeConfigID READ getIOCModeConfigID CONSTANT)
    Q_PROPERTY(QString strOCModeNameDashboard READ getStrOCModeNameDashboard CONSTANT)
    Q_PROPERTY(QString strCurrentOcModeVal READ getStrCurrentOcModeVal NOTIFY strCurrentOcModeValChanged)
    Q_PROPERTY(QString strTunningOcModeVal READ getStrTunningOcModeVal NOTIFY strTunningOcModeValChanged)
    Q_PROPERTY(int iTuningOcModeVal READ getITuningOcModeVal WRITE setITuningOcModeVal NOTIFY
            iTuningOcModeValChanged)
    Q_PROPERTY(int iOCModeSwitchIndex READ getIOCModeSwitchIndex WRITE setIOCModeSwitchIndex NOTIFY
            iOCModeSwitchIndexChanged)

public:
    static constexpr int kEco = 3003;
    static constexpr int kDefault = 3004;
    static constexpr int kSpec = 3005;
    static constexpr int kQbx = 3006;
    static constexpr int kQbxAdvanced = 3007;
    static constexpr int kManual = 3008;

    // What the model keeps of one mode: its texts and three flags. Offered and firmware-implemented
    // change only while the mode is available.
    struct ModeBlock {
        QString name;
        QString description;
        bool offered = false;
        bool biosImplemented = false;
        bool available = false;
    };

    explicit OcModel(OcModelOwner* owner, QObject* parent = nullptr);
    ~OcModel() override;

    bool getBIsOcModeSupported() const { return m_listModeIds.size() >= 2; }
    bool getBIsOcModeControlMetricsExpanded() const { return m_bMetricsExpanded; }
    bool getBIsOcModeControlTuningExpanded() const { return m_bTuningExpanded; }
    bool getBIsOcModeControlProfileExpanded() const { return m_bProfileExpanded; }
    OcModeSwitchListModel* getOcModeObjTuningSwitchList() const { return m_pSwitchList; }
    QList<AdvancedOcModel*> getAdvancedOcModeModelCurrent() const { return controlsOf(m_iCurrentMode); }
    // Empty in the basic view: the controls are offered in the advanced view only.
    QList<AdvancedOcModel*> getAdvancedOcModeModelTuning() const;
    int getIOCModeConfigID() const { return m_iOCModeConfigID; }
    QString getStrOCModeNameDashboard() const { return m_strOCModeNameDashboard; }
    QString getStrCurrentOcModeVal() const { return m_strCurrentOcModeVal; }
    QString getStrTunningOcModeVal() const { return m_strTunningOcModeVal; }
    int getITuningOcModeVal() const { return m_iTuningOcModeVal; }
    int getIOCModeSwitchIndex() const { return m_iOCModeSwitchIndex; }

    void setBIsOcModeControlMetricsExpanded(bool value);
    void setBIsOcModeControlTuningExpanded(bool value);
    void setBIsOcModeControlProfileExpanded(bool value);
    // Keeps the chosen mode and the switch position in step whichever of the two is written.
    void setITuningOcModeVal(int value);
    void setIOCModeSwitchIndex(int value);

    // ---- called from QML
    // The mode at that position of the switch; -1 outside the list (before the switch is filled, say).
    Q_INVOKABLE int getOcModeValueFromindex(int c_iOcModeIndex) const;
    Q_INVOKABLE bool checkSystemManualMode() const { return m_iCurrentMode == kManual; }
    Q_INVOKABLE void setSystemManualToDefaultState();
    Q_INVOKABLE void handleSystemTuningOCModeSelectedVal(int c_iValue);
    // Whether that position is Manual's; a list without Manual has it at -1.
    Q_INVOKABLE bool isSelectedModeManual(int c_iValue) const;
    Q_INVOKABLE void setBCorefreqTouched(bool newBCorefreqTouched)
    {
        m_bCoreFreqTouched = newBCorefreqTouched;
    }
    Q_INVOKABLE void setBVoltageTouched(bool newBVoltageTouched) { m_bVoltageTouched = newBVoltageTouched; }

    // ---- used by the handler
    // Appends to the list of 3003, 3005, 3006 or 3007; the model takes the control. Other modes: ignored.
    void addControl(int mode, AdvancedOcModel* control);
    // Controls of 3003, 3005, 3006 or 3007; every other mode has none.
    QList<AdvancedOcModel*> controlsOf(int mode) const;
    void addMode(int id);
    const QList<int>& modeIds() const { return m_listModeIds; }
    ModeBlock mode(int id) const;
    void setModeTexts(int id, const QString& name, const QString& description);
    void setModeAvailable(int id, bool value);
    void setModeOffered(int id, bool value);
    void setModeBiosImplemented(int id, bool value);
    int currentMode() const { return m_iCurrentMode; }
    // Sets the mode in force; a negative or unchanged ID changes nothing.
    void setCurrentMode(int id);
    bool advancedView() const { return m_bAdvancedView; }
    void setAdvancedView(bool value);
    void setConfigId(int id);
    QString configName() const { return m_strOCModeConfigName; }
    void setDashboardName(const QString& name) { m_strOCModeNameDashboard = name; }
    // The model takes the switch.
    void setSwitch(OcModeSwitchListModel* switchList);
    bool ecoPresetFlag() const { return m_bEcoPreset; }
    void setEcoPresetFlag(bool value) { m_bEcoPreset = value; }
    bool coreFreqTouched() const { return m_bCoreFreqTouched; }
    bool voltageTouched() const { return m_bVoltageTouched; }
    void clearTouched();
    void setGroupIds(int handlerId, int groupId)
    {
        m_iHandlerGroupId = handlerId;
        m_iDisplayGroupId = groupId;
    }

public slots:
    // Every control's value change arrives here; the model has nothing to do with it.
    void handleCompValChanged(AdvancedOcModel* modelData);

signals:
    void bIsOcModeControlMetricsExpandedChanged();
    void bIsOcModeControlTuningExpandedChanged();
    void bIsOcModeControlProfileExpandedChanged();
    void bTuningOcModeDefaultVisibleChanged();
    void bBIOSImplOcModeDefaultChanged();
    void bTuningOcModeEcoVisibleChanged();
    void bBIOSImplOcModeEcoChanged();
    void bTuningOcModeQBXVisibleChanged();
    void bBIOSImplOcModeQBXChanged();
    void bTuningOcModeKQVVisibleChanged();
    void bBIOSImplOcModeKQVChanged();
    void bTuningOcModeAutoVisibleChanged();
    void bBIOSImplOcModeAutoChanged();
    void bCurrentOcModeManualVisibleChanged();
    void bTuningOcModeManualVisibleChanged();
    void bBIOSImplOcModeManualChanged();
    void advancedOcModeModelTuningChanged();
    void strCurrentOcModeValChanged();
    void strTunningOcModeValChanged();
    void iTuningOcModeValChanged();
    void iOCModeSwitchIndexChanged();
    void tuningOcModeValChanged(int c_iOCMode);
    // An apply took this mode: written, or left for the restart (`c_bWaitsForRestart`). The areas whose
    // values go with a mode (the cores with Manual) follow it in what they keep for the state files.
    void ocModeConfirmed(int c_iOCMode, bool c_bWaitsForRestart);
    void systemTuningOcModeSelectedValChanged(int c_iOCModeSelected);
    void advancedOcModeModelCurrentChanged();
    void notifyOcMode(QString c_strOcMode);

private:
    ModeBlock* block(int id);
    QList<AdvancedOcModel*>* list(int mode);
    const QList<AdvancedOcModel*>* list(int mode) const;
    // The signals of a mode's offered and firmware flags.
    void emitOffered(int id);
    void emitBiosImplemented(int id);

    OcModelOwner* m_pOwner;
    int m_iHandlerGroupId = 0;
    int m_iDisplayGroupId = 0;
    // In the order Default, Eco Mode, QBX, Valmor Spec, QBX Advanced, Manual.
    ModeBlock m_modes[6];
    QList<int> m_listModeIds;
    int m_iCurrentMode = -1;
    QList<AdvancedOcModel*> m_ecoControls;
    QList<AdvancedOcModel*> m_specControls;
    QList<AdvancedOcModel*> m_qbxControls;
    QList<AdvancedOcModel*> m_qbxAdvancedControls;
    const QList<AdvancedOcModel*> m_noControls;
    OcModeSwitchListModel* m_pSwitchList = nullptr;
    int m_iOCModeConfigID = 0;
    QString m_strOCModeConfigName;
    QString m_strOCModeNameDashboard;
    QString m_strCurrentOcModeVal;
    QString m_strTunningOcModeVal;
    int m_iTuningOcModeVal = -1;
    int m_iOCModeSwitchIndex = -1;
    bool m_bMetricsExpanded = true;
    bool m_bTuningExpanded = true;
    bool m_bProfileExpanded = true;
    bool m_bAdvancedView = false;
    bool m_bEcoPreset = false;
    bool m_bCoreFreqTouched = false;
    bool m_bVoltageTouched = false;
};
