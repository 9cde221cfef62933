#pragma once

#include "WaitBound.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tmtest {

// Starts a program with its arguments (no shell), its standard output going to `output` and its standard
// error to `errorOutput` when given. Returns the process ID, or -1.
inline pid_t spawnProgram(const std::vector<std::string>& argv, const std::filesystem::path& output = {},
    const std::filesystem::path& errorOutput = {})
{
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errorOutput.empty())
        posix_spawn_file_actions_addopen(
            &actions, 2, errorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit code of a started program; nullopt when it did not end normally.
inline std::optional<int> waitForExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

struct ProcessEnd {
    bool exited = false;
    int code = -1; // exit code, or the signal that ended the process
};

// Waits for the end of a process, at most `bound`; nullopt when it did not end in time (it is then killed).
inline std::optional<ProcessEnd> waitForEnd(pid_t pid, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status))
        return ProcessEnd { true, WEXITSTATUS(status) };
    return ProcessEnd { false, WTERMSIG(status) };
}

// Runs a program to its end; its exit code, nullopt when it could not be started or did not end normally.
inline std::optional<int> runProgram(
    const std::vector<std::string>& argv, const std::filesystem::path& output = {})
{
    const pid_t pid = spawnProgram(argv, output);
    return pid < 0 ? std::nullopt : waitForExit(pid);
}

// Polls until the condition holds or the bound passes; the bound only stops a broken test from hanging.
template <typename Condition> bool eventually(Condition condition, std::chrono::seconds bound = kEventBound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The end of a child of this process that nobody has reaped yet, taken without reaping it, so its owner (a
// QProcess, say) still hears of it when it next looks. Handles no events meanwhile; nullopt when the child
// did not end within the bound, or is no child of this process.
inline std::optional<ProcessEnd> childEndUnreaped(pid_t pid, std::chrono::seconds bound = kEventBound)
{
    std::optional<ProcessEnd> end;
    const bool ended = eventually(
        [&] {
            siginfo_t info {};
            if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
                return errno != EINTR;
            if (info.si_pid != pid)
                return false;
            end = ProcessEnd { info.si_code == CLD_EXITED, info.si_status };
            return true;
        },
        bound);
    return ended ? end : std::nullopt;
}

// The child is still this process's to reap: running, or ended and not yet reaped.
inline bool isUnreapedChild(pid_t pid)
{
    siginfo_t info {};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// The children of this process, started from any of its threads.
inline std::vector<pid_t> childProcesses()
{
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t pid = 0; list >> pid;)
            children.push_back(pid);
    }
    return children;
}

// The processes that run the program file `program` now, whoever started them, by the file each one's
// executable was loaded from: ended ones that wait to be reaped run nothing and are left out.
inline std::vector<pid_t> processesRunning(const std::filesystem::path& program)
{
    std::vector<pid_t> running;
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(program, error);
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path() / "exe", gone) == wanted && !gone)
            running.push_back(pid_t(std::stoi(name)));
    }
    return running;
}

} // namespace tmtest
