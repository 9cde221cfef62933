#pragma once

#include <filesystem>
#include <string>

namespace plat {

// Status codes of the service manager, as the Windows program knows them.
namespace svccode {
constexpr long kSuccess = 0;
constexpr long kPathNotFound = 3; // start: the service's binary is gone
constexpr long kAccessDenied = 5;
constexpr long kInvalidName = 123;
constexpr long kAlreadyRunning = 1056;
constexpr long kDoesNotExist = 1060;
constexpr long kNotActive = 1062;
constexpr long kMarkedForDelete = 1072;
constexpr long kExists = 1073;
constexpr long kStoreFailed = 1021; // the state file cannot be read or written; lastError() names it
} // namespace svccode

// Service states with the numbers the Windows program compares against.
enum class ServiceState { Stopped = 1, Running = 4 };

struct ServiceInfo {
    std::string name; // as installed
    std::string displayName;
    std::string binaryPath;
    ServiceState state = ServiceState::Stopped;
    int startType = kAutoStart;
    // Deleted while still in use: the name stays taken until the service has stopped.
    bool markedForDelete = false;

    static constexpr int kAutoStart = 2;
    static constexpr int kDemandStart = 3;
};

// The simulated PC's service manager: state only, one file per service in <root>/services (names compared
// ignoring case), written through a temporary file and a rename. Nothing is started on the real machine.
//
// The profile can make an operation fail for every service: "faults.services.<operation>": code, with
// <operation> one of install, start, stop, delete, query.
class ServiceManager {
public:
    ServiceManager(); // in the system root
    explicit ServiceManager(std::filesystem::path folder);

    const std::string& lastError() const { return m_lastError; }

    // kExists when installed, kMarkedForDelete while a deleted service still runs.
    long install(const std::string& name, const std::string& displayName, const std::string& binaryPath,
        int startType = ServiceInfo::kAutoStart);
    // kAlreadyRunning when running, kPathNotFound when the binary no longer exists.
    long start(const std::string& name);
    // kNotActive when stopped. Stopping a service marked for deletion completes the deletion.
    long stop(const std::string& name);
    long remove(const std::string& name); // a running service is stopped first
    // Leave a service half-deleted, as a deletion that raced with an open handle does.
    long markForDelete(const std::string& name);
    long query(const std::string& name, ServiceInfo& out); // kDoesNotExist when not installed

private:
    long injectedFault(const char* operation);
    std::filesystem::path stateFile(const std::string& name) const;
    long load(const std::string& name, ServiceInfo& out);
    long save(const ServiceInfo& info);
    long dropStateFile(const std::string& name);
    long changeState(const std::string& name, const char* operation, ServiceState to, long alreadyCode,
        const char* alreadyText);

    std::filesystem::path m_folder;
    bool m_inSystemRoot = false;
    std::string m_lastError;
};

} // namespace plat
