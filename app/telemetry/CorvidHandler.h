#pragma once

#include "ModelBaseHandler.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class CorvidApiInterface;
class CorvidProcessRunner;

namespace plat {
class Registry;
}

// The usage-telemetry handler: the opt-in gate, the usage session and its upload copy, the telemetry
// programme (installer, uploader, registry values) and the usage records the rest of the program reports.
// Every slot is called directly on the GUI thread. Records go through CorvidApiInterface into
// "Tunemark.json" in the installation folder.
class CorvidHandler : public QObject {
    Q_OBJECT
public:
    // What the handler works with.
    struct Collaborators {
        CorvidApiInterface* recorder = nullptr;
        QString appDir; // the installation folder, no trailing separator
        std::function<QDateTime()> now; // the local clock
        std::shared_ptr<plat::Registry> registry;
        std::shared_ptr<CorvidProcessRunner> processes;
        // Environment lookups ("SystemDrive", "SystemRoot"); empty when unset.
        std::function<QString(const QString&)> environment;
        std::function<QString()> installedVersion; // "0.0.0.0" when unknown
        std::function<QString()> processorName;
        std::function<int()> geoNation; // the user's nation ID, -1 when unknown
        std::function<QString()> windowsVersion; // "Windows <product>, Kernel <kernel>"

        // Everything from the simulated PC, but no recorder.
        static Collaborators simulatedPc();
    };

    explicit CorvidHandler(Collaborators collaborators);
    ~CorvidHandler() override;

    // The program's handler, created on first use and moved to a thread of its own (which never runs any
    // of its work: callers call the slots directly).
    static CorvidHandler* getInstance();

    void startSession();
    void closeSession();

    // The region lists of the programme.
    static const QList<int>& primaryRegions();
    static const QList<int>& secondaryRegions();

public slots:
    void flushFile();
    void createFile();
    void addJSONInfoToFile(QString c_strSection, QString c_strKey, QString c_strValType, QString c_strValue);
    void pageNavigationDuration(int c_iPageID);
    void hardwareNavigationDuration(QString c_strHardware);
    void profileNavigationDuration(QString c_strProfileName);
    void settingsNavigationDuration(QString c_strSettingMenu);
    void updateCompFlag(int c_iConfigID, int c_iCompState);
    void logSystemInfo();
    QString getDisplayDetails();
    void logUserAction(QString c_strAction);
    void logTuningData(QString strProfileName, QList<ModelBaseHandler*> vecAllModelHandlers);
    void logLiveStatusVisibility(QString c_strCompPage, int c_iConfigID, bool c_bValue);
    void logCurrentSystemState(QString c_strCompName, QVariant c_qCompValue);
    void updateCorvidSettingsPageFile(QString c_strCompSection, QString c_strCompName, QVariant c_qCompValue);
    void writeCorvidFile();
    void removeCorvidFile();
    void removeCorvidKeysFromTQRegistry();
    int invokeCorvidMsi(bool c_bInstall);
    QString getCorvidProductCodeFromReg();
    QString getQupexMasterPath();
    bool isCorvidMsiRunning();
    bool waitForCorvidMsiFinished(int c_iTimeoutMs = 30000);
    int getCorvidEnabledFlag();
    bool getCorvidClientDelayStatus();
    void createCorvidAppStartTimeKey();
    bool isCorvidRegionSupported();
    bool getQupexRegStatus();
    bool getCorvidRegFlagStatus();
    void setCorvidRegFlag(bool bCorvidFlagStatus);
    bool startQupexMaster();
    bool stopQupexMaster();
    bool isServiceStartedByKestro();

private:
    enum Bit { Shown = 1, Tunable = 2, TunableToo = 4, Touched = 8 };

    void record(const QString& section, const QString& key, const QString& kind, const QString& value);
    void recordDuration(const QString& name, qint64 seconds);
    static qint64 secondsBetween(const QDateTime& start, const QDateTime& end);
    // Closes a period when its start map holds the open name; the open name stays.
    void closePeriod(QMap<QString, QDateTime>& starts, const QString& open, const QDateTime& now);
    // Moves a period to a new name, closing the open one first.
    void switchPeriod(QMap<QString, QDateTime>& starts, QString& open, const QString& name);
    // Closes the open page's period: records it for the pages 1 to 3 and removes its start.
    void closePagePeriod(const QDateTime& now);
    QString telemetryFilePath() const;
    QString environment(const QString& name) const;
    // The system folder with the installer, process list and kill tools.
    QString systemFolder() const;
    // Registry: a value read as a QVariant (text, number or list); invalid when absent.
    QVariant registryValue(const std::string& key, const std::string& name) const;
    bool hasStartTime() const;
    // The stored start of the upload period; invalid when absent or unreadable.
    QDateTime storedStartTime() const;
    void writeStartTime(const QDateTime& time);
    void copyToUploadFolder();

    Collaborators m_c;
    const QString m_strAppStartTimeKey = QStringLiteral("AppStartTime");
    QString m_strOpenHardware;
    int m_iOpenPage = -1;
    QString m_strOpenSettingsMenu;
    QString m_strOpenProfile;
    QMap<int, QDateTime> m_pageStarts;
    QMap<QString, QDateTime> m_hardwareStarts;
    QMap<QString, QDateTime> m_profileStarts;
    QMap<QString, QDateTime> m_settingsMenuStarts;
    // Component ID -> its bit, one map per bit (1, 2, 4, 8).
    QMap<int, int> m_compStates[4];
    QProcess m_installer;
};
