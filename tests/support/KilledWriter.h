#pragma once

#include "ProcessHelper.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tmtest {

// The ID of a process that has ended: a temporary file named after it is a killed writer's.
inline pid_t endedProcessId()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// The hidden files beside `target` whose names start with "." and its name: its writers' temporaries.
inline std::vector<std::string> temporariesOf(const std::filesystem::path& target)
{
    const std::string prefix = "." + target.filename().string();
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    return names;
}

// Runs `write` in a child process whose files may not grow past `limitBytes`: the kernel ends it with SIGXFSZ
// in the middle of the first write that would, as a crash or a power cut would end it. So the kill always
// comes while that write is under way, however busy the machine, rather than whenever a look happens to
// find it. True when the child ended so; false also when the write finished without reaching the limit (a
// write smaller than it shows nothing).
template <typename Write> bool killedMidWrite(Write write, rlim_t limitBytes = 4096)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit size { limitBytes, limitBytes };
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, SIG_DFL);
        write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// As killedMidWrite, and true only when the child left one of its temporaries beside `target`.
template <typename Write>
bool killWhileWriting(const std::filesystem::path& target, Write write, rlim_t limitBytes = 4096)
{
    return killedMidWrite(write, limitBytes) && !temporariesOf(target).empty();
}

} // namespace tmtest
