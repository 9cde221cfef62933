/*
 * Runs a program as a child process and gathers what it prints and how it ends. The argument and
 * environment arrays are built first, then the child is forked with a pipe on each output, both
 * pipes are read until they close, and only then is the child waited for. A pipe or fork that
 * fails throws.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tmtest {

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
    const std::map<std::string, std::string>& extraEnv)
{
    // Everything the child needs is built before fork, so the child only calls exec.
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // An inherited entry the caller also sets is dropped, so the name occurs once and the
        // caller's value is the one found.
        if (!extraEnv.contains(name))
            envText.push_back(entry);
    }
    for (const auto& [name, value] : extraEnv)
        envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    // These pointers lead into the strings of envText, which must not grow or change from here to
    // the exec.
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText { program };
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    // A failed exec shows as exit code 127. _exit skips the exit handlers and buffered output
    // copied from the parent.
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::close(err[0]);
        ::close(err[1]);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);

    ChildResult result;
    pollfd fds[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
    std::string* sinks[2] = { &result.standardOutput, &result.standardError };
    int open = 2;
    // Both pipes are read in turn, since a child blocked on a full pipe would never end if the
    // parent waited on the other one.
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up also leads to a read: data still in the pipe comes first, then 0 marks its
            // end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, std::size_t(n));
            } else {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so a closed pipe is not looked at again.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace tmtest
