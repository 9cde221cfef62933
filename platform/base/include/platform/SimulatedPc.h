#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The installation folder: TUNEMARK_INSTALL_DIR when set, otherwise the running program's own folder (for a
// program in the installation folder's tools/, or in the default system root's Windows/System32, the
// installation folder above it).
std::filesystem::path installationDir();

// The simulated PC's disk and settings: TUNEMARK_SYSTEM_ROOT when set, otherwise "simulated-pc" inside the
// installation folder (for a tool running from a system root's Windows/System32, that root).
std::filesystem::path systemRoot();

// The system root, created from the machine profile when it is missing (its folders, Users/<user>/Downloads,
// Temp, ProgramData, and the stand-in tools that live under Windows/System32). Safe to call from several
// processes at once. Every layer calls it before touching the root. Throws ProfileError (broken profile) or
// std::filesystem::filesystem_error.
std::filesystem::path ensureSystemRoot();

// A tool program in the installation folder's tools/ (e.g. "powershell", "bcdedit", "reg"). When the
// installation folder has no copy, the one the build laid out is used, so tests need not copy every tool.
std::filesystem::path standInToolPath(const std::string& name);

// The simulated PC's environment: "SystemDrive" is the system root, "UserProfile" is Users/<user> in it,
// "Temp"/"Tmp" is Temp in it (names compared ignoring case). A real environment variable of the same name
// (as given or in upper case) overrides them. Other names: the real variable, or nullopt.
std::optional<std::string> environmentValue(const std::string& name);

// Restarts: a request is appended to <root>/restart-requests.log ("<ISO time> <reason>") and counted in
// <root>/boot/restart-count. Nothing happens to the real machine.
void requestRestart(const std::string& reason);
int restartCount();

// Sleeps: each sleep of the simulated PC is counted in <root>/boot/sleep-count. The hardware it holds loses
// what it was given on the fly, as at a restart, while the firmware keeps its values; the simulated hardware
// notices the count and drops those values itself, in a running program or at the next start.
void recordSleep();
int sleepCount();
// The file of the count, which a reader may watch for a change instead of reading it each time.
std::filesystem::path sleepCountFile();
// A count kept as decimal text in a file (the restarts', the sleeps'); a missing or broken file counts 0.
int countInFile(const std::filesystem::path& file);

// Stand-in tools: one line per call, the arguments (argv[0] as the tool's name) joined by tabs, in
// <root>/tools/<tool>.log.
void recordToolCall(const std::string& tool, const std::vector<std::string>& argv);
// The recorded calls of a tool, oldest first; empty when none.
std::vector<std::vector<std::string>> toolCalls(const std::string& tool);

// Writes a file so that readers see the old or the new content, never a part: a temporary file beside it,
// flushed, then renamed over it (plat::replaceFile, which also removes temporaries of killed writers).
// Creates the folder. Throws std::runtime_error naming the file on failure.
void writeFileAtomically(const std::filesystem::path& file, const std::string& bytes);
// Far above what any file of the simulated PC holds: a file beyond it is not read.
inline constexpr std::uint64_t kSystemFileMaxBytes = 64u << 20;
// Reads a whole regular file without waiting on it (plat::readRegularFile, links followed); nullopt when it
// is missing, no regular file, larger than maxBytes or cannot be read.
std::optional<std::string> readWholeFile(
    const std::filesystem::path& file, std::uint64_t maxBytes = kSystemFileMaxBytes);

// Holds an exclusive advisory lock on a lock file for its lifetime, so read-modify-write cycles of several
// processes on the same store do not interleave.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& lockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace plat
