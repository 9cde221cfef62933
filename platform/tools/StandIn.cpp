/*
 * Answers for a set of outside tools, choosing the behaviour by the name the program was started
 * under. runStandIn records the call first, then lets an entry in the machine profile replace the
 * whole answer, and only then looks for a built-in behaviour. bcdedit edits the stored boot
 * options, sc drives the service manager and powershell reads the memory modules. Standard
 * exceptions thrown on the way, from the profile or the stores, end as exit 1 with the text on
 * standard error.
 */
#include "StandIn.h"

#include "platform/BootOptions.h"
#include "platform/MachineProfile.h"
#include "platform/ServiceManager.h"
#include "platform/SimulatedPc.h"
#include "platform/SystemFacts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>

namespace plat::tools {

namespace {
std::string lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Puts the arguments back into one line, so a script is found whether it came as one argument or
// as many.
std::string joined(const std::vector<std::string>& args)
{
    std::string text;
    for (const auto& arg : args)
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

// The profile's answer for a tool, when it has one.
std::optional<ToolResult> profileAnswer(const std::string& tool)
{
    const auto profile = currentProfile();
    const auto* tools = profile->find("/tools");
    // No answer here means the built-in behaviour runs; an entry that exists is used even when it
    // leaves fields out.
    if (!tools)
        return std::nullopt;
    if (!tools->is_object())
        profile->fail("/tools", "must be an object");
    for (const auto& [name, entry] : tools->items()) {
        if (lower(name) != lower(tool))
            continue;
        // The path uses the profile's own spelling of the name, since the comparison above ignores
        // case and the started name may differ from it.
        const std::string base = "/tools/" + name;
        if (!entry.is_object())
            profile->fail(base, "must be an object");
        return ToolResult { int(profile->integer(base + "/exitCode", 0, 0, 255)),
            profile->text(base + "/stdout", ""), profile->text(base + "/stderr", "") };
    }
    return std::nullopt;
}

// Handles /set, /deletevalue and /enum, and refuses other verbs or a wrong number of arguments.
// Lines end in CR LF.
ToolResult bcdedit(const std::vector<std::string>& args)
{
    // An entry identifier is recognised by its braces alone; which entry it names makes no
    // difference, as there is one set of boot options.
    const auto isEntry
        = [](const std::string& arg) { return arg.size() > 2 && arg.front() == '{' && arg.back() == '}'; };
    // The std::min keeps the start iterator valid when there are no arguments, where begin() + 1
    // would lie past the end. For "/set {current} testsigning on", rest ends up as "testsigning"
    // and "on".
    std::vector<std::string> rest(args.begin() + std::min<std::size_t>(1, args.size()), args.end());
    if (!rest.empty() && isEntry(rest.front()))
        rest.erase(rest.begin());
    const std::string verb = args.empty() ? "" : lower(args.front());
    if (verb == "/set" && rest.size() == 2) {
        setBootOption(rest[0], rest[1]);
        return { 0, "The operation completed successfully.\r\n", {} };
    }
    if (verb == "/deletevalue" && rest.size() == 1) {
        if (!deleteBootOption(rest[0]))
            return { 1, {},
                "An error occurred while attempting to delete the specified data element.\r\nElement not "
                "found.\r\n" };
        return { 0, "The operation completed successfully.\r\n", {} };
    }
    if (verb == "/enum" && rest.empty()) {
        std::string out
            = "Windows Boot Loader\r\n-------------------\r\nidentifier              {current}\r\n";
        // Names are padded to 24 columns, so "testsigning" gets 13 spaces. A name of 24 or more
        // characters gets one space, which also keeps the subtraction from wrapping.
        for (const auto& [name, value] : bootOptions())
            out += name + std::string(name.size() < 24 ? 24 - name.size() : 1, ' ') + value + "\r\n";
        return { 0, out, {} };
    }
    return { 1, {}, "The parameter is incorrect.\r\n" };
}

// A one-column table as the shell prints it: numbers right-aligned under a right-aligned header.
std::string table(const std::string& header, const std::vector<std::string>& rows)
{
    // Has to be the widest of header and rows, or the subtraction in pad would wrap around. The
    // row "17179869184" has 11 characters, so the header "capacity" gets 3 leading spaces.
    std::size_t width = header.size();
    for (const auto& row : rows)
        width = std::max(width, row.size());
    const auto pad
        = [width](const std::string& text) { return std::string(width - text.size(), ' ') + text + "\r\n"; };
    std::string out = "\r\n" + pad(header) + pad(std::string(header.size(), '-'));
    for (const auto& row : rows)
        out += pad(row);
    return out + "\r\n\r\n";
}

// Looks for fragments of the two known queries instead of parsing the script. The script is
// lower-cased first, so the fragments must be written in lower case, with single spaces as they
// stand here.
ToolResult powershell(const std::vector<std::string>& args)
{
    const std::string script = lower(joined(args));
    const bool memoryQuery = script.find("get-ciminstance") != std::string::npos
        && script.find("win32_physicalmemory") != std::string::npos;
    const auto modules = memoryModules();
    std::vector<std::string> rows;
    // One row for each module; with no modules the table still has its header and rule.
    if (memoryQuery && script.find("select-object capacity") != std::string::npos) {
        for (const auto& module : modules)
            rows.push_back(std::to_string(module.capacityBytes));
        return { 0, table("capacity", rows), {} };
    }
    if (memoryQuery && script.find("select-object smbiosmemorytype") != std::string::npos) {
        for (const auto& module : modules)
            rows.push_back(std::to_string(module.smbiosType));
        return { 0, table("SMBIOSMemoryType", rows), {} };
    }
    return { 1, {}, "The stand-in shell answers only the memory queries.\r\n" };
}
// The service control tool: "sc stop NAME", "sc delete NAME", "sc start NAME", "sc query NAME" over the
// simulated service manager. A quote left open in front of the name (as a hand-built command line may
// leave it) is dropped, as the Windows command-line parser does.
ToolResult sc(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return { 1, "DESCRIPTION:\r\n        SC is a command line program used for communicating with the service "
                    "manager.\r\nUSAGE:\r\n        sc <command> <service name>\r\n",
            {} };
    const std::string verb = lower(args[0]);
    std::string name = args[1];
    // Removes quotes anywhere in the name, so "\"demo" and "demo" reach the same service.
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    ServiceManager manager;
    // One code serves all four verbs, so a failure of any of them is reported in one place below.
    // The messages of this tool go to standard output, failures included.
    long code = svccode::kSuccess;
    ServiceInfo info;
    if (verb == "stop")
        code = manager.stop(name);
    else if (verb == "delete")
        code = manager.remove(name);
    else if (verb == "start")
        code = manager.start(name);
    else if (verb == "query")
        code = manager.query(name, info);
    else
        return { 1, "[SC] unknown command " + args[0] + "\r\n", {} };
    if (code != svccode::kSuccess) {
        // Exit codes are one byte here; keep a failure from wrapping around to 0.
        const int exitCode = (code & 0xFF) != 0 ? int(code & 0xFF) : 1;
        return { exitCode, "[SC] " + args[0] + " FAILED " + std::to_string(code) + ":\r\n\r\n"
                + manager.lastError() + "\r\n",
            {} };
    }
    if (verb == "query")
        return { 0, "SERVICE_NAME: " + info.name + "\r\n        STATE              : "
                + (info.state == ServiceState::Running ? "4  RUNNING" : "1  STOPPED") + "\r\n",
            {} };
    return { 0, "[SC] " + args[0] + " SUCCESS\r\n", {} };
}
} // namespace

// The suffix is matched ignoring case and the rest keeps its case: "tools/MsiExec.EXE" gives
// "MsiExec". A file called just ".exe" keeps its name because of the length test.
std::string standInName(const std::string& argv0)
{
    std::string name = std::filesystem::path(argv0).filename().string();
    if (name.size() > 4 && lower(name.substr(name.size() - 4)) == ".exe")
        name.resize(name.size() - 4);
    return name;
}

// Three of these names have a behaviour in runStandIn; the others succeed silently unless the
// profile answers for them. The list is static, so the returned reference stays valid.
const std::vector<std::string>& standInNames()
{
    static const std::vector<std::string> names { "bcdedit", "powershell", "MsiExec", "tasklist", "taskkill",
        "schtasks", "Suitecmd", "ValmorBugReportTool", "QupexMaster", "sc" };
    return names;
}

ToolResult runStandIn(const std::string& tool, const std::vector<std::string>& args)
{
    const std::string name = standInName(tool);
    try {
        // The recorded call starts with the bare tool name, not the path it was started by.
        // Recording stands before the profile lookup so that calls the profile answers are
        // recorded too.
        std::vector<std::string> argv { name };
        argv.insert(argv.end(), args.begin(), args.end());
        recordToolCall(name, argv);
        if (auto answer = profileAnswer(name))
            return *answer;
        // Keys must be in lower case, as the lookup lower-cases the name.
        static const std::map<std::string, std::function<ToolResult(const std::vector<std::string>&)>>
            behaviours {
                { "bcdedit", bcdedit },
                { "powershell", powershell },
                { "sc", sc },
            };
        if (const auto behaviour = behaviours.find(lower(name)); behaviour != behaviours.end())
            return behaviour->second(args);
        return {};
    } catch (const std::exception& e) {
        return { 1, {}, name + ": " + e.what() + "\n" };
    }
}

} // namespace plat::tools
