#pragma once

#include "TempInstallation.h"

#include <filesystem>
#include <string>

namespace tmtest {

// A folder outside the installation holding bin/<name>: a copy of a library that records being loaded.
// The installation gets a link "link" to that folder, for the case of a path that leads out through a
// link. Removed with everything in it at the end.
class PlantedLibrary {
public:
    PlantedLibrary(TempInstallation& install, const std::string& name)
        : m_dir(install.dir().string() + "-plant")
        , m_marker(install.dir() / "planted-loaded")
    {
        std::filesystem::create_directories(m_dir / "bin");
        std::filesystem::copy_file(TempInstallation::plantedLibrary(), m_dir / "bin" / name);
        std::filesystem::create_directory_symlink(m_dir, install.dir() / "link");
        install.setEnv("TM_PLANTED_MARKER", m_marker.string());
    }
    ~PlantedLibrary()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    PlantedLibrary(const PlantedLibrary&) = delete;
    PlantedLibrary& operator=(const PlantedLibrary&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }
    bool loaded() const { return std::filesystem::exists(m_marker); }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_marker;
};

} // namespace tmtest
