#include "platform/SimulatedPc.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace plat {

namespace {
fs::path envPath(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? fs::path(value) : fs::path();
}
} // namespace

fs::path installationDir()
{
    if (auto dir = envPath("TUNEMARK_INSTALL_DIR"); !dir.empty())
        return dir;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

fs::path systemRoot()
{
    if (auto dir = envPath("TUNEMARK_SYSTEM_ROOT"); !dir.empty())
        return dir;
    return installationDir() / "simulated-pc";
}

} // namespace plat
