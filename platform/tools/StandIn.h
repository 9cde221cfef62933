#pragma once

#include "ToolResult.h"

#include <string>
#include <vector>

namespace plat::tools {

// The stand-ins for the outside tools the program starts (boot options, memory query, installer, process list
// and kill, scheduled tasks, driver suite, bug-report tool, telemetry uploader). One program, laid out under
// each tool's name; the name it was started as picks the behaviour.
//
// Every call is recorded first (plat::recordToolCall, argv[0] = the tool's name). Then, when the machine
// profile has an entry "tools": {"<name>": {"exitCode": 0-255, "stdout": "...", "stderr": "..."}} for the
// tool (name compared ignoring case), that is the whole answer and the tool does nothing else. Otherwise:
// - bcdedit: "/set [{current}] NAME VALUE", "/deletevalue [{current}] NAME" edit the stored boot options
//   (plat::setBootOption; in force after the next restart), "/enum" lists them;
// - powershell: the two memory queries "Get-CimInstance -ClassName Win32_PhysicalMemory | Select-Object
//   capacity" and "... | Select-Object SMBIOSMemoryType" answer from the profile's memory modules in the
//   system's table shape (CR LF lines, a blank first line, a header, a rule, one right-aligned row per
//   module); any other script fails with exit 1;
// - every other tool: exit 0, no output.
// `tool` is argv[0] as started (a path or a name; a trailing ".exe" is ignored); `args` the rest.
ToolResult runStandIn(const std::string& tool, const std::vector<std::string>& args);

// The tool name runStandIn uses: the file name of argv[0] without ".exe".
std::string standInName(const std::string& argv0);

// The names the build lays the stand-in out as, under the installation folder's tools/.
const std::vector<std::string>& standInNames();

} // namespace plat::tools
