#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Writers that replace a file whole put the new bytes in a temporary file beside it first, then rename it
// over the file. The temporary is named "." + the file's name + a tag (".tmp", ".part") + "-" + the
// writer's process ID + "-" + a unique part, so a temporary left by a writer that was killed can be told
// from one still being written, and removed at the next successful write.
namespace plat {

// Creates a new temporary file for `target` (mode 0600); its open descriptor, or -1. `path` receives its
// name.
int createTemporary(const std::filesystem::path& target, const std::string& tag, std::filesystem::path& path);

// Removes the temporaries of `target` with this tag whose writer no longer runs, and those of an older
// naming without a process ID. Links and folders of such a name are left alone, and so is a folder that is
// a link.
void removeStaleTemporaries(const std::filesystem::path& target, const std::string& tag);

// Whether a file name is a writer's temporary of some target ("." + name + tag + "-" ...), with the tags
// ".tmp" and ".part" the writers here use.
bool isTemporaryName(const std::string& name);

// Removes, in `folder`, every writer's temporary (of any target, with either tag) whose writer no longer
// runs: what writers killed before they could rename it left behind. Only regular files named with a
// writer's process ID are removed; a `folder` that is a link is not swept.
void removeStaleTemporariesIn(const std::filesystem::path& folder);

// Removes, in `parent`, the folders named `prefix` + "-" + a process ID + "-" + a unique part whose process
// no longer runs, with the files in them: private folders that processes killed while they used them left
// behind. A folder of the older naming, `prefix` + "-" + a unique part, goes when it holds nothing but
// temporaries whose writers no longer run. Links are not followed, other users' folders stay, and a folder
// whose process runs stays, however old.
void removeAbandonedFolders(const std::filesystem::path& parent, const std::string& prefix);

// Replaces `file` with `bytes`: a temporary (tag ".tmp"), flushed to disk with the given mode, renamed over
// the file (replacing a link there, never writing through it); then the stale temporaries go. The folder
// must exist. False on any failure, which leaves the old file as it was.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes, unsigned mode = 0644);

} // namespace plat
