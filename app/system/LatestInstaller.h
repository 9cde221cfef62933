#pragma once

#include <QLibrary>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <deque>
#include <memory>
#include <mutex>

// Finds out whether a newer installer exists, downloads it with progress and starts it, through the
// installer support library TQInstallUtil in the installation folder. Before loading that library, the
// update check fetches the newest copy from the download server, verifies its signature and signer, and
// copies it over the installed one when its version is newer. The library loaded is always a copy, in a
// folder only this user can enter, whose signature was checked: exactly the bytes verified. Network work runs
// on this thread; results reach the GUI only through the signals, queued.
// The thread is started once and then takes its jobs (the check, a download asked for) one after the other
// from a queue, so a request never waits for the thread to end and start again: the GUI thread only queues
// and never blocks on it, and each launch follows the end of the download that was asked for, not the end
// of whatever ran before it.
class LatestInstaller : public QThread {
    Q_OBJECT
public:
    struct Setup {
        QString tempFolder; // "Temp" of the simulated PC; empty: no update check
        QString installDir; // holds libTQInstallUtil.so
        QString baseUrl; // the server's installer folder, ending in "/"; empty: nothing is fetched
        QString routeTable; // the IPv4 route table to test connectivity on
        std::chrono::milliseconds transferTimeLimit = std::chrono::minutes(2); // the library's download
        std::chrono::milliseconds endBound = std::chrono::seconds(10); // the longest finish() waits
    };

    // Does not start anything: connect the receivers, then call startUpdateCheck().
    explicit LatestInstaller(Setup setup, QObject* parent = nullptr);
    ~LatestInstaller() override;

    // From the simulated PC: Temp, the installation folder, TUNEMARK_DOWNLOAD_BASE followed by the installer
    // folder's path, and the route table.
    static Setup defaults();
    // The program's instance, made on the first call and never destroyed. It is not started yet, so its
    // receivers can be connected before any result is sent.
    static LatestInstaller* getInstance();

    // Runs the update check on this thread at the highest priority.
    void startUpdateCheck();
    // Waits until no job runs or waits, at most `timeout`; false if one still does. Whatever a job sent is
    // queued for the receivers when this returns true. For callers that must know the thread is quiet, such as
    // tests; the program never waits on it.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // The program ends: queued jobs are dropped, a library download under way stops, the check runs no
    // further step, and the thread has ended when this returns, so nothing of it overlaps the end of the
    // program. A call into the installer support library cannot be cut short: it is waited for as long as
    // the setup's endBound allows (its own transfers end at their time limits); beyond that the thread is
    // left in it, which the log says. The private folder of the check is gone in either case. The program's
    // instance does this when the application object goes.
    void finish();

    int updateAvailable() const { return m_iUpdateAvailable; }
    QString latestVersion() const { return m_strLatestVersion; }
    bool downloadSucceeded() const { return m_bDownloadSucceeded; }

signals:
    void updateDownloadProgress(const float& c_fValue);
    void exitUiApp();
    void showUnverifiedBinaryPopup();
    void updateLatestInstallerInformation(const int& c_iUpdateAvailable, const QString& c_strLatestVersion);
    // A download asked for by downloadInstaller has ended (or, while no library was loaded, the check run in
    // its place); the launch follows it on the GUI thread.
    void requestedDownloadEnded();

public slots:
    // Downloads the installer (or, while no library is loaded, runs the update check again) and launches it
    // when that download ends. Requests while one is pending lead to one launch; a request while the check
    // still runs is queued behind it. Never blocks.
    void downloadInstaller();

protected:
    void run() override;

private:
    enum class Job { Check, Download };
    void queueJob(Job job);
    void checkForLatestInstaller();
    // The check's private folder in Temp, made and removed under m_folderMutex: none is made once the
    // program ends, and finish() waits for the one there to go.
    std::filesystem::path makeFolder();
    void removeFolder();
    QString localLibraryPath() const;
    QString refreshInstallUtil(const std::filesystem::path& folder);
    QString verifiedLocalCopy(const std::filesystem::path& folder);
    std::unique_ptr<QLibrary> loadInstallUtil(const QString& verifiedCopy);
    void askInstallUtil();
    void download();
    void launchLatestInstaller();
    bool isOnline() const;

    Setup m_setup;
    std::unique_ptr<QLibrary> m_hInstallUtil; // loaded by the check; asked by name at every use
    int m_iUpdateAvailable = -1;
    QString m_strLatestVersion;
    bool m_bDownloadSucceeded = false;
    bool m_bLaunchPending = false; // GUI thread only: a download was asked for and its launch has not run
    std::mutex m_jobMutex;
    std::condition_variable m_jobChanged; // a job was queued, one ended, or the thread is to stop
    std::deque<Job> m_jobs;
    bool m_bWorking = false; // a job taken from the queue runs
    bool m_bStopping = false; // the thread takes no further job
    std::atomic<bool> m_bEnding { false };
    std::mutex m_folderMutex;
    std::condition_variable m_folderGone;
    std::filesystem::path m_folder;
};
