#include "corvid/Recorder.h"

#include "corvid/CorvidApi.h"
#include "corvid/Text.h"

#include <boost/property_tree/stream_translator.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <locale>

namespace fs = std::filesystem;

namespace corvid {

namespace {
using Path = Tree::path_type;

Path makePath(const std::wstring& section, const std::wstring& key, const wchar_t* leaf = nullptr)
{
    std::wstring text = section + L'.' + key;
    if (leaf)
        text += std::wstring(L".") + leaf;
    return Path(text, L'.');
}

// A path element is what lies between two dots; an empty one (a leading, doubled or trailing dot, or an
// empty section or key) names no node, and the tree refuses such a path by aborting the whole process.
bool hasEmptyElement(const std::wstring& text)
{
    return text.empty() || text.front() == L'.' || text.back() == L'.'
        || text.find(L"..") != std::wstring::npos;
}

// A name is a file in the folder, never a way out of it.
bool isPlainFileName(const std::wstring& name)
{
    return name.find(L'/') == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

bool allAsciiDigits(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Digits only (checked by the caller); empty or beyond int32 fails.
bool parseInt32(const std::wstring& digits, int32_t& out)
{
    if (digits.empty())
        return false;
    int64_t value = 0;
    for (wchar_t c : digits) {
        value = value * 10 + (c - L'0');
        if (value > std::numeric_limits<int32_t>::max())
            return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

// An array of plain values: appending one child gives the same node as rebuilding it from its texts.
bool isPlainArray(const Tree& node)
{
    if (!node.data().empty())
        return false;
    return std::all_of(node.begin(), node.end(),
        [](const Tree::value_type& child) { return child.first.empty() && child.second.empty(); });
}

bool contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}
} // namespace

bool Recorder::keyMatches(const char16_t* callerKey)
{
    if (!callerKey)
        return false;
    // Stops at the first difference, so a shorter key is never read past its NUL.
    for (int i = 0; i < kCallerKeyUnits; ++i) {
        if (callerKey[i] != kCallerKey[i])
            return false;
    }
    return true;
}

fs::path Recorder::pathOf(const std::wstring& name) const
{
    return fs::path(utf8FromUnits(m_folder) + "/" + utf8FromUnits(name));
}

Recorder::FileEntry* Recorder::find(const std::wstring& name)
{
    auto it
        = std::find_if(m_files.begin(), m_files.end(), [&](const FileEntry& e) { return e.name == name; });
    return it == m_files.end() ? nullptr : &*it;
}

int32_t Recorder::createFiles(const std::vector<std::wstring>& names, const std::wstring& folder)
{
    m_folder = folder;
    if (m_folder.empty())
        return kFailed;
    if (!std::all_of(names.begin(), names.end(), isPlainFileName))
        return kFailed;
    try {
        const fs::path dir(utf8FromUnits(m_folder));
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            fs::create_directories(dir, ec);
            if (ec || !fs::is_directory(dir, ec))
                return kFailed;
        }
        for (const auto& name : names) {
            if (contains(name, L"csv")) {
                m_files.push_back({ name, Kind::Csv, {}, {} });
            } else if (contains(name, L"json")) {
                m_files.push_back({ name, Kind::Json, {}, loadJsonFile(pathOf(name)) });
            }
        }
    } catch (...) {
        return kFailed;
    }
    return kOk;
}

int32_t Recorder::addJsonInfo(const std::wstring& fileName, const std::wstring& section,
    const std::wstring& key, const std::wstring& kind, const std::wstring& value)
{
    FileEntry* entry = find(fileName);
    if (!entry || hasEmptyElement(section) || hasEmptyElement(key))
        return kFailed;
    // Each "." opens a level; the leaf the kind adds and an array's elements are two more.
    const auto levels
        = std::count(section.begin(), section.end(), L'.') + std::count(key.begin(), key.end(), L'.') + 4;
    if (levels > kMaxDepth)
        return kFailed;
    Tree& tree = entry->tree;

    if (kind.empty()) {
        const Path path = makePath(section, key);
        // The first value wins.
        if (!tree.get_child_optional(path))
            tree.put(path, value);
        return kOk;
    }

    if (kind == L"Supported") {
        if (!allAsciiDigits(value)) {
            std::fputs("this got hit\n", stdout);
            std::fflush(stdout);
            return kOk;
        }
        const Path path = makePath(section, key, L"Supported");
        const boost::property_tree::stream_translator<wchar_t, std::char_traits<wchar_t>,
            std::allocator<wchar_t>, int32_t>
            asInt(std::locale::classic());
        if (auto old = tree.get_optional<int32_t>(path, asInt)) {
            int32_t parsed = 0;
            if (!parseInt32(value, parsed))
                return kFailed;
            tree.put(path, std::to_wstring(*old | parsed));
        } else {
            tree.put(path, value);
        }
        return kOk;
    }

    if (kind == L"Value") {
        const Path path = makePath(section, key, L"Value");
        auto existing = tree.get_child_optional(path);
        if (existing && isPlainArray(*existing)) {
            if (existing->empty() || existing->back().second.data() != value)
                existing->push_back({ std::wstring(), Tree(value) });
            return kOk;
        }
        std::vector<std::wstring> texts;
        if (existing) {
            for (const auto& child : *existing)
                texts.push_back(child.second.data());
        }
        if (!texts.empty() && texts.back() == value)
            return kOk;
        texts.push_back(value);
        Tree array;
        for (auto& text : texts)
            array.push_back({ std::wstring(), Tree(std::move(text)) });
        tree.put_child(path, array);
        return kOk;
    }

    return kFailed;
}

int32_t Recorder::addCsvInfo(const std::wstring& fileName, const std::vector<std::wstring>& lines)
{
    FileEntry* entry = find(fileName);
    if (!entry)
        return kFailed;
    entry->lines.insert(entry->lines.end(), lines.begin(), lines.end());
    return kOk;
}

void Recorder::writeCsv(const fs::path& path, const std::vector<std::wstring>& lines)
{
    // Appending through a rewrite of the whole file keeps it whole if the write fails half-way.
    std::string bytes;
    std::error_code ec;
    // Only a file of our own has lines to keep; a link in its place is replaced like a missing file.
    if (fs::symlink_status(path, ec).type() == fs::file_type::regular && !readFileBytes(path, bytes))
        return;
    for (const auto& line : lines)
        bytes += utf8FromUnits(line) + "\r\n";
    replaceFile(path, bytes);
}

void Recorder::writeJson(const fs::path& path, const Tree& tree)
{
    std::string text;
    try {
        text = renderJson(tree);
    } catch (const boost::property_tree::ptree_error&) {
        // A tree that cannot be written as JSON leaves the file as it was.
        return;
    }
    replaceFile(path, text);
}

int32_t Recorder::flushFiles()
{
    if (m_files.empty())
        return kFailed;
    // Without a folder there is nowhere to write: never fall back to the filesystem root.
    if (!m_folder.empty()) {
        for (const auto& entry : m_files) {
            try {
                const fs::path path = pathOf(entry.name);
                if (entry.kind == Kind::Csv)
                    writeCsv(path, entry.lines);
                else
                    writeJson(path, entry.tree);
            } catch (...) {
                // An unwritable file does not stop the others; the table is emptied all the same.
            }
        }
    }
    m_files.clear();
    return kOk;
}

} // namespace corvid
