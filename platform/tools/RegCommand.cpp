/*
 * Turns a reg command line into a RegCommand and carries it out on the Registry it is given.
 * runReg parses first, so a malformed line is answered before the registry is touched, then hands
 * the command to the function for its verb. That function reports through a ToolResult: success
 * text goes to standard output, and failures are prefixed with "ERROR: " and exit with 1. The
 * parser settles which options may stand together, and the verb functions rely on that.
 */
#include "RegCommand.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace plat::tools {

namespace {
constexpr const char* kNotFound = "The system was unable to find the specified registry key or value.";
constexpr const char* kUsage
    = "usage: reg query KEY [/v NAME | /ve]\n"
      "       reg add KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_MULTI_SZ] [/d DATA] [/f]\n"
      "       reg delete KEY [/v NAME | /ve | /va] [/f]";

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char may hold for non-ASCII bytes.
std::string lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

ToolResult failure(const std::string& message)
{
    return { 1, {}, "ERROR: " + message + "\n" };
}

// A store failure: the familiar text for "not found", the store's own explanation for anything else.
ToolResult storeFailure(long code, const Registry& registry)
{
    return failure(code == regcode::kNotFound ? kNotFound : registry.lastError());
}

// Converts the /d text to the type given with /t. On bad number text the optional is empty and
// error says why; an empty string is valid for the two text types but not for REG_DWORD.
std::optional<RegData> parseData(RegType type, const std::string& text, std::string& error)
{
    switch (type) {
    case RegType::String:
        return text;
    case RegType::Dword: {
        // A bare "0x" has only two characters, so it is treated as decimal and refused for its
        // "x".
        const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const std::string digits = hex ? text.substr(2) : text;
        // The limit of ten digits keeps std::stoull from throwing on overflow, and the character
        // check rejects signs and spaces that it would accept. Leading zeros count towards the
        // ten.
        const bool ok = !digits.empty() && digits.size() <= 10
            && digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos;
        const unsigned long long number = ok ? std::stoull(digits, nullptr, hex ? 16 : 10) : 0;
        // Ten digits can still exceed 32 bits: "4294967296" passes the checks above and is refused
        // here, while "0xFFFFFFFF" is the largest value taken.
        if (!ok || number > 0xFFFFFFFFull) {
            error = "Invalid data for REG_DWORD: \"" + text + "\"";
            return std::nullopt;
        }
        return std::uint32_t(number);
    }
    case RegType::MultiString: {
        std::vector<std::string> items;
        std::size_t start = 0;
        // The separator is a backslash followed by the digit 0, not a NUL byte, hence the step of
        // two. For "a\0bc" the first item is cut at 1, start becomes 3, and "bc" is added after
        // the loop.
        for (std::size_t at; (at = text.find("\\0", start)) != std::string::npos; start = at + 2)
            items.push_back(text.substr(start, at - start));
        // What follows the last separator is an item even when empty, so empty data gives a list
        // of one empty string.
        items.push_back(text.substr(start));
        return items;
    }
    }
    return std::nullopt;
}

// Numbers are shown in hexadecimal without leading zeros, so 31 becomes "0x1f". List items are
// joined with the same two characters parseData splits at.
std::string dataText(const RegData& data)
{
    if (const auto* text = std::get_if<std::string>(&data))
        return *text;
    if (const auto* number = std::get_if<std::uint32_t>(&data)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%x", *number);
        return buffer;
    }
    std::string joined;
    for (const auto& item : std::get<std::vector<std::string>>(data))
        joined += (joined.empty() ? "" : "\\0") + item;
    return joined;
}

// The default value is stored under an empty name, so it needs a label to be visible in the
// listing.
std::string valueLine(const RegValue& value)
{
    return "    " + (value.name.empty() ? std::string("(Default)") : value.name) + "    "
        + regTypeName(value.type()) + "    " + dataText(value.data) + "\n";
}

// With a value name it prints that value alone; otherwise it prints the key's values, then its
// subkeys as full paths. Text already collected is dropped when a read fails, so a failure carries
// no partial listing.
ToolResult query(const RegCommand& command, Registry& registry)
{
    std::string out = "\n" + command.key + "\n";
    if (command.valueName) {
        RegValue value;
        if (long code = registry.getValue(command.key, *command.valueName, value); code != regcode::kSuccess)
            return storeFailure(code, registry);
        return { 0, out + valueLine(value) + "\n", {} };
    }
    std::vector<RegValue> values;
    std::vector<std::string> subkeys;
    long code = registry.values(command.key, values);
    if (code == regcode::kSuccess)
        code = registry.subkeys(command.key, subkeys);
    if (code != regcode::kSuccess)
        return storeFailure(code, registry);
    for (const auto& value : values)
        out += valueLine(value);
    out += "\n";
    for (const auto& subkey : subkeys)
        out += command.key + "\\" + subkey + "\n";
    return { 0, out, {} };
}

// Creates just the key when neither a value name nor data was given. Data without a name goes to
// the default value, and a name without data stores the conversion of an empty text.
ToolResult add(const RegCommand& command, Registry& registry)
{
    if (!command.valueName && !command.data) {
        if (registry.createKey(command.key) != regcode::kSuccess)
            return failure(registry.lastError());
        return { 0, "The operation completed successfully.\n", {} };
    }
    std::string error;
    // The data is converted before the store is asked anything, so bad data is reported first and
    // changes nothing.
    const auto data = parseData(command.type, command.data.value_or(""), error);
    if (!data)
        return failure(error);
    const std::string name = command.valueName.value_or("");
    RegValue existing;
    // Only a successful read blocks the write. A missing key or value makes getValue fail, and the
    // write goes ahead.
    if (!command.force && registry.getValue(command.key, name, existing) == regcode::kSuccess)
        return failure("The value \"" + name + "\" exists; add /f to overwrite it.");
    if (registry.setValue(command.key, name, *data) != regcode::kSuccess)
        return failure(registry.lastError());
    return { 0, "The operation completed successfully.\n", {} };
}

// Without /v, /ve or /va this removes the key with everything below it, so the test for /f has to
// come before any deletion.
ToolResult remove(const RegCommand& command, Registry& registry)
{
    if (!command.force)
        return failure("Deleting needs /f: this tool never asks for confirmation.");
    long code = regcode::kSuccess;
    if (command.valueName) {
        code = registry.deleteValue(command.key, *command.valueName);
    } else if (command.allValues) {
        code = registry.deleteValues(command.key);
    } else {
        code = registry.deleteTree(command.key);
    }
    if (code != regcode::kSuccess)
        return storeFailure(code, registry);
    return { 0, "The operation completed successfully.\n", {} };
}
} // namespace

// Verb, options and type names are matched in lower case, while the key, value name and data keep
// the case they were typed in.
std::variant<RegCommand, std::string> parseRegCommand(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        return std::string("a verb and a key are needed\n") + kUsage;
    RegCommand command;
    const std::string verb = lower(args[0]);
    if (verb == "query")
        command.verb = RegCommand::Verb::Query;
    else if (verb == "add")
        command.verb = RegCommand::Verb::Add;
    else if (verb == "delete")
        command.verb = RegCommand::Verb::Delete;
    else
        return "unknown verb \"" + args[0] + "\"\n" + kUsage;
    command.key = args[1];
    bool typeGiven = false;
    // The conditions in each branch do the checking: an option that lacks its value, does not fit
    // the verb or clashes with an earlier one matches no branch and ends in the last else.
    // Repeating /f or /va is harmless and accepted.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string option = lower(args[i]);
        const bool hasNext = i + 1 < args.size();
        const bool isQuery = command.verb == RegCommand::Verb::Query;
        const bool isAdd = command.verb == RegCommand::Verb::Add;
        // /v, /ve and /va exclude one another in whichever order they come, so a command never has
        // both valueName and allValues set.
        if (option == "/v" && hasNext && !command.valueName && !command.allValues) {
            command.valueName = args[++i];
        } else if (option == "/ve" && !command.valueName && !command.allValues) {
            command.valueName = "";
        } else if (option == "/va" && command.verb == RegCommand::Verb::Delete && !command.valueName) {
            command.allValues = true;
        } else if (option == "/t" && hasNext && isAdd && !typeGiven) {
            // The index now stands on the type itself, so the message below quotes the type and
            // not "/t".
            const std::string type = lower(args[++i]);
            typeGiven = true;
            if (type == "reg_sz")
                command.type = RegType::String;
            else if (type == "reg_dword")
                command.type = RegType::Dword;
            else if (type == "reg_multi_sz")
                command.type = RegType::MultiString;
            else
                return "unsupported type \"" + args[i] + "\" (REG_SZ, REG_DWORD or REG_MULTI_SZ)";
        } else if (option == "/d" && hasNext && isAdd && !command.data) {
            command.data = args[++i];
        } else if (option == "/f" && !isQuery) {
            command.force = true;
        } else {
            return "invalid or repeated option \"" + args[i] + "\"\n" + kUsage;
        }
    }
    return command;
}

ToolResult runReg(const std::vector<std::string>& args, Registry& registry)
{
    const auto parsed = parseRegCommand(args);
    if (const auto* error = std::get_if<std::string>(&parsed))
        return failure(*error);
    const auto& command = std::get<RegCommand>(parsed);
    switch (command.verb) {
    case RegCommand::Verb::Query:
        return query(command, registry);
    case RegCommand::Verb::Add:
        return add(command, registry);
    case RegCommand::Verb::Delete:
        return remove(command, registry);
    }
    return failure(kUsage);
}

} // namespace plat::tools
