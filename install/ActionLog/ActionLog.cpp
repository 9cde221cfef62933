#include "ActionLog.h"

#include "platform/SimulatedPc.h"

#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace tqi {

namespace {

std::string& configuredFileName()
{
    static std::string name(ActionLog::kInstallUtilFile);
    return name;
}

fs::path defaultLogFolder()
{
    try {
        if (auto profile = plat::environmentValue("UserProfile"); profile && !profile->empty())
            return *profile;
        // With no profile folder the log goes to the root of the system drive, which on the simulated PC
        // is the system root, never the real machine's root folder.
        return plat::ensureSystemRoot();
    } catch (const std::exception&) {
        return plat::systemRoot();
    }
}

ActionLog*& processLog()
{
    // A plain pointer, never a static object: exports may log from static destructors of their callers,
    // after static objects are gone. reset() frees it (a library does so when it is unloaded).
    static ActionLog* log = nullptr;
    return log;
}

} // namespace

ActionLog::ActionLog(fs::path file)
    : m_path(std::move(file))
{
    std::error_code ec;
    fs::create_directories(m_path.parent_path(), ec); // an existing folder is the normal case
    append(kHeader);
}

ActionLog& ActionLog::instance()
{
    ActionLog*& log = processLog();
    if (!log)
        log = new ActionLog(defaultLogFolder() / configuredFileName());
    return *log;
}

void ActionLog::reset()
{
    delete processLog();
    processLog() = nullptr;
}

void ActionLog::setFileName(std::string_view fileName)
{
    configuredFileName() = std::string(fileName);
}

std::string ActionLog::formatEntry(const std::tm& t, const std::string& action, const std::string& content)
{
    return "[" + std::to_string(t.tm_mday) + "/" + std::to_string(t.tm_mon + 1) + "/"
        + std::to_string(t.tm_year + 1900) + " " + std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min)
        + ":" + std::to_string(t.tm_sec) + "]; " + action + "; " + content + "\n";
}

void ActionLog::write(std::string action, std::string content)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    append(formatEntry(local, action, content));
}

void ActionLog::append(std::string_view text)
{
    std::ofstream out(m_path, std::ios::app);
    out << text;
}

void logDebug(const std::string& content)
{
    ActionLog::instance().write("Debug", content);
}

} // namespace tqi
