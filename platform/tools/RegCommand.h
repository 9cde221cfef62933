#pragma once

#include "ToolResult.h"
#include "platform/Registry.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace plat::tools {

// One `reg` command line:
//   reg query KEY [/v NAME | /ve]
//   reg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_MULTI_SZ] [/d DATA] [/f]
//   reg delete KEY [/v NAME | /ve | /va] [/f]
// Options are compared ignoring case. REG_DWORD data is decimal or 0x-hexadecimal; REG_MULTI_SZ items are
// separated by the two characters "\0".
struct RegCommand {
    enum class Verb { Query, Add, Delete };
    Verb verb = Verb::Query;
    std::string key;
    std::optional<std::string> valueName; // /v NAME, or "" for /ve (the default value)
    bool allValues = false; // /va
    RegType type = RegType::String;
    std::optional<std::string> data;
    bool force = false;
};

// The arguments after the program's name; the error text when they are not a valid command.
std::variant<RegCommand, std::string> parseRegCommand(const std::vector<std::string>& args);

// Parses and runs a command on the registry: exit 0 with the output on success, 1 with "ERROR: ..." on
// standard error otherwise.
ToolResult runReg(const std::vector<std::string>& args, Registry& registry);

} // namespace plat::tools
