#pragma once

#include <string>

namespace tmtest {

// The text of a registry store whose keys nest `levels` deep below its root, the hive being the first
// level: HKLM\k\k\...\k. Built without recursion, so any depth can be written.
inline std::string deepRegistryStore(std::size_t levels)
{
    std::string text = R"({"format": "tunemark-registry 1", "root": {"name": "", "values": {}, "subkeys": {)";
    text.reserve(text.size() + levels * 48);
    for (std::size_t level = 0; level < levels; ++level) {
        const char* id = level == 0 ? "hkey_local_machine" : "k";
        const char* name = level == 0 ? "HKEY_LOCAL_MACHINE" : "k";
        text += std::string("\"") + id + "\": {\"name\": \"" + name + "\", \"values\": {}, \"subkeys\": {";
    }
    for (std::size_t level = 0; level < levels; ++level)
        text += "}}";
    return text + "}}}\n";
}

// The key path of the deepest key in such a store.
inline std::string deepRegistryKey(std::size_t levels)
{
    std::string key = "HKLM";
    for (std::size_t level = 1; level < levels; ++level)
        key += "\\k";
    return key;
}

} // namespace tmtest
