#pragma once

#include "ProcessHelper.h"

#include <csignal>
#include <filesystem>
#include <string>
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

// Runs `write` again and again in a child process and kills it, as a crash or a power cut would, while one
// of its temporaries beside `target` exists (or when the bound has passed). The child is stopped before each
// look, so a write cannot finish between seeing its temporary and the kill. True when the kill came while a
// temporary existed. Earlier rounds of `write` may have completed before that.
template <typename Write> bool killWhileWriting(const std::filesystem::path& target, Write write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;)
            write();
    }
    const bool caught = eventually(
        [&] {
            ::kill(child, SIGSTOP);
            int status = 0;
            ::waitpid(child, &status, WUNTRACED);
            if (!temporariesOf(target).empty())
                return true;
            ::kill(child, SIGCONT);
            return false;
        },
        std::chrono::seconds(10));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return caught;
}

} // namespace tmtest
