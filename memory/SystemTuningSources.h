#pragma once

#include <QObject>

class LiveStatusModelHandler;
class MemoryModelHandler;
class OcModelHandler;

// What the system page needs of the three areas it drives or shows. The system page owns no hardware
// setting: it picks the processor's operating (OC) mode and the memory-profile (XPRF) mode through the
// areas that own them and follows their changes, and it shows the live gauges. Each need is a small
// interface, so the page's rules can be exercised against stand-ins as well as against the real handlers
// (the *Of adapters below).

// The processor's operating mode. Mode IDs: 3004 Default, 3007 QBX Advanced, 3008 Manual, and the others
// of the processor page.
class SystemOcModes : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the operating mode can be chosen on this machine at all.
    virtual bool isFeatureSupported() const = 0;
    // The mode chosen on the tuning side (not necessarily in force yet).
    virtual int getTuningOcMode() const = 0;
    // Chooses that mode on the tuning side; the change comes back as notifyTuningOCModeChanged.
    virtual void setTuningOcMode(const int& c_iModeId) = 0;
    // Announces the mode in force through notifyCurrentOCModeChanged.
    virtual void emitCurrentOCMode() = 0;
    // The processor page's operating-mode model, shown in the CPU tiles; null before it exists.
    virtual QObject* model() const = 0;

signals:
    // The mode in force.
    void notifyCurrentOCModeChanged(const int& c_iOcMode);
    // The user picked a mode on the processor page.
    void notifySystemTuningOCModeSelectedChanged(const int& c_iOcModeSelected);
    // The mode chosen on the tuning side changed, whoever chose it.
    void notifyTuningOCModeChanged(const int& c_iOcMode);
};

// The memory-profile mode. Mode IDs: 8007 off, 8008 persistent, 8009 on the fly.
class SystemMemoryProfiles : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the memory offers profiles that can be loaded.
    virtual bool isXPRFSupported() const = 0;
    // Whether a profile can be activated on the fly (8009), not only after a restart.
    virtual bool isXPRFOTFSupported() const = 0;
    // The mode in force, as the hardware reports it.
    virtual int getCurrentXPRFMode() const = 0;
    // The mode chosen on the tuning side.
    virtual int getTuningXPRFMode() const = 0;
    // Chooses that mode on the tuning side (the memory page may ask the user first); the change comes back
    // as notifyXPRFModeChange.
    virtual void setTuningXPRFMode(const int& c_iModeId) = 0;
    // The memory page's model, shown in the RAM tiles; null before it exists.
    virtual QObject* model() const = 0;

signals:
    void notifyXPRFModeChange(const int& c_iXPRFMode);
};

// The live gauges the System dashboard shares with the processor page.
class SystemLiveStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Announces whether the System dashboard shows any gauge, through notifyLiveStatusSystemCompVisiblity.
    virtual void emitSystemCompVisibility() = 0;
    // Shows or hides every gauge of the System dashboard.
    virtual void toggleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue) = 0;
    // The live-status model; null before it exists.
    virtual QObject* model() const = 0;

signals:
    void notifyLiveStatusSystemCompVisiblity(const bool& c_bValue);
};

// ---- the program's areas behind those interfaces. Each adapter forwards to a handler it does not own.

class LiveStatusOf : public SystemLiveStatus {
    Q_OBJECT
public:
    explicit LiveStatusOf(LiveStatusModelHandler* handler, QObject* parent = nullptr);

    void emitSystemCompVisibility() override;
    void toggleAllLiveStatusSystemComponentVisiblity(const bool& c_bValue) override;
    QObject* model() const override;

private:
    LiveStatusModelHandler* m_handler;
};

class OcModesOf : public SystemOcModes {
    Q_OBJECT
public:
    explicit OcModesOf(OcModelHandler* handler, QObject* parent = nullptr);

    bool isFeatureSupported() const override;
    int getTuningOcMode() const override;
    void setTuningOcMode(const int& c_iModeId) override;
    void emitCurrentOCMode() override;
    QObject* model() const override;

private:
    OcModelHandler* m_handler;
};

class MemoryProfilesOf : public SystemMemoryProfiles {
    Q_OBJECT
public:
    explicit MemoryProfilesOf(MemoryModelHandler* handler, QObject* parent = nullptr);

    bool isXPRFSupported() const override;
    bool isXPRFOTFSupported() const override;
    int getCurrentXPRFMode() const override;
    int getTuningXPRFMode() const override;
    void setTuningXPRFMode(const int& c_iModeId) override;
    QObject* model() const override;

private:
    MemoryModelHandler* m_handler;
};
