#pragma once

#include <QLibrary>
#include <QString>

#include <functional>

// The main program's one door to the telemetry recorder library. It loads the library once, looks its
// exports up by name right after and passes the caller key; results are not looked at. Without the
// library every call returns at once and telemetry is simply off; without one export, each call of it
// logs that it is missing and does nothing.
class CorvidApiInterface {
public:
    // The one instance of the process, loading the recorder from the product key's "InstallationPath"
    // followed by "bin/libCorvidSDK.so", and writing into the installation folder.
    static CorvidApiInterface* instance();

    // A binding to the library at libraryPath that starts its file in folder. Loads at once; a failed
    // load is logged and never retried.
    CorvidApiInterface(const QString& libraryPath, const QString& folder);
    virtual ~CorvidApiInterface();
    CorvidApiInterface(const CorvidApiInterface&) = delete;
    CorvidApiInterface& operator=(const CorvidApiInterface&) = delete;

    // The library path the process-wide instance loads: "InstallationPath" (empty when absent) with
    // "bin/libCorvidSDK.so" appended directly, as the stored path ends with its separator; empty (telemetry
    // off) unless that names a file inside the installation folder (SystemUtils::libraryInInstallation).
    static QString libraryPathFromRegistry();

    bool isLoaded() const { return m_loaded; }
    const QString& folder() const { return m_folder; }

    // Virtual so tests can watch the records without a library.
    virtual void createFiles();
    virtual void addJSONInfo(const QString& c_strSection, const QString& c_strKey,
        const QString& c_strValType, const QString& c_strValue);
    virtual void flushFiles();

protected:
    // For test doubles: no library at all.
    CorvidApiInterface();

private:
    QLibrary m_library;
    bool m_loaded = false;
    QString m_folder;
    // The exports, resolved once after the load; null when the library lacks one.
    QFunctionPointer m_createFiles = nullptr;
    QFunctionPointer m_addJSONInfo = nullptr;
    QFunctionPointer m_flushFiles = nullptr;
};
