#include "platform/NamedObject.h"

#include "platform/SimulatedPc.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

bool createNamedObject(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        throw std::invalid_argument("invalid object name \"" + name + "\"");
    // Every holder keeps a shared lock on the object's file; an exclusive lock that succeeds finds no holder,
    // so the object did not exist. Turning that exclusive lock into the shared one drops it for a moment, in
    // which another process's probe would succeed too: the guard makes probe and hand-over one step.
    const fs::path folder = ensureSystemRoot() / "objects";
    fs::create_directories(folder);
    FileLock guard(folder / ".guard");
    const fs::path file = folder / name;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open the named object " + file.string());
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) { }
    const bool created = result == 0;
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EINTR) { }
    // The descriptor stays open until the process ends: it is what holds the name.
    return !created;
}

} // namespace plat
