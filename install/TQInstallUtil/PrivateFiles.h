#pragma once

#include <filesystem>
#include <string>

// Files checked before they are run or loaded live in a folder nobody else can enter, so what was checked
// is what gets used: another user cannot swap the file, or a link, in between.
namespace tqi {

// The private folders below the temporary folder, by the prefix of their names: the update check's folder
// for the description, the program's for this library while it fetches and checks it, and the folder the
// verified installer is launched from.
inline constexpr char kDescriptionFolder[] = "tqi-description";
inline constexpr char kLibraryFolder[] = "tqi-library";
inline constexpr char kInstallerCopyFolder[] = "tqi-installer";

// A new folder below `parent` (made when missing) that only this user can enter (mode 0700, whatever the
// umask), named `prefix` + "-" + this process's ID + "-" + a unique part, so that one left by a killed
// process can be told from one in use (plat::removeAbandonedFolders). Empty on failure.
std::filesystem::path makePrivateFolder(const std::filesystem::path& parent, const std::string& prefix);

// Removes a folder made above with everything in it; an empty path does nothing.
void removePrivateFolder(const std::filesystem::path& folder);

// Removes from `temp` the description and library folders that processes killed while they used them left
// behind, by plat::removeAbandonedFolders' rules: a folder whose maker still runs stays, and so do links and
// other users' folders. The installer's folders stay whatever their maker: the launched installer runs from
// its folder after the program that made it has ended.
void removeAbandonedPrivateFolders(const std::filesystem::path& temp);

// Copies what remains of the open file into `to`, which must not exist yet (no link is followed there).
// The copy is flushed to disk. False on any failure.
bool copyInto(int from, const std::filesystem::path& to);

// Copies the regular file `from` into `to` through one open descriptor: what the copy holds is what the
// file held when it was opened. False when `from` is missing or is no regular file, or on any failure.
bool copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace tqi
