#pragma once

#include <filesystem>
#include <string>

// What installation support asks of the simulated PC's kernel, shell and installer.
namespace tqi {

// The running installation's property setter: records "<handle>\t<name>\t<value>" in
// <system root>/installer/properties.log. 0 on success; 6 (invalid handle) for handle 0; 1627 (function
// failed) when the record cannot be written.
using InstallHandle = unsigned long;
unsigned int setInstallerProperty(InstallHandle handle, const std::string& name, const std::string& value);

// The shell's "open" of a program: the simulated shell records the start in its log (tool "shell",
// arguments "open" and the path) instead of running the file. Answers above 32 mean success, as the
// shell's do; 2 when the file is not a regular file, 5 when the start cannot be recorded.
int shellOpen(const std::filesystem::path& program);

} // namespace tqi
