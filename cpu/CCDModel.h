/*
 * Holds what the pages show and edit for one CCD, as Qt properties with change signals. The tree
 * builder fills in the number, the hardware state and the CCX list through plain setters and
 * appendCcx. After that the view rules of the core model write the visibility and button flags,
 * and QML binds to the result. The Dashboard, Workspace and Profile each have their own visibility
 * flag and button flag, while the CCX list and the tuning state are shared.
 */
#pragma once

#include "CCXModel.h"

#include <QList>
#include <QObject>

// One CCD of the core tree: whether it runs (in force and in the tuning), its visibility and selection
// button on each page, its CCXs, and the one speed that can be mirrored to all of its cores.
class CCDModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iCCDNumber READ iCCDNumber WRITE setICCDNumber NOTIFY iCCDNumberChanged)
    Q_PROPERTY(bool bCCDMetricsEnable READ bCCDMetricsEnable CONSTANT)
    Q_PROPERTY(bool bCCDMetricsVisible READ bCCDMetricsVisible WRITE setBCCDMetricsVisible NOTIFY
            bCCDMetricsVisibleChanged)
    Q_PROPERTY(bool bCCDMetricsSelectionPanelEnable READ bCCDMetricsSelectionPanelEnable WRITE
            setBCCDMetricsSelectionPanelEnable NOTIFY bCCDMetricsSelectionPanelEnableChanged)
    Q_PROPERTY(bool bCCDWorkSpaceVisible READ bCCDWorkSpaceVisible WRITE setBCCDWorkSpaceVisible NOTIFY
            bCCDWorkSpaceVisibleChanged)
    Q_PROPERTY(bool bCCDWorkSpaceSelectionPanelEnable READ bCCDWorkSpaceSelectionPanelEnable WRITE
            setBCCDWorkSpaceSelectionPanelEnable NOTIFY bCCDWorkSpaceSelectionPanelEnableChanged)
    Q_PROPERTY(bool bCCDTuningVisible READ bCCDTuningVisible WRITE setBCCDTuningVisible NOTIFY
            bCCDTuningVisibleChanged)
    Q_PROPERTY(bool bCCDTuningSelectionPanelEnable READ bCCDTuningSelectionPanelEnable WRITE
            setBCCDTuningSelectionPanelEnable NOTIFY bCCDTuningSelectionPanelEnableChanged)
    Q_PROPERTY(bool bMirrorCCD READ bMirrorCCD WRITE setBMirrorCCD NOTIFY bMirrorCCDChanged)
    Q_PROPERTY(int iActiveCores READ iActiveCores WRITE setIActiveCores NOTIFY iActiveCoresChanged)
    Q_PROPERTY(int iActiveCCX READ iActiveCCX WRITE setIActiveCCX NOTIFY iActiveCCXChanged)
    Q_PROPERTY(QList<CCXModel*> listCCXModel READ listCCXModel NOTIFY listCCXModelChanged)
    Q_PROPERTY(int iAllCoreSpeedTuning READ iAllCoreSpeedTuning WRITE setIAllCoreSpeedTuning NOTIFY
            iAllCoreSpeedTuningChanged)
    Q_PROPERTY(
        bool bCCDTuningEnable READ bCCDTuningEnable WRITE setBCCDTuningEnable NOTIFY bCCDTuningEnableChanged)
    Q_PROPERTY(bool bMetricsLCMDisabled READ bMetricsLCMDisabled WRITE setBMetricsLCMDisabled NOTIFY
            bMetricsLCMDisabledChanged FINAL)
    Q_PROPERTY(bool bTuningLCMDisabled READ bTuningLCMDisabled WRITE setBTuningLCMDisabled NOTIFY
            bTuningLCMDisabledChanged FINAL)

public:
    // Created without a QObject parent, so no parent deletes it.
    CCDModel();
    ~CCDModel() override;

    int iCCDNumber() const { return m_iCCDNumber; }
    // Declared CONSTANT, so QML expects no change signal; the value has to be in place before a
    // page binds to it.
    bool bCCDMetricsEnable() const { return m_bCCDMetricsEnable; }
    bool bCCDMetricsVisible() const { return m_bCCDMetricsVisible; }
    bool bCCDMetricsSelectionPanelEnable() const { return m_bCCDMetricsSelectionPanelEnable; }
    bool bCCDWorkSpaceVisible() const { return m_bCCDWorkSpaceVisible; }
    bool bCCDWorkSpaceSelectionPanelEnable() const { return m_bCCDWorkSpaceSelectionPanelEnable; }
    bool bCCDTuningVisible() const { return m_bCCDTuningVisible; }
    bool bCCDTuningSelectionPanelEnable() const { return m_bCCDTuningSelectionPanelEnable; }
    bool bMirrorCCD() const { return m_bMirrorCCD; }
    int iActiveCores() const { return m_iActiveCores; }
    int iActiveCCX() const { return m_iActiveCCX; }
    // Returns a copy of the list, but the pointers in it are the same CCX objects, so a change
    // made through them reaches the tree.
    QList<CCXModel*> listCCXModel() const { return m_listCCXModel; }
    int iAllCoreSpeedTuning() const { return m_iAllCoreSpeedTuning; }
    bool bCCDTuningEnable() const { return m_bCCDTuningEnable; }
    bool bMetricsLCMDisabled() const { return m_bMetricsLCMDisabled; }
    bool bTuningLCMDisabled() const { return m_bTuningLCMDisabled; }

    // Stores without a signal, so a binding made earlier would keep the old number. The LCM rules
    // match CCDs by this number, so it must be set before they run.
    void setICCDNumber(int value) { m_iCCDNumber = value; }
    // Fixed when the tree is built: the CCD runs in the hardware state.
    void setBCCDMetricsEnable(bool value) { m_bCCDMetricsEnable = value; }
    void setBCCDMetricsVisible(bool value);
    // The Workspace's button follows the Dashboard's.
    void setBCCDMetricsSelectionPanelEnable(bool value);
    void setBCCDWorkSpaceVisible(bool value);
    // Written from two sides: by the Workspace's own view rules and by the Dashboard button's
    // setter. The last write wins.
    void setBCCDWorkSpaceSelectionPanelEnable(bool value);
    void setBCCDTuningVisible(bool value);
    void setBCCDTuningSelectionPanelEnable(bool value);
    // Switching the flag copies no speed. The cores keep theirs until iAllCoreSpeedTuning next
    // changes.
    void setBMirrorCCD(bool value);
    void setIActiveCores(int value);
    // Stores without emitting iActiveCCXChanged, unlike setIActiveCores.
    void setIActiveCCX(int value) { m_iActiveCCX = value; }
    // With bMirrorCCD the speed goes to every CCX and core of the CCD before the signal.
    void setIAllCoreSpeedTuning(int value);
    void setBCCDTuningEnable(bool value);
    // Has no effect on visibility by itself; the Dashboard's active-cores view reads the flag when
    // it next runs.
    void setBMetricsLCMDisabled(bool value);
    // The tuning view rules read this flag, so they have to run again after it changes.
    void setBTuningLCMDisabled(bool value);

    void appendCcx(CCXModel* ccx);

    // Cores counted in this CCD when the tree was built; the parked-core check compares their sum with the
    // processor's core count.
    int hardwareCoreCount() const { return m_iHardwareCoreCount; }
    void setHardwareCoreCount(int count) { m_iHardwareCoreCount = count; }

signals:
    void iCCDNumberChanged();
    void bCCDMetricsVisibleChanged();
    void bCCDMetricsSelectionPanelEnableChanged();
    void bCCDWorkSpaceSelectionPanelEnableChanged();
    void bCCDTuningSelectionPanelEnableChanged();
    void bCCDTuningVisibleChanged();
    void bCCDWorkSpaceVisibleChanged();
    void bMirrorCCDChanged();
    void iActiveCoresChanged();
    void iActiveCCXChanged();
    void listCCXModelChanged();
    void iAllCoreSpeedTuningChanged();
    void bCCDTuningEnableChanged();
    void bMetricsLCMDisabledChanged();
    void bTuningLCMDisabledChanged();

private:
    int m_iCCDNumber = 0;
    bool m_bCCDMetricsEnable = false;
    // The Dashboard and Profile flags start as shown, while the Workspace's starts hidden until a
    // cores view is applied to that page.
    bool m_bCCDMetricsVisible = true;
    bool m_bCCDMetricsSelectionPanelEnable = true;
    bool m_bCCDWorkSpaceVisible = false;
    bool m_bCCDWorkSpaceSelectionPanelEnable = true;
    bool m_bCCDTuningVisible = true;
    bool m_bCCDTuningSelectionPanelEnable = true;
    bool m_bMirrorCCD = false;
    int m_iActiveCores = 0;
    int m_iActiveCCX = 0;
    // The mirror loop and the core model's view rules walk this list, so its CCXs must outlive
    // their use here.
    QList<CCXModel*> m_listCCXModel; // not owned
    int m_iAllCoreSpeedTuning = 0; // MHz
    // Counted by the core model for the number of active CCDs. It is separate from the hardware
    // state in m_bCCDMetricsEnable.
    bool m_bCCDTuningEnable = false;
    bool m_bMetricsLCMDisabled = false;
    bool m_bTuningLCMDisabled = false;
    int m_iHardwareCoreCount = 0;
};
