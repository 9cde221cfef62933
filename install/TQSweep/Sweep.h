#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// TQSweep: removes what an installation left behind once the uninstallation proves, with the checksum the
// installation stored, that it may.
namespace tqs {

constexpr const char* kSweepKey = "SOFTWARE\\Valmor\\TQSweep";

// One run with the program's arguments (args[0] is the program's own name); returns the exit code.
// selfPath is the program file deleted after the run; empty deletes nothing.
int run(const std::vector<std::string>& args, const std::filesystem::path& selfPath);

// The checksum stored by the installation; empty when the key or value is missing.
std::string readSweepChecksum();
// Removes the folder and everything below it. Links are removed themselves, never followed; neither the
// folder nor any folder on its path may be a link. Stops at the first failure and leaves the rest in place.
bool removeDirectoryTree(const std::filesystem::path& folder);
void deleteSweepKey();
// Why no checksum may remove this folder, or empty when it may: the empty path, the filesystem root, a path
// with a ".." element, and one whose real path is not its absolute path (a link in any element).
std::string targetRefusal(const std::string& folder);

// Starts a detached process that deletes exactly `file` after `delay`, once this program has ended.
// No shell is involved. False when the process cannot be started.
bool scheduleDeletion(const std::filesystem::path& file, std::chrono::milliseconds delay);

} // namespace tqs
