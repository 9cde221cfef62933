#pragma once

#include <boost/property_tree/ptree.hpp>

#include <filesystem>
#include <string>
#include <string_view>

// Reading and writing the recorder's JSON files. A file on disk is UTF-8; in memory it is a property
// tree whose keys and values hold UTF-16 units (see Text.h).
namespace corvid {

using Tree = boost::property_tree::wptree;

// The deepest nesting a file or a record path may have. The reader and the writer recurse once per level,
// so a deeper file (a damaged one, say) or path would exhaust the stack instead of being refused.
constexpr int kMaxDepth = 256;

// How deeply arrays and objects nest in JSON text (brackets inside strings do not count).
int nestingDepth(std::wstring_view text);

// Parses UTF-8 JSON text into a tree. Returns false, leaving out empty, when the text is not JSON or is
// a bare value (a file must hold an object or an array to take records), or nests deeper than kMaxDepth.
bool parseJson(std::string_view utf8, Tree& out);

// Reads a file; a missing, unreadable or malformed file gives an empty tree.
Tree loadJsonFile(const std::filesystem::path& path);

// The pretty form: four-space indents, a space after each colon, every value a quoted string, members
// in insertion order and one line end after the closing brace. Throws
// boost::property_tree::json_parser_error when the tree cannot be written as JSON (a node with both a
// value and children).
std::string renderJson(const Tree& tree);

// Replaces the file with the bytes through a temporary file in the same folder and a rename, so the
// old content survives any failure. The new file has mode 0644; a link at the path is replaced, never
// followed. Returns false on failure.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole regular file as bytes, never through a link. Returns false when it cannot be opened or
// read, or is no regular file.
bool readFileBytes(const std::filesystem::path& path, std::string& out);

} // namespace corvid
