/*
 * Deletes one directory tree when the checksum on the command line equals the one stored in the
 * registry. run sets the order: read the stored checksum, compare, check for administrator rights,
 * ask targetRefusal, and only then call removeDirectoryTree. The removal walks down through open
 * directory descriptors instead of path strings, so a path that changes between check and use does
 * not redirect it. Unless an exception ends the run, it then tries to delete the registry key and
 * to schedule the deletion of the program's own file, whether or not the checksum matched.
 * Outcomes go to the action log.
 */
#include "Sweep.h"

#include "ActionLog.h"
#include "platform/Registry.h"
#include "platform/SystemFacts.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tqi::logDebug;

namespace tqs {

namespace {

const std::string kRegistryKey = std::string("HKLM\\") + kSweepKey;
constexpr std::chrono::milliseconds kSelfDeletionDelay { 3000 };

// Removes the folder `name` inside the open folder `parentFd`. Every step works on descriptors opened
// without following links, so a link swapped in meanwhile is removed as a link and never entered.
bool removeBelow(int parentFd, const std::string& name, const std::string& shown)
{
    const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    logDebug("Directory to remove: " + shown);
    if (!listing) {
        // A successful fdopendir takes over fd, and closedir then closes it; only when fdopendir
        // fails must fd be closed by hand.
        if (fd >= 0)
            ::close(fd);
        logDebug("Failed to find first file.");
        return false;
    }
    // The names are collected before anything is deleted, because POSIX does not specify what
    // readdir returns for entries removed while the listing is being read.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..")
            names.push_back(entryName);
    }
    for (const auto& entryName : names) {
        const std::string full = shown + "/" + entryName;
        // A link to a folder is reported as a link, so it goes to unlinkat below, which removes
        // the link itself. If fstatat fails, the entry is treated as a file and unlinkat decides.
        struct stat info { };
        const bool isFolder
            = ::fstatat(fd, entryName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        if (isFolder) {
            if (!removeBelow(fd, entryName, full)) {
                ::closedir(listing);
                return false;
            }
        } else if (::unlinkat(fd, entryName.c_str(), 0) != 0) {
            logDebug("Failed to delete file: " + full);
            ::closedir(listing);
            return false;
        }
    }
    ::closedir(listing);
    // AT_REMOVEDIR works only on an empty folder, so this has to come last; an entry added since
    // the listing was read makes it fail.
    if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0) {
        logDebug("Failed to remove directory: " + shown);
        return false;
    }
    return true;
}

} // namespace

std::string readSweepChecksum()
{
    plat::Registry registry;
    const long opened = registry.keyExists(kRegistryKey);
    if (opened != plat::regcode::kSuccess) {
        logDebug("Failed to open registry key: " + std::to_string(opened));
        return {};
    }
    std::string checksum;
    // A failed read is turned into an empty string, which run treats as no match.
    if (registry.getString(kRegistryKey, "Checksum", checksum) != plat::regcode::kSuccess)
        checksum.clear();
    logDebug("Checksum from registry: " + checksum);
    return checksum;
}

std::string targetRefusal(const std::string& folder)
{
    if (folder.empty())
        return "the path is empty";
    const fs::path given(folder);
    // This must look at the path as given, because lexically_normal removes ".." by text alone:
    // "/a/link/../b" would become "/a/b" even where link leads elsewhere.
    for (const auto& element : given) {
        if (element == "..")
            return "the path has a \"..\" element";
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(given, ec).lexically_normal();
    if (ec)
        return "the path cannot be made absolute";
    // The root has no filename either; it is left as it is for the next test to refuse.
    if (!absolute.has_filename() && absolute != absolute.root_path())
        absolute = absolute.parent_path(); // "a/b/" names b
    if (absolute == absolute.root_path())
        return "it is the root folder";
    // weakly_canonical resolves links in the part of the path that exists and appends the rest, so
    // a missing folder can pass here and fails later, when it is opened.
    const fs::path real = fs::weakly_canonical(absolute, ec);
    if (ec)
        return "its real path cannot be read";
    if (real != absolute)
        return "a link on the path leads to " + real.string();
    return {};
}

bool removeDirectoryTree(const fs::path& folder)
{
    // Name the folder by its parent and its last part, so the last part can be opened without following
    // a link; "a/b/" and "a/b/." name b. The parent is reached from the root one element at a time, none
    // of them followed if it is a link, so a link swapped in after the checks is never passed through.
    std::error_code ec;
    fs::path normal = fs::absolute(folder, ec).lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    // A failed fs::absolute is turned into an invalid descriptor, so it ends in the same failure
    // branch as a folder that cannot be reached.
    int parentFd = ec ? -1 : ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // For "/opt/app/data" this opens "opt" and then "app", and leaves "data" for removeBelow.
    for (const auto& element : normal.parent_path().relative_path()) {
        if (parentFd < 0)
            break;
        // The old descriptor is closed whether or not the next one opened, so one is held at a
        // time; a failed open leaves -1, which stops the loop.
        const int next = ::openat(parentFd, element.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(parentFd);
        parentFd = next;
    }
    if (parentFd < 0) {
        logDebug("Directory to remove: " + folder.string());
        logDebug("Failed to find first file.");
        return false;
    }
    const bool removed = removeBelow(parentFd, normal.filename().string(), folder.string());
    ::close(parentFd);
    return removed;
}

void deleteSweepKey()
{
    plat::Registry registry;
    const long result = registry.deleteKey(kRegistryKey);
    if (result == plat::regcode::kSuccess)
        logDebug(std::string("Registry key deleted successfully: ") + kSweepKey);
    else
        logDebug(std::string("Failed to delete registry key: ") + kSweepKey
            + " Error code: " + std::to_string(result));
}

bool scheduleDeletion(const fs::path& file, std::chrono::milliseconds delay)
{
    // Built before the fork, so the deleting process only has to use its copy of the finished
    // string.
    const std::string path = file.string();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // The children end with _exit, which skips the exit handlers and unflushed stdio buffers
    // inherited from this process.
    if (child == 0) {
        // The first child only detaches the deleter from us, so it is not our child and outlives us.
        ::setsid();
        // Only the second child enters this block; the first goes straight on to _exit. Closing
        // every inherited descriptor keeps the waiting process from holding the caller's files or
        // pipes open.
        if (::fork() == 0) {
            ::close_range(0, ~0U, 0);
            const auto ms = delay.count();
            // nanosleep needs a nanosecond part below one billion, hence the split: 1500 ms
            // becomes 1 s and 500000000 ns.
            timespec wait { static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L };
            // nanosleep writes the remaining time back into wait, so an interrupted sleep
            // continues instead of starting over.
            while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
            ::unlink(path.c_str());
        }
        ::_exit(0);
    }
    int status = 0;
    // Reaps the first child so that it does not stay behind as a zombie. It exits right after its
    // own fork, so this does not wait out the delay.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return true;
}

int run(const std::vector<std::string>& args, const fs::path& selfPath)
{
    // Returns before the registry is touched, so a call with too few arguments leaves the key and
    // the program file in place.
    if (args.size() < 3) {
        logDebug("Usage: " + (args.empty() ? std::string() : args[0]) + " <directoryPath> <checksum>");
        logDebug("Insufficient arguments provided. Exiting application.");
        return 1;
    }
    try {
        const std::string folder = args[1];
        const std::string given = args[2];
        logDebug("Checksum from command line: " + given);
        const std::string stored = readSweepChecksum();
        // An empty stored checksum proves nothing, even to an empty argument.
        if (!stored.empty() && given == stored) {
            logDebug("Checksum matched");
            bool admin = false;
            // A failed query counts as not being administrator. Caught here, it does not reach the
            // outer handler, which would skip the key deletion below.
            try {
                admin = plat::isAdministrator();
            } catch (const std::exception&) {
                admin = false;
            }
            logDebug(admin ? "IsUserAdministrator: Yes " : "IsUserAdministrator: No ");
            if (!admin) {
                logDebug("This operation requires administrator privileges.");
            } else if (const std::string refusal = targetRefusal(folder); !refusal.empty()) {
                logDebug("Refusing to remove the directory \"" + folder + "\": " + refusal);
                logDebug("Failed to delete directory.");
            } else if (removeDirectoryTree(folder)) {
                logDebug("Directory deleted successfully.");
            } else {
                logDebug("Failed to delete directory.");
            }
        } else {
            if (stored.empty())
                logDebug("No checksum is stored.");
            logDebug("Checksum didn't match.");
        }
        // Runs after a match, a mismatch, a refusal and a failed removal alike, so once the key is
        // gone the stored checksum cannot serve a second run.
        deleteSweepKey();
        if (!selfPath.empty() && !scheduleDeletion(selfPath, kSelfDeletionDelay))
            logDebug("Failed to schedule the deletion of " + selfPath.string());
    } catch (const std::exception& e) {
        logDebug(std::string("Exception: ") + e.what());
        return 1;
    }
    // Also reached after a mismatch, a refusal or a failed removal: 0 says that the run went
    // through, not that the folder is gone.
    return 0;
}

} // namespace tqs
