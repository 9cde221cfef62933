#include "corvid/JsonFile.h"

#include "corvid/Text.h"
#include "platform/TemporaryFiles.h"

#include <boost/property_tree/json_parser.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <locale>
#include <sstream>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace corvid {

namespace {
// The parser combines \u surrogate pairs into one wchar_t; bring every key and value back to units.
Tree toUnits(const Tree& node)
{
    Tree out(unitsFromCodePoints(node.data()));
    for (const auto& [key, child] : node)
        out.push_back({ unitsFromCodePoints(key), toUnits(child) });
    return out;
}

// The text the property-tree JSON writer gives, built straight into UTF-8 bytes: the file's layout and
// escapes stay byte for byte what they were, without a wide-character stream and a second copy in UTF-8.
// The writer keeps units up to 0xFF as they are (here: their UTF-8 form), escapes the quote, the
// backslash, the slash and the usual control characters by letter, and every other unit as \uXXXX.
constexpr char kHexDigits[] = "0123456789ABCDEF";

constexpr bool keptAsIs(unsigned unit)
{
    return unit == 0x20 || unit == 0x21 || (unit >= 0x23 && unit <= 0x2E) || (unit >= 0x30 && unit <= 0x5B)
        || (unit >= 0x5D && unit <= 0xFF);
}

constexpr char escapeLetter(unsigned unit)
{
    switch (unit) {
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    case '/':
        return '/';
    case '"':
        return '"';
    case '\\':
        return '\\';
    default:
        return 0;
    }
}

// Bytes a unit below 0x100 takes in the file; every unit above takes six (\uXXXX).
constexpr auto kEncodedLengths = [] {
    std::array<unsigned char, 0x100> lengths {};
    for (unsigned unit = 0; unit < 0x100; ++unit)
        lengths[unit] = keptAsIs(unit) ? (unit < 0x80 ? 1 : 2) : escapeLetter(unit) ? 2 : 6;
    return lengths;
}();

// The unit as the writer sees it: UTF-16 units, anything wider held at 0xFFFF.
unsigned unitOf(wchar_t c)
{
    return std::min<unsigned>(static_cast<unsigned>(static_cast<std::make_unsigned_t<wchar_t>>(c)), 0xFFFF);
}

std::size_t encodedLength(unsigned unit)
{
    return unit < 0x100 ? kEncodedLengths[unit] : 6;
}

// Writes the unit's encodedLength(unit) bytes at `at`; returns the end.
char* encodeUnit(unsigned unit, char* at)
{
    switch (encodedLength(unit)) {
    case 1:
        *at++ = static_cast<char>(unit);
        break;
    case 2:
        if (keptAsIs(unit)) {
            *at++ = static_cast<char>(0xC0 | (unit >> 6));
            *at++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            *at++ = '\\';
            *at++ = escapeLetter(unit);
        }
        break;
    default:
        *at++ = '\\';
        *at++ = 'u';
        *at++ = kHexDigits[unit >> 12];
        *at++ = kHexDigits[(unit >> 8) & 0xF];
        *at++ = kHexDigits[(unit >> 4) & 0xF];
        *at++ = kHexDigits[unit & 0xF];
        break;
    }
    return at;
}

std::size_t quotedLength(const std::wstring& text)
{
    std::size_t length = 2;
    for (const wchar_t c : text)
        length += encodedLength(unitOf(c));
    return length;
}

void appendQuoted(std::string& out, const std::wstring& text)
{
    const std::size_t start = out.size();
    out.resize(start + quotedLength(text));
    char* at = out.data() + start;
    *at++ = '"';
    for (const wchar_t c : text)
        at = encodeUnit(unitOf(c), at);
    *at = '"';
}

// Below the root, a node without children is a value and one whose children all have empty keys an
// array; everything else, the root always, is an object.
enum class Shape { Value, Array, Object };

Shape shapeOf(const Tree& node, int indent)
{
    if (indent == 0)
        return Shape::Object;
    if (node.empty())
        return Shape::Value;
    for (const auto& child : node) {
        if (!child.first.empty())
            return Shape::Object;
    }
    return Shape::Array;
}

// The length of a node's text, so the whole file is made in one piece of memory, and the shape of every
// node in the order they are written, so writing them needs no second look at their children. A node with
// a value and children, or a value on the root, has no JSON form: `writable` turns false.
std::size_t measure(const Tree& node, int indent, std::vector<Shape>& shapes, bool& writable)
{
    if (!node.data().empty() && (indent == 0 || !node.empty()))
        writable = false;
    const Shape shape = shapeOf(node, indent);
    shapes.push_back(shape);
    if (shape == Shape::Value)
        return quotedLength(node.data());
    // Brackets, the line break after the opening one and the indent before the closing one; each member's
    // indent and line break, and "," between members.
    std::size_t length = 3 + 4 * std::size_t(indent) + (node.empty() ? 0 : node.size() - 1);
    for (const auto& [key, child] : node) {
        length += 4 * std::size_t(indent + 1) + 1;
        if (shape == Shape::Object)
            length += quotedLength(key) + 2; // ": "
        length += measure(child, indent + 1, shapes, writable);
    }
    return length;
}

struct Writer {
    std::string& out;
    const std::vector<Shape>& shapes;
    std::size_t next = 0;

    void write(const Tree& node, int indent)
    {
        const Shape shape = shapes[next++];
        if (shape == Shape::Value) {
            appendQuoted(out, node.data());
            return;
        }
        out += shape == Shape::Array ? '[' : '{';
        out += '\n';
        for (auto it = node.begin(); it != node.end();) {
            out.append(4 * std::size_t(indent + 1), ' ');
            if (shape == Shape::Object) {
                appendQuoted(out, it->first);
                out += ": ";
            }
            write(it->second, indent + 1);
            if (++it != node.end())
                out += ',';
            out += '\n';
        }
        out.append(4 * std::size_t(indent), ' ');
        out += shape == Shape::Array ? ']' : '}';
    }
};
} // namespace

int nestingDepth(std::wstring_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (inString) {
            if (c == L'\\')
                ++i;
            else if (c == L'"')
                inString = false;
        } else if (c == L'"') {
            inString = true;
        } else if (c == L'[' || c == L'{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == L']' || c == L'}') {
            --depth;
        }
    }
    return deepest;
}

bool parseJson(std::string_view utf8, Tree& out)
{
    out.clear();
    out.data().clear();
    std::wstring text = codePointsFromUtf8(utf8);
    if (!text.empty() && text.front() == 0xFEFF)
        text.erase(0, 1);
    if (nestingDepth(text) > kMaxDepth)
        return false;
    std::wistringstream in(text);
    // The stream converts nothing, but keep the process locale out of it all the same.
    in.imbue(std::locale::classic());
    Tree parsed;
    try {
        boost::property_tree::read_json(in, parsed);
    } catch (const boost::property_tree::ptree_error&) {
        return false;
    }
    if (!parsed.data().empty())
        return false;
    out = toUnits(parsed);
    return true;
}

bool readFileBytes(const fs::path& path, std::string& out)
{
    // Only the file itself: a link in its place could show us (and then the copy we write) another file,
    // and a FIFO would block the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info { };
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string bytes;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (ok)
        out = std::move(bytes);
    return ok;
}

Tree loadJsonFile(const fs::path& path)
{
    Tree tree;
    std::string bytes;
    if (readFileBytes(path, bytes))
        parseJson(bytes, tree);
    return tree;
}

std::string renderJson(const Tree& tree)
{
    bool writable = true;
    std::vector<Shape> shapes;
    const std::size_t length = measure(tree, 0, shapes, writable) + 1;
    if (!writable)
        throw boost::property_tree::json_parser_error(
            "ptree contains data that cannot be represented in JSON format", std::string(), 0);
    std::string out;
    out.reserve(length);
    Writer { out, shapes }.write(tree, 0);
    out += '\n';
    return out;
}

bool replaceFile(const fs::path& path, std::string_view bytes)
{
    // Readable by everybody and writable by the program alone, whatever the umask and whatever stood at the
    // path before: the rename replaces a link there instead of writing through it.
    return plat::replaceFile(path, bytes, 0644);
}

} // namespace corvid
