/*
 * Keeps each service as one JSON state file in a folder and answers operations with a numeric
 * code, leaving the explanation in m_lastError. Install, start, stop, remove and query first ask
 * the machine profile for an injected fault, then load the state file, and only then check or
 * change anything. Deletion takes two forms: remove drops the file at once, while markForDelete
 * sets a flag and the next stop drops the file. m_lastError is not cleared on success, so it means
 * something only after a nonzero code.
 */
#include "platform/ServiceManager.h"

#include "platform/MachineProfile.h"
#include "platform/SimulatedPc.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace plat {

namespace {
std::string lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool validName(const std::string& name)
{
    // The name becomes a single file name inside m_folder, so separators and the two dot names,
    // which would lead to another folder, are refused.
    return !name.empty() && name.size() <= 256 && name.find_first_of("/\\") == std::string::npos
        && name != "." && name != "..";
}
} // namespace

// This folder lies in the system root, so the flag makes injectedFault() create that root before
// an operation touches the folder.
ServiceManager::ServiceManager()
    : m_folder(systemRoot() / "services")
    , m_inSystemRoot(true)
{
}

ServiceManager::ServiceManager(fs::path folder)
    : m_folder(std::move(folder))
{
}

fs::path ServiceManager::stateFile(const std::string& name) const
{
    // Lower case makes names case-insensitive: "Audio" and "AUDIO" share audio.json, while the
    // spelling given at installation stays in the file's "name" field.
    return m_folder / (lower(name) + ".json");
}

long ServiceManager::injectedFault(const char* operation)
{
    // Zero lets the operation go on; any other value is returned by the caller as its own result.
    // Creating the root or reading the profile may throw, and that ends the operation as
    // kStoreFailed instead of reaching the caller as an exception.
    try {
        if (m_inSystemRoot)
            ensureSystemRoot();
        const auto code
            = currentProfile()->integer(std::string("/faults/services/") + operation, 0, 0, 0xFFFFFFFFll);
        if (code != 0)
            m_lastError = std::string("the machine profile makes ") + operation + " fail";
        return long(code);
    } catch (const std::exception& e) {
        m_lastError = e.what();
        return svccode::kStoreFailed;
    }
}

long ServiceManager::load(const std::string& name, ServiceInfo& out)
{
    if (!validName(name)) {
        m_lastError = "\"" + name + "\" is not a service name";
        return svccode::kInvalidName;
    }
    const fs::path file = stateFile(name);
    const auto bytes = readWholeFile(file);
    if (!bytes) {
        m_lastError = "the service \"" + name + "\" is not installed";
        return svccode::kDoesNotExist;
    }
    try {
        const json state = json::parse(*bytes);
        // The fields read with at() are required, and a missing one throws and makes the file
        // count as corrupt. On such a failure `out` may already be partly filled, so callers must
        // not use it.
        out.name = state.at("name").get<std::string>();
        out.displayName = state.at("displayName").get<std::string>();
        out.binaryPath = state.at("binaryPath").get<std::string>();
        const std::string running = state.at("state").get<std::string>();
        if (running != "running" && running != "stopped")
            throw std::runtime_error("unknown state \"" + running + "\"");
        out.state = running == "running" ? ServiceState::Running : ServiceState::Stopped;
        // These two are optional: a state file without them loads as an automatically started
        // service that is not marked for deletion.
        out.startType = state.value("startType", ServiceInfo::kAutoStart);
        out.markedForDelete = state.value("markedForDelete", false);
    } catch (const std::exception& e) {
        m_lastError = "service state file " + file.string() + " is corrupt: " + e.what();
        return svccode::kStoreFailed;
    }
    return svccode::kSuccess;
}

long ServiceManager::save(const ServiceInfo& info)
{
    const json state { { "name", info.name }, { "displayName", info.displayName },
        { "binaryPath", info.binaryPath },
        { "state", info.state == ServiceState::Running ? "running" : "stopped" },
        { "startType", info.startType }, { "markedForDelete", info.markedForDelete } };
    try {
        // The file is chosen by info.name, not by the name the caller looked up. The name stored
        // in a state file must therefore match its file name apart from case, or a change would
        // land in another file.
        writeFileAtomically(stateFile(info.name), state.dump(2) + "\n");
    } catch (const std::exception& e) {
        m_lastError = e.what();
        return svccode::kStoreFailed;
    }
    return svccode::kSuccess;
}

long ServiceManager::install(
    const std::string& name, const std::string& displayName, const std::string& binaryPath, int startType)
{
    if (long fault = injectedFault("install"))
        return fault;
    ServiceInfo info;
    const long code = load(name, info);
    if (code == svccode::kSuccess) {
        m_lastError = "the service \"" + name + "\" is already installed";
        // A marked service still occupies its name until a stop drops its file, so it gets a code
        // of its own.
        if (info.markedForDelete) {
            m_lastError += " and marked for deletion";
            return svccode::kMarkedForDelete;
        }
        return svccode::kExists;
    }
    // Here kDoesNotExist is the wanted answer. An invalid name or a corrupt state file ends the
    // installation, so a corrupt file is not overwritten.
    if (code != svccode::kDoesNotExist)
        return code;
    ServiceInfo created { name, displayName, binaryPath, ServiceState::Stopped };
    created.startType = startType;
    return save(created);
}

long ServiceManager::markForDelete(const std::string& name)
{
    ServiceInfo info;
    // Tests like this one rely on svccode::kSuccess being zero.
    if (long code = load(name, info))
        return code;
    info.markedForDelete = true;
    return save(info);
}

long ServiceManager::start(const std::string& name)
{
    return changeState(name, "start", ServiceState::Running, svccode::kAlreadyRunning, "is already running");
}

long ServiceManager::stop(const std::string& name)
{
    return changeState(name, "stop", ServiceState::Stopped, svccode::kNotActive, "is not running");
}

long ServiceManager::changeState(const std::string& name, const char* operation, ServiceState to,
    long alreadyCode, const char* alreadyText)
{
    if (long fault = injectedFault(operation))
        return fault;
    ServiceInfo info;
    if (long code = load(name, info))
        return code;
    if (to == ServiceState::Stopped && info.markedForDelete) {
        // Letting go of a half-deleted service completes its deletion, whether it was running or not.
        if (long code = dropStateFile(name))
            return code;
        // `info` was loaded before the file was dropped and still tells the former state. Stopping
        // a marked service that was already stopped therefore deletes it and still returns
        // kNotActive.
        if (info.state == to) {
            m_lastError = "the service \"" + name + "\" " + alreadyText;
            return alreadyCode;
        }
        return svccode::kSuccess;
    }
    if (info.state == to) {
        m_lastError = "the service \"" + name + "\" " + alreadyText;
        return alreadyCode;
    }
    // Only a start needs the binary, and a service installed without a path starts without this
    // check.
    if (to == ServiceState::Running && !info.binaryPath.empty() && !fs::exists(fs::path(info.binaryPath))) {
        m_lastError = "the binary of \"" + name + "\" does not exist: " + info.binaryPath;
        return svccode::kPathNotFound;
    }
    info.state = to;
    return save(info);
}

long ServiceManager::remove(const std::string& name)
{
    if (long fault = injectedFault("delete"))
        return fault;
    ServiceInfo info;
    // The loaded state is not used; loading serves to report an invalid name, an absent service or
    // a corrupt file before anything is deleted. A running service is removed as well.
    if (long code = load(name, info))
        return code;
    return dropStateFile(name);
}

long ServiceManager::dropStateFile(const std::string& name)
{
    std::error_code ec;
    // fs::remove() also returns false when the file was already gone, so that counts as a failure
    // too.
    if (!fs::remove(stateFile(name), ec)) {
        m_lastError = "cannot delete " + stateFile(name).string();
        return svccode::kStoreFailed;
    }
    return svccode::kSuccess;
}

long ServiceManager::query(const std::string& name, ServiceInfo& out)
{
    if (long fault = injectedFault("query"))
        return fault;
    return load(name, out);
}

} // namespace plat
