#include "corvid/JsonFile.h"

#include "corvid/Text.h"

#include <boost/property_tree/json_parser.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <locale>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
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
    std::wostringstream out;
    out.imbue(std::locale::classic());
    boost::property_tree::write_json(out, tree, true);
    // The writer leaves units up to 0xFF as they are and escapes all others, so the text holds no
    // surrogates and converts to UTF-8 without loss.
    return utf8FromUnits(out.str());
}

bool replaceFile(const fs::path& path, std::string_view bytes)
{
    static std::atomic<unsigned> counter { 0 };
    const fs::path temp = path.parent_path()
        / ("." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "-"
            + std::to_string(counter++));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Readable by everybody and writable by the program alone, whatever the umask and whatever stood at the
    // path before: the rename replaces a link there instead of writing through it.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace corvid
