#pragma once

#include <filesystem>

namespace plat {

// The installation folder: TUNEMARK_INSTALL_DIR when set, otherwise the running program's own folder.
std::filesystem::path installationDir();

// The simulated PC's disk and settings: TUNEMARK_SYSTEM_ROOT when set, otherwise
// "simulated-pc" inside the installation folder.
std::filesystem::path systemRoot();

} // namespace plat
