#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The records of the settings pages: one control (SettingsComponent), a titled group of controls
// (SettingsQmlData), a page (SettingsMenu) and one choice of the user-mode screen
// (ApplicationModeSwitchComp). SettingsModelHandler builds them once; they have no parent and live until
// the process ends. GUI thread only.

// One control of a settings page. It keeps two values: the one shown and edited (selected) and the one last
// applied (current); the apply flag says they differ.
class SettingsComponent : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iCompIndex READ getICompIndex CONSTANT)
    Q_PROPERTY(int iCompType READ getICompType CONSTANT)
    Q_PROPERTY(int iCompGroup READ getICompGroup CONSTANT)
    Q_PROPERTY(QString strCompName READ getStrCompName WRITE setStrCompName NOTIFY strCompNameChanged)
    Q_PROPERTY(
        int iCompMinimumVal READ getICompMinimumVal WRITE setICompMinimumVal NOTIFY iCompMinimumValChanged)
    Q_PROPERTY(
        int iCompMaximumVal READ getICompMaximumVal WRITE setICompMaximumVal NOTIFY iCompMaximumValChanged)
    Q_PROPERTY(QVariant varCompSelectedVal READ getVarCompSelectedVal WRITE setVarCompSelectedVal NOTIFY
            varCompSelectedValChanged)
    Q_PROPERTY(QVariant varCompCurrentVal READ getVarCompCurrentVal WRITE setVarCompCurrentVal NOTIFY
            varCompCurrentValChanged)
    Q_PROPERTY(QVariantList varCompList READ getVarCompList CONSTANT)
    Q_PROPERTY(bool bCompVisible READ getBCompVisible WRITE setBCompVisible NOTIFY bCompVisibleChanged)
    Q_PROPERTY(bool bShowPopup READ getBShowPopup WRITE setBShowPopup NOTIFY bShowPopupChanged)
    Q_PROPERTY(QString strCompValueUnit READ getStrCompValueUnit WRITE setStrCompValueUnit NOTIFY
            strCompValueUnitChanged)
    Q_PROPERTY(
        QString strCompTooltip READ getStrCompTooltip WRITE setStrCompTooltip NOTIFY strCompTooltipChanged)
    Q_PROPERTY(bool bShowAdditionalInfo READ getBShowAdditionalInfo NOTIFY bShowAdditionalInfoChanged)
    Q_PROPERTY(QString strAdditionalInfo READ getStrAdditionalInfo WRITE setStrAdditionalInfo NOTIFY
            strAdditionalInfoChanged)

public:
    // The kinds of control, as CommonModel's controlType constants name them for QML.
    enum Kind { Toggle = 0, DropDown = 1, SpinBox = 2, Button = 3, Text = 4 };

    SettingsComponent() = default;

    int getICompIndex() const { return m_iCompIndex; }
    int getICompType() const { return m_iCompType; }
    int getICompGroup() const { return m_iCompGroup; }
    QString getStrCompName() const { return m_strCompName; }
    int getICompMinimumVal() const { return m_iCompMinimumVal; }
    int getICompMaximumVal() const { return m_iCompMaximumVal; }
    QVariant getVarCompSelectedVal() const { return m_varCompSelectedVal; }
    QVariant getVarCompCurrentVal() const { return m_varCompCurrentVal; }
    QVariantList getVarCompList() const { return m_varCompList; }
    bool getBCompVisible() const { return m_bCompVisible; }
    bool getBShowPopup() const { return m_bShowPopup; }
    QString getStrCompValueUnit() const { return m_strCompValueUnit; }
    QString getStrCompTooltip() const { return m_strCompTooltip; }
    bool getBShowAdditionalInfo() const { return m_bShowAdditionalInfo; }
    QString getStrAdditionalInfo() const { return m_strAdditionalInfo; }

    // The edited value, kept in the control's kind (a toggle's bool, a list index or number as int), so
    // equality with the applied value and the type stored in the settings file hold whatever QML wrote.
    // The apply flag follows: set while it differs from the current value.
    void setVarCompSelectedVal(const QVariant& c_varValue);
    // The applied value, in the control's kind. Leaves the apply flag alone: whoever commits clears it.
    void setVarCompCurrentVal(const QVariant& c_varValue);
    void setStrCompName(const QString& c_strValue);
    void setStrAdditionalInfo(const QString& c_strValue);
    void setICompMinimumVal(const int& c_iValue);
    void setICompMaximumVal(const int& c_iValue);
    void setBCompVisible(const bool& c_bValue);
    void setBShowPopup(const bool& c_bValue);
    void setStrCompValueUnit(const QString& c_strValue);
    void setStrCompTooltip(const QString& c_strValue);
    void setBShowAdditionalInfo(const bool& c_bValue);

    // ---- what the builder sets once
    void setICompIndex(int value) { m_iCompIndex = value; }
    void setICompType(int value) { m_iCompType = value; }
    void setICompGroup(int value) { m_iCompGroup = value; }
    void setVarCompList(const QVariantList& c_list) { m_varCompList = c_list; }
    void setStrStorageKey(const QString& c_strKey) { m_strStorageKey = c_strKey; }
    void setVarDefault(const QVariant& c_varValue) { m_varDefault = normalised(c_varValue); }
    void setBPersist(bool value) { m_bPersist = value; }

    QString storageKey() const { return m_strStorageKey; }
    QVariant defaultValue() const { return m_varDefault; }
    bool persisted() const { return m_bPersist; }
    bool applyRequired() const { return m_bApplyFlag; }
    // A button or a text: shows something, holds no setting.
    bool holdsNoSetting() const { return m_iCompType == Button || m_iCompType == Text; }

    // Clears the apply flag, signalling when it was set.
    void clearApplyFlag();
    // `value` in this control's kind.
    QVariant normalised(const QVariant& c_varValue) const;
    // A value read from the settings file in this control's kind, or nothing when the control cannot hold
    // it: the wrong kind, a fraction, a number outside the spin box's range or the list's indexes.
    // `c_iHighestIndex` widens a list's range for values that have no entry of their own.
    std::optional<QVariant> storedValue(const QVariant& c_varStored, int c_iHighestIndex = -1) const;

signals:
    void applyRequiredChanged(SettingsComponent* data);
    void iCompMinimumValChanged();
    void iCompMaximumValChanged();
    void varCompSelectedValChanged();
    void varCompCurrentValChanged();
    void bCompVisibleChanged();
    void bShowPopupChanged();
    void strCompValueUnitChanged();
    void strCompTooltipChanged();
    void settingsComponentValChanged(SettingsComponent* settingsCompData);
    void bShowAdditionalInfoChanged();
    void strCompNameChanged();
    void strAdditionalInfoChanged();
    void notifyCurrentValChanged(QVariant c_varCurrentValue);

private:
    int m_iCompIndex = 0;
    int m_iCompType = 0;
    int m_iCompGroup = 0;
    QString m_strCompName;
    int m_iCompMinimumVal = 0;
    int m_iCompMaximumVal = 0;
    QVariant m_varCompSelectedVal;
    QVariant m_varCompCurrentVal;
    QVariantList m_varCompList;
    bool m_bCompVisible = false;
    bool m_bShowPopup = false;
    QString m_strCompValueUnit;
    QString m_strCompTooltip;
    bool m_bShowAdditionalInfo = false;
    QString m_strAdditionalInfo;

    QString m_strStorageKey;
    QVariant m_varDefault;
    bool m_bPersist = false;
    bool m_bApplyFlag = false;
};

// A titled group of controls on a settings page.
class SettingsQmlData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strGroupName READ getStrGroupName NOTIFY strGroupNameChanged)
    Q_PROPERTY(bool bGroupVisible READ getBGroupVisible NOTIFY bGroupVisibleChanged)
    Q_PROPERTY(QList<SettingsComponent*> compDataModel READ getCompDataModel NOTIFY compDataModelChanged)

public:
    SettingsQmlData() = default;

    QString getStrGroupName() const { return m_strGroupName; }
    bool getBGroupVisible() const { return m_bGroupVisible; }
    QList<SettingsComponent*> getCompDataModel() const { return m_compDataModel; }

    void setStrGroupName(const QString& c_strValue);
    void setBGroupVisible(const bool& c_bValue);
    void appendComponent(SettingsComponent* component);

signals:
    void strGroupNameChanged();
    void bGroupVisibleChanged();
    void compDataModelChanged();

private:
    QString m_strGroupName;
    bool m_bGroupVisible = false;
    QList<SettingsComponent*> m_compDataModel;
};

// One settings page: its entry in the side menu and its groups.
class SettingsMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strMenuName READ getStrMenuName NOTIFY strMenuNameChanged)
    Q_PROPERTY(int iMenuIndex READ getIMenuIndex CONSTANT)
    Q_PROPERTY(QString strImagePath READ getStrImagePath WRITE setStrImagePath NOTIFY strImagePathChanged)
    Q_PROPERTY(QString strImagePathSelected READ getStrImagePathSelected WRITE setStrImagePathSelected NOTIFY
            strImagePathSelectedChanged)
    Q_PROPERTY(QString strContentPagePath READ getStrContentPagePath WRITE setStrContentPagePath NOTIFY
            strContentPagePathChanged)
    Q_PROPERTY(bool bSettingModified READ getBSettingModified WRITE setBSettingModified NOTIFY
            bSettingModifiedChanged)
    Q_PROPERTY(QList<SettingsQmlData*> settingsQmlDataModel READ getSettingsQmlDataModel NOTIFY
            settingsQmlDataModelChanged)

public:
    SettingsMenu() = default;

    QString getStrMenuName() const { return m_strMenuName; }
    int getIMenuIndex() const { return m_iMenuIndex; }
    QString getStrImagePath() const { return m_strImagePath; }
    QString getStrImagePathSelected() const { return m_strImagePathSelected; }
    QString getStrContentPagePath() const { return m_strContentPagePath; }
    bool getBSettingModified() const { return m_bSettingModified; }
    QList<SettingsQmlData*> getSettingsQmlDataModel() const { return m_settingsQmlDataModel; }

    void setStrMenuName(const QString& c_strValue);
    void setIMenuIndex(int value) { m_iMenuIndex = value; }
    void setStrImagePath(const QString& c_strValue);
    void setStrImagePathSelected(const QString& c_strValue);
    void setStrContentPagePath(const QString& c_strValue);
    void setBSettingModified(const bool& c_bValue);
    void appendGroup(SettingsQmlData* group);

signals:
    void strMenuNameChanged();
    void settingsQmlDataModelChanged();
    void strImagePathChanged();
    void strImagePathSelectedChanged();
    void strContentPagePathChanged();
    void bSettingModifiedChanged();

private:
    QString m_strMenuName;
    int m_iMenuIndex = -1;
    QString m_strImagePath;
    QString m_strImagePathSelected;
    QString m_strContentPagePath;
    bool m_bSettingModified = false;
    QList<SettingsQmlData*> m_settingsQmlDataModel;
};

// One card of the user-mode screen.
class ApplicationModeSwitchComp : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iApplicationModeSwitchCompIndex READ getIApplicationModeSwitchCompIndex CONSTANT)
    Q_PROPERTY(QString strApplicationModeSwitchCompName READ getStrApplicationModeSwitchCompName CONSTANT)
    Q_PROPERTY(QString strApplicationModeSwitchCompDescription READ getStrApplicationModeSwitchCompDescription
            CONSTANT)
    Q_PROPERTY(bool bApplicationModeSwitchCompSelected READ getBApplicationModeSwitchCompSelected WRITE
            setBApplicationModeSwitchCompSelected NOTIFY bApplicationModeSwitchCompSelectedChanged)
    Q_PROPERTY(QString strApplicationModeSwitchCompIcon READ getStrApplicationModeSwitchCompIcon CONSTANT)
    Q_PROPERTY(QString strApplicationModeSwitchCompSelectedIcon READ
            getStrApplicationModeSwitchCompSelectedIcon CONSTANT)

public:
    ApplicationModeSwitchComp(int index, const QString& c_strName, const QString& c_strDescription,
        const QString& c_strIcon, const QString& c_strSelectedIcon);

    int getIApplicationModeSwitchCompIndex() const { return m_iIndex; }
    QString getStrApplicationModeSwitchCompName() const { return m_strName; }
    QString getStrApplicationModeSwitchCompDescription() const { return m_strDescription; }
    bool getBApplicationModeSwitchCompSelected() const { return m_bSelected; }
    QString getStrApplicationModeSwitchCompIcon() const { return m_strIcon; }
    QString getStrApplicationModeSwitchCompSelectedIcon() const { return m_strSelectedIcon; }

    void setBApplicationModeSwitchCompSelected(const bool& c_bValue);

signals:
    void bApplicationModeSwitchCompSelectedChanged();
    void notifyBIsAppModeSet();

private:
    int m_iIndex;
    QString m_strName;
    QString m_strDescription;
    bool m_bSelected = true;
    QString m_strIcon;
    QString m_strSelectedIcon;
};
