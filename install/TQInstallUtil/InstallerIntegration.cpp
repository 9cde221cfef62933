#include "InstallerIntegration.h"

#include "platform/SimulatedPc.h"

#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tqi {

bool createNamedObject(const std::string& name)
{
    // A named object lives as long as some process holds it open. Here every holder keeps a shared lock
    // on the object's file in the simulated PC; whoever gets an exclusive lock first holds no rival, so
    // the object did not exist yet.
    const fs::path folder = plat::ensureSystemRoot() / "objects";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / name;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    const bool created = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::flock(fd, LOCK_SH); // keeps the name taken; the descriptor is left open until the process ends
    return !created;
}

unsigned int setInstallerProperty(InstallHandle handle, const std::string& name, const std::string& value)
{
    constexpr unsigned int kInvalidHandle = 6;
    constexpr unsigned int kFunctionFailed = 1627;
    if (handle == 0)
        return kInvalidHandle;
    try {
        const fs::path folder = plat::ensureSystemRoot() / "installer";
        fs::create_directories(folder);
        std::ofstream out(folder / "properties.log", std::ios::app);
        out << handle << '\t' << name << '\t' << value << '\n';
        out.flush();
        return out ? 0 : kFunctionFailed;
    } catch (const std::exception&) {
        return kFunctionFailed;
    }
}

int shellOpen(const fs::path& program)
{
    constexpr int kFileNotFound = 2;
    constexpr int kAccessDenied = 5;
    constexpr int kStarted = 42;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(program, ec)))
        return kFileNotFound;
    try {
        plat::recordToolCall("shell", { "shell", "open", program.string() });
        return kStarted;
    } catch (const std::exception&) {
        return kAccessDenied;
    }
}

} // namespace tqi
