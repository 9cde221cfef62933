#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace plat {

// Status codes of the registry, as the Windows program knows them.
namespace regcode {
constexpr long kSuccess = 0;
constexpr long kNotFound = 2; // no such key or value
constexpr long kAccessDenied = 5; // also: deleting a key that still has subkeys
constexpr long kInvalidData = 13; // a value of another type than asked for
constexpr long kInvalidParameter = 87; // a malformed key path or hive
constexpr long kCorrupt = 1009; // the store's file cannot be read; lastError() names it
constexpr long kWriteFailed = 1021; // the store's file cannot be written; lastError() names it
} // namespace regcode

enum class RegType { String, Dword, MultiString };

// A typed value: REG_SZ, REG_DWORD or REG_MULTI_SZ.
using RegData = std::variant<std::string, std::uint32_t, std::vector<std::string>>;

struct RegValue {
    std::string name; // as first written
    RegData data;
    RegType type() const { return static_cast<RegType>(data.index()); }
};

// "REG_SZ", "REG_DWORD", "REG_MULTI_SZ".
const char* regTypeName(RegType type);

// The simulated PC's registry: one file in the system root (<root>/registry/registry.json), read on every
// call so that several processes share it, and rewritten through a temporary file and a rename under a lock,
// so a process killed mid-write leaves the previous content.
//
// Keys are paths such as "HKLM\SOFTWARE\Valmor\Tunemark" or "HKEY_LOCAL_MACHINE\SOFTWARE\..." ("\" or "/"
// between parts); hives HKLM, HKCU, HKCR, HKU, HKCC with their long names. Keys and value names are compared
// ignoring case and keep the case of their first writer. The empty value name is the key's default value.
// Every call returns a regcode; after a failure lastError() says why in words. A file nested deeper than its
// keys can be, or with members a store does not have, is corrupt; a change that would grow the file beyond
// what a load reads (kSystemFileMaxBytes, unless a test chooses less) fails with kWriteFailed and leaves the
// file as it was.
class Registry {
public:
    // The store in the system root (created on first use).
    Registry();
    // A store in a file of the caller's choosing (tests).
    explicit Registry(std::filesystem::path file);
    // The same, read and written up to `maxFileBytes`, so a test reaches the limit with a small file.
    Registry(std::filesystem::path file, std::uint64_t maxFileBytes);

    const std::filesystem::path& file() const { return m_file; }
    const std::string& lastError() const { return m_lastError; }

    long createKey(const std::string& key); // creates missing parents; existing key: success
    long keyExists(const std::string& key); // kSuccess or kNotFound
    long setValue(const std::string& key, const std::string& name, const RegData& data); // creates the key
    long getValue(const std::string& key, const std::string& name, RegValue& out);
    long deleteValue(const std::string& key, const std::string& name);
    // Every value of the key (its subkeys stay), in one replacement of the file.
    long deleteValues(const std::string& key);
    long deleteKey(const std::string& key); // fails with kAccessDenied while the key has subkeys
    // The key with every key and value below it, in one replacement of the file: a process killed meanwhile
    // leaves the whole tree or none of it. A hive (kAccessDenied) or a missing key is refused before anything
    // is written.
    long deleteTree(const std::string& key);
    long subkeys(const std::string& key, std::vector<std::string>& out); // names as written
    long values(const std::string& key, std::vector<RegValue>& out); // in name order (ignoring case)

    // Typed shortcuts; kInvalidData when the value has another type.
    long getString(const std::string& key, const std::string& name, std::string& out);
    long getDword(const std::string& key, const std::string& name, std::uint32_t& out);

private:
    long fail(long code, std::string message);
    template <typename Operation>
    long onKey(const std::string& key, bool write, Operation operation);
    template <typename Operation>
    long readKey(const std::string& key, Operation operation);
    template <typename T>
    long getTyped(const std::string& key, const std::string& name, T& out);

    std::filesystem::path m_file;
    bool m_inSystemRoot = false;
    std::uint64_t m_maxFileBytes;
    std::string m_lastError;
};

} // namespace plat
