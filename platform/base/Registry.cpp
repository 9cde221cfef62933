#include "platform/Registry.h"

#include "platform/RegularFile.h"
#include "platform/SimulatedPc.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace plat {

namespace {
constexpr const char* kFormat = "tunemark-registry 1";
// As on the system the program was written for, keys nest at most this deep (the hive is the first level).
constexpr std::size_t kMaxKeyDepth = 512;
// The deepest a store's JSON nests: the file's object and the root key, a "subkeys" object and a key for
// each level, then the deepest key's "values", a value and the list of a REG_MULTI_SZ.
constexpr std::size_t kMaxJsonDepth = 2 + 2 * kMaxKeyDepth + 3;

std::string lower(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

const std::map<std::string, std::string>& hiveNames()
{
    static const std::map<std::string, std::string> names {
        { "hklm", "HKEY_LOCAL_MACHINE" },
        { "hkey_local_machine", "HKEY_LOCAL_MACHINE" },
        { "hkcu", "HKEY_CURRENT_USER" },
        { "hkey_current_user", "HKEY_CURRENT_USER" },
        { "hkcr", "HKEY_CLASSES_ROOT" },
        { "hkey_classes_root", "HKEY_CLASSES_ROOT" },
        { "hku", "HKEY_USERS" },
        { "hkey_users", "HKEY_USERS" },
        { "hkcc", "HKEY_CURRENT_CONFIG" },
        { "hkey_current_config", "HKEY_CURRENT_CONFIG" },
    };
    return names;
}

// A key path split into its parts, the hive first in its long form.
std::optional<std::vector<std::string>> splitKey(const std::string& key)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : key + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (parts.empty() || parts.size() > kMaxKeyDepth)
        return std::nullopt;
    const auto hive = hiveNames().find(lower(parts.front()));
    if (hive == hiveNames().end())
        return std::nullopt;
    parts.front() = hive->second;
    return parts;
}

json newKey(const std::string& name)
{
    return json { { "name", name }, { "values", json::object() }, { "subkeys", json::object() } };
}

json dataToJson(const RegData& data)
{
    return std::visit([](const auto& value) { return json(value); }, data);
}

// Whether the JSON text nests its objects and arrays deeper than `limit`, told from its brackets outside its
// texts without parsing it: a file nested far deeper than any store is refused before a parser builds it
// and before anything walks it recursively.
bool nestsDeeperThan(const std::string& text, std::size_t limit)
{
    std::size_t depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : text) {
        if (inText) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit)
                return true;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// The first member of an object that is not one of `known`, or nullptr. A store has no member of its own
// beyond these: whatever else a file holds would be carried, unread, into every rewrite.
const std::string* unknownMember(const json& object, std::initializer_list<const char*> known)
{
    for (const auto& [member, value] : object.items()) {
        if (std::find(known.begin(), known.end(), member) == known.end())
            return &member;
    }
    return nullptr;
}

// Checks one key node's own fields (not its subkeys); returns what is wrong with it, or empty.
std::string checkNode(const json& node, const std::function<std::string()>& path)
{
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string() || !node.contains("values")
        || !node["values"].is_object() || !node.contains("subkeys") || !node["subkeys"].is_object())
        return "key \"" + path() + "\" is malformed";
    if (const std::string* member = unknownMember(node, { "name", "values", "subkeys" }))
        return "key \"" + path() + "\" has a member no key has: \"" + *member + "\"";
    for (const auto& [id, value] : node["values"].items()) {
        if (!value.is_object() || !value.contains("name") || !value["name"].is_string()
            || !value.contains("type") || !value.contains("data"))
            return "value \"" + id + "\" of key \"" + path() + "\" is malformed";
        if (const std::string* member = unknownMember(value, { "name", "type", "data" }))
            return "value \"" + id + "\" of key \"" + path() + "\" has a member no value has: \"" + *member
                + "\"";
        const json& type = value["type"];
        const json& data = value["data"];
        const bool ok = (type == "REG_SZ" && data.is_string())
            || (type == "REG_DWORD" && data.is_number_unsigned()
                && data.get<std::uint64_t>() <= 0xFFFFFFFFull)
            || (type == "REG_MULTI_SZ" && data.is_array()
                && std::all_of(data.begin(), data.end(), [](const json& s) { return s.is_string(); }));
        if (!ok)
            return "value \"" + id + "\" of key \"" + path() + "\" has a bad type or data";
    }
    return {};
}

// Checks the whole key tree of a loaded file; returns what is wrong, or empty. It walks the tree with a
// list of its own instead of recursing, so a deep file costs time and memory in proportion to its size,
// and refuses one nested beyond kMaxKeyDepth before anything else walks it recursively.
std::string checkTree(const json& root)
{
    struct Visit {
        const json* node;
        std::size_t parent; // index in `seen`; the root has none
        std::string id;
        std::size_t depth;
    };
    constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
    std::vector<Visit> seen;
    std::vector<std::size_t> pending;
    seen.push_back({ &root, kNoParent, {}, 0 });
    pending.push_back(0);
    while (!pending.empty()) {
        const std::size_t index = pending.back();
        pending.pop_back();
        // The path is built only for a message, walking the parents back to the root.
        const auto path = [&seen, index] {
            std::vector<const std::string*> ids;
            for (std::size_t at = index; seen[at].parent != kNoParent; at = seen[at].parent)
                ids.push_back(&seen[at].id);
            std::string text;
            for (auto it = ids.rbegin(); it != ids.rend(); ++it)
                text += "\\" + **it;
            return text;
        };
        if (seen[index].depth > kMaxKeyDepth)
            return "keys nest deeper than " + std::to_string(kMaxKeyDepth) + " levels";
        const json& node = *seen[index].node;
        if (auto problem = checkNode(node, path); !problem.empty())
            return problem;
        for (const auto& [id, child] : node["subkeys"].items()) {
            seen.push_back({ &child, index, id, seen[index].depth + 1 });
            pending.push_back(seen.size() - 1);
        }
    }
    return {};
}

RegValue valueFromJson(const json& value)
{
    RegValue out;
    out.name = value["name"].get<std::string>();
    const std::string type = value["type"].get<std::string>();
    if (type == "REG_SZ")
        out.data = value["data"].get<std::string>();
    else if (type == "REG_DWORD")
        out.data = value["data"].get<std::uint32_t>();
    else
        out.data = value["data"].get<std::vector<std::string>>();
    return out;
}

// Loads, changes and saves the store. Errors come back as a code and a message.
class Store {
public:
    Store(fs::path file, std::uint64_t maxFileBytes)
        : m_file(std::move(file))
        , m_maxFileBytes(maxFileBytes)
    {
    }

    long load(std::string& error)
    {
        const FileRead read = readRegularFile(m_file, m_maxFileBytes);
        if (read.status == ReadStatus::Missing) {
            m_root = { { "format", kFormat }, { "root", newKey("") } };
            return regcode::kSuccess;
        }
        if (!read.ok()) {
            error = "registry file " + m_file.string() + " " + read.problem;
            return regcode::kCorrupt;
        }
        if (nestsDeeperThan(read.bytes, kMaxJsonDepth)) {
            error = "registry file " + m_file.string() + " is corrupt: it nests deeper than "
                + std::to_string(kMaxKeyDepth) + " levels of keys can";
            return regcode::kCorrupt;
        }
        try {
            m_root = json::parse(read.bytes);
        } catch (const json::exception& e) {
            error = "registry file " + m_file.string() + " is corrupt: " + e.what();
            return regcode::kCorrupt;
        }
        std::string problem;
        if (!m_root.is_object() || m_root.value("format", json()) != kFormat || !m_root.contains("root"))
            problem = "it is not a registry file";
        else if (const std::string* member = unknownMember(m_root, { "format", "root" }))
            problem = "it has a member no registry file has: \"" + *member + "\"";
        else
            problem = checkTree(m_root["root"]);
        if (!problem.empty()) {
            error = "registry file " + m_file.string() + " is corrupt: " + problem;
            return regcode::kCorrupt;
        }
        return regcode::kSuccess;
    }

    // Written compact: indentation grows with each line's depth, and a single path of 511 keys took 1.6 MB
    // of it. A store that would outgrow what load() reads is not written, so no change can put the values
    // out of reach; the file stays as it was.
    long save(std::string& error)
    {
        try {
            const std::string bytes = m_root.dump() + "\n";
            if (bytes.size() > m_maxFileBytes) {
                error = "registry file " + m_file.string() + " would grow to " + std::to_string(bytes.size())
                    + " bytes, larger than the " + sizeText(m_maxFileBytes)
                    + " a registry file may hold: nothing was changed";
                return regcode::kWriteFailed;
            }
            writeFileAtomically(m_file, bytes);
        } catch (const std::exception& e) {
            error = std::string("registry: ") + e.what();
            return regcode::kWriteFailed;
        }
        return regcode::kSuccess;
    }

    // The key node, or nullptr; with `create`, missing keys are made.
    json* key(const std::vector<std::string>& parts, bool create)
    {
        json* node = &m_root["root"];
        for (const auto& part : parts) {
            json& subkeys = (*node)["subkeys"];
            const std::string id = lower(part);
            if (!subkeys.contains(id)) {
                if (!create)
                    return nullptr;
                subkeys[id] = newKey(part);
            }
            node = &subkeys[id];
        }
        return node;
    }

    json& root() { return m_root["root"]; }

private:
    fs::path m_file;
    std::uint64_t m_maxFileBytes;
    json m_root;
};
} // namespace

const char* regTypeName(RegType type)
{
    switch (type) {
    case RegType::String:
        return "REG_SZ";
    case RegType::Dword:
        return "REG_DWORD";
    case RegType::MultiString:
        return "REG_MULTI_SZ";
    }
    return "REG_SZ";
}

Registry::Registry()
    : m_file(systemRoot() / "registry" / "registry.json")
    , m_inSystemRoot(true)
    , m_maxFileBytes(kSystemFileMaxBytes)
{
}

Registry::Registry(fs::path file)
    : Registry(std::move(file), kSystemFileMaxBytes)
{
}

Registry::Registry(fs::path file, std::uint64_t maxFileBytes)
    : m_file(std::move(file))
    , m_maxFileBytes(maxFileBytes)
{
}

long Registry::fail(long code, std::string message)
{
    m_lastError = std::move(message);
    return code;
}

namespace {
// Runs one operation on the loaded store; writes save it under the store's lock.
template <typename Operation>
long runOnStore(const fs::path& file, std::uint64_t maxFileBytes, bool inSystemRoot, bool write,
    std::string& error, Operation operation)
{
    error.clear();
    try {
        if (inSystemRoot)
            ensureSystemRoot();
        std::optional<FileLock> lock;
        if (write)
            lock.emplace(fs::path(file.string() + ".lock"));
        Store store(file, maxFileBytes);
        if (long code = store.load(error); code != regcode::kSuccess)
            return code;
        const long code = operation(store, error);
        if (code != regcode::kSuccess || !write)
            return code;
        return store.save(error);
    } catch (const std::exception& e) {
        error = std::string("registry: ") + e.what();
        return regcode::kWriteFailed;
    }
}

long badKey(const std::string& key, std::string& error)
{
    error = "\"" + key
        + "\" is not a registry key path (it must start with a hive such as HKLM and nest at most "
        + std::to_string(kMaxKeyDepth) + " levels)";
    return regcode::kInvalidParameter;
}

long keyMissing(const std::string& key, std::string& error)
{
    error = "the key \"" + key + "\" does not exist";
    return regcode::kNotFound;
}

long valueMissing(const std::string& key, const std::string& name, std::string& error)
{
    error = "the key \"" + key + "\" has no value \"" + name + "\"";
    return regcode::kNotFound;
}

// Takes a key out of the loaded store, its subkeys too when `withSubkeys`, else one that has any is refused.
// Every reason to refuse is found before the store changes; the caller saves it once.
long eraseKey(Store& store, const std::string& key, const std::vector<std::string>& parts, bool withSubkeys,
    std::string& error)
{
    if (parts.size() == 1) {
        error = "a hive cannot be deleted";
        return regcode::kAccessDenied;
    }
    json* parent = store.key({ parts.begin(), parts.end() - 1 }, false);
    const std::string id = lower(parts.back());
    if (!parent || !(*parent)["subkeys"].contains(id))
        return keyMissing(key, error);
    if (!withSubkeys && !(*parent)["subkeys"][id]["subkeys"].empty()) {
        error = "the key \"" + key + "\" has subkeys; delete them first";
        return regcode::kAccessDenied;
    }
    (*parent)["subkeys"].erase(id);
    return regcode::kSuccess;
}
} // namespace

// Runs `operation(store, parts, error)` on the key's parts; a malformed key path fails first.
template <typename Operation> long Registry::onKey(const std::string& key, bool write, Operation operation)
{
    const auto parts = splitKey(key);
    if (!parts)
        return badKey(key, m_lastError);
    return runOnStore(m_file, m_maxFileBytes, m_inSystemRoot, write, m_lastError,
        [&](Store& store, std::string& error) { return operation(store, *parts, error); });
}

// Runs `operation(keyNode, error)` on an existing key without changing the store.
template <typename Operation> long Registry::readKey(const std::string& key, Operation operation)
{
    return onKey(key, false, [&](Store& store, const std::vector<std::string>& parts, std::string& error) {
        const json* node = store.key(parts, false);
        return node ? operation(*node, error) : keyMissing(key, error);
    });
}

long Registry::createKey(const std::string& key)
{
    return onKey(key, true, [&](Store& store, const std::vector<std::string>& parts, std::string&) {
        store.key(parts, true);
        return regcode::kSuccess;
    });
}

long Registry::keyExists(const std::string& key)
{
    return readKey(key, [](const json&, std::string&) { return regcode::kSuccess; });
}

long Registry::setValue(const std::string& key, const std::string& name, const RegData& data)
{
    return onKey(key, true, [&](Store& store, const std::vector<std::string>& parts, std::string&) {
        json& values = (*store.key(parts, true))["values"];
        const std::string id = lower(name);
        const std::string keptName = values.contains(id) ? values[id]["name"].get<std::string>() : name;
        values[id] = { { "name", keptName }, { "type", regTypeName(RegType(data.index())) },
            { "data", dataToJson(data) } };
        return regcode::kSuccess;
    });
}

long Registry::getValue(const std::string& key, const std::string& name, RegValue& out)
{
    return readKey(key, [&](const json& node, std::string& error) {
        const auto found = node["values"].find(lower(name));
        if (found == node["values"].end())
            return valueMissing(key, name, error);
        out = valueFromJson(*found);
        return regcode::kSuccess;
    });
}

long Registry::deleteValue(const std::string& key, const std::string& name)
{
    return onKey(key, true, [&](Store& store, const std::vector<std::string>& parts, std::string& error) {
        json* node = store.key(parts, false);
        if (!node)
            return keyMissing(key, error);
        return (*node)["values"].erase(lower(name)) ? regcode::kSuccess : valueMissing(key, name, error);
    });
}

long Registry::deleteValues(const std::string& key)
{
    return onKey(key, true, [&](Store& store, const std::vector<std::string>& parts, std::string& error) {
        json* node = store.key(parts, false);
        if (!node)
            return keyMissing(key, error);
        (*node)["values"] = json::object();
        return regcode::kSuccess;
    });
}

long Registry::deleteKey(const std::string& key)
{
    return onKey(key, true, [&](Store& store, const std::vector<std::string>& parts, std::string& error) {
        return eraseKey(store, key, parts, false, error);
    });
}

long Registry::deleteTree(const std::string& key)
{
    return onKey(key, true, [&](Store& store, const std::vector<std::string>& parts, std::string& error) {
        return eraseKey(store, key, parts, true, error);
    });
}

long Registry::subkeys(const std::string& key, std::vector<std::string>& out)
{
    return readKey(key, [&](const json& node, std::string&) {
        out.clear();
        for (const auto& child : node["subkeys"])
            out.push_back(child["name"].get<std::string>());
        return regcode::kSuccess;
    });
}

long Registry::values(const std::string& key, std::vector<RegValue>& out)
{
    return readKey(key, [&](const json& node, std::string&) {
        out.clear();
        for (const auto& value : node["values"])
            out.push_back(valueFromJson(value));
        return regcode::kSuccess;
    });
}

long Registry::getString(const std::string& key, const std::string& name, std::string& out)
{
    return getTyped(key, name, out);
}

long Registry::getDword(const std::string& key, const std::string& name, std::uint32_t& out)
{
    return getTyped(key, name, out);
}

template <typename T> long Registry::getTyped(const std::string& key, const std::string& name, T& out)
{
    RegValue value;
    if (long code = getValue(key, name, value); code != regcode::kSuccess)
        return code;
    if (!std::holds_alternative<T>(value.data))
        return fail(regcode::kInvalidData,
            "the value \"" + name + "\" is of type " + regTypeName(value.type()) + ", not "
                + regTypeName(RegType(RegData(T {}).index())));
    out = std::get<T>(value.data);
    return regcode::kSuccess;
}

} // namespace plat
