#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tmtest {

// A throw-away installation folder with its own simulated PC, for one test.
//
// It points TUNEMARK_INSTALL_DIR, TUNEMARK_SYSTEM_ROOT and (when given) TUNEMARK_MACHINE at itself for
// its lifetime and restores the previous values afterwards, then removes the folder. Binaries the build
// laid out are copied in on request, never linked, so a test that deletes or replaces one cannot damage
// the build.
// How the tests change the environment. A program built with Qt reads it from its own threads (the test
// watchdog among them) under Qt's lock, and a bare setenv beside such a read can free the memory it reads;
// tests built with Qt therefore change it through that lock (QtEnvironment.cpp sets this writer).
// A null value removes the variable.
using EnvironmentWriter = void (*)(const char* name, const char* value);
EnvironmentWriter& environmentWriter();

class TempInstallation {
public:
    // machineProfile: a profile file to use; empty keeps the shipped default profile.
    explicit TempInstallation(const std::filesystem::path& machineProfile = {});
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }
    std::filesystem::path systemRoot() const { return m_dir / "simulated-pc"; }

    // Copy a file or folder from the build's installation folder (relative path, e.g. "bin/libHwplat.so").
    // Returns the copy's path. Throws when the build did not lay it out.
    std::filesystem::path copyBuilt(const std::string& relative);
    // Copy everything the build laid out (programs, libraries, tools, Languages/), but no simulated PC.
    void copyAllBuilt();

    // Write a machine profile into the folder and point TUNEMARK_MACHINE at it.
    std::filesystem::path writeMachineProfile(
        const std::string& json, const std::string& name = "machine.json");
    // Point TUNEMARK_MACHINE at one of the shipped profiles under platform/machines/.
    void useShippedProfile(const std::string& fileName);

    // Set an environment variable for the lifetime of this object (restored afterwards).
    void setEnv(const std::string& name, const std::optional<std::string>& value);

    static std::filesystem::path buildInstallDir();
    static std::filesystem::path sourceDir();
    // The library that records being loaded (PlantedLibrary.h copies it).
    static std::filesystem::path plantedLibrary();
    static std::filesystem::path shippedProfile(const std::string& fileName);

private:
    std::filesystem::path m_dir;
    std::map<std::string, std::optional<std::string>> m_savedEnv;
};

// Read a whole file as bytes; empty when missing.
std::string readFile(const std::filesystem::path& path);
// Write bytes to a file, creating its folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace tmtest
