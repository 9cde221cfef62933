#pragma once

#include "CCXCoresModel.h"

#include <QList>
#include <QObject>

// One CCX of a CCD: its cores, how many of them the tuning keeps on, and the one speed that can be
// mirrored to all of them.
class CCXModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iCCDNumber READ iCCDNumber WRITE setICCDNumber NOTIFY iCCDNumberChanged)
    Q_PROPERTY(int iCCXNumber READ iCCXNumber WRITE setICCXNumber NOTIFY iCCXNumberChanged)
    Q_PROPERTY(bool bCCXVisible READ bCCXVisible WRITE setBCCXVisible NOTIFY bCCXVisibleChanged)
    Q_PROPERTY(int iActiveCores READ iActiveCores WRITE setIActiveCores NOTIFY iActiveCoresChanged)
    Q_PROPERTY(bool bMirrorCCX READ bMirrorCCX WRITE setBMirrorCCX NOTIFY bMirrorCCXChanged)
    Q_PROPERTY(QList<CCXCoresModel*> listCCXCoreModel READ listCCXCoreModel NOTIFY listCCXCoreModelChanged)
    Q_PROPERTY(int iSpeed READ iSpeed NOTIFY iSpeedChanged)
    Q_PROPERTY(int iAllCoreSpeedTuning READ iAllCoreSpeedTuning WRITE setIAllCoreSpeedTuning NOTIFY
            iAllCoreSpeedTuningChanged)

public:
    CCXModel();
    ~CCXModel() override;

    int iCCDNumber() const { return m_iCCDNumber; }
    int iCCXNumber() const { return m_iCCXNumber; }
    bool bCCXVisible() const { return m_bCCXVisible; }
    int iActiveCores() const { return m_iActiveCores; }
    bool bMirrorCCX() const { return m_bMirrorCCX; }
    QList<CCXCoresModel*> listCCXCoreModel() const { return m_listCCXCoreModel; }
    int iSpeed() const { return m_iSpeed; }
    int iAllCoreSpeedTuning() const { return m_iAllCoreSpeedTuning; }

    void setICCDNumber(int value) { m_iCCDNumber = value; }
    void setICCXNumber(int value) { m_iCCXNumber = value; }
    void setBCCXVisible(bool value) { m_bCCXVisible = value; }
    void setIActiveCores(int value);
    void setBMirrorCCX(bool value);
    void setISpeed(int value);
    // With bMirrorCCX the speed goes to every core of the CCX before the signal.
    void setIAllCoreSpeedTuning(int value);

    void appendCore(CCXCoresModel* core);

signals:
    void iCCDNumberChanged();
    void iCCXNumberChanged();
    void bCCXVisibleChanged();
    void iActiveCoresChanged();
    void bMirrorCCXChanged();
    void listCCXCoreModelChanged();
    void iSpeedChanged();
    void iAllCoreSpeedTuningChanged();

private:
    int m_iCCDNumber = 0;
    int m_iCCXNumber = 0;
    bool m_bCCXVisible = false;
    int m_iActiveCores = 0;
    bool m_bMirrorCCX = false;
    QList<CCXCoresModel*> m_listCCXCoreModel; // not owned: the core objects live as long as the program
    int m_iSpeed = 0; // MHz
    int m_iAllCoreSpeedTuning = 0; // MHz
};
