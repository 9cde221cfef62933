#pragma once

#include "corvid/CorvidApi.h"
#include "corvid/JsonFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace corvid {

// The recorder's state: the output folder and the table of files collected in memory until a flush.
// All strings are UTF-16 units (Text.h). Results are kOk or kFailed. Not thread-safe: one caller thread.
class Recorder {
public:
    enum class Kind { Csv = 0, Json = 1 };

    struct FileEntry {
        std::wstring name;
        Kind kind = Kind::Json;
        std::vector<std::wstring> lines;
        Tree tree;
    };

    // Compares unit by unit over the 32 digits and the terminating NUL.
    static bool keyMatches(const char16_t* callerKey);

    int32_t createFiles(const std::vector<std::wstring>& names, const std::wstring& folder);
    int32_t addJsonInfo(const std::wstring& fileName, const std::wstring& section, const std::wstring& key,
        const std::wstring& kind, const std::wstring& value);
    int32_t addCsvInfo(const std::wstring& fileName, const std::vector<std::wstring>& lines);
    int32_t flushFiles();

    // Where an entry's file lives: the folder and the name joined with "/", as UTF-8.
    std::filesystem::path pathOf(const std::wstring& name) const;

    const std::vector<FileEntry>& files() const { return m_files; }
    const std::wstring& folder() const { return m_folder; }

private:
    FileEntry* find(const std::wstring& name);
    static void writeCsv(const std::filesystem::path& path, const std::vector<std::wstring>& lines);
    static void writeJson(const std::filesystem::path& path, const Tree& tree);

    std::wstring m_folder;
    std::vector<FileEntry> m_files;
};

} // namespace corvid
