/*
 * Fetches an http or https address into a temporary file and renames it over the target only after
 * the whole transfer has succeeded. One Transfer object carries the file, the byte limit, the
 * progress state and the cancel flag to the two curl callbacks, either of which can end the
 * transfer. Separate helpers turn a written size into a byte limit and look for a default route in
 * the system's routing table.
 */
#include "Download.h"

#include "platform/TemporaryFiles.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <locale>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tqi {

namespace {

// A transfer that stalls below this rate for this long is given up, so a dead server cannot block the
// caller's thread for ever.
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 60;
constexpr long kConnectTimeoutSeconds = 30;

// Lives on the stack of downloadToFile, which is enough because curl_easy_perform runs both
// callbacks before it returns. The reported fraction starts below zero so that a first fraction of
// 0 is still passed on.
struct Transfer {
    FILE* file = nullptr;
    const ProgressFunction* progress = nullptr;
    float reported = -1.0f;
    std::uint64_t received = 0;
    std::uint64_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t writeBlock(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    // The received count never exceeds the limit, so the subtraction below cannot wrap. With a
    // limit of 100 and 90 received, a block of 10 passes and one of 11 is refused.
    const std::uint64_t bytes = static_cast<std::uint64_t>(size) * count;
    // A server that announced no size, or a wrong one, is cut off at the limit all the same.
    if (bytes > transfer->maxBytes - transfer->received) {
        // Returning 0 makes curl stop with a write error; the flag lets downloadToFile tell this
        // from a failed disk write.
        transfer->tooLarge = true;
        return 0;
    }
    transfer->received += bytes;
    return std::fwrite(data, size, count, transfer->file) * size;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    // Called about once a second even while nothing arrives, so a cancel is seen however slow the server.
    if (transfer->cancel && transfer->cancel->load())
        return 1;
    if (transfer->progress == nullptr || !*transfer->progress || total <= 0)
        return 0; // no announced size: nothing sensible to divide by
    const float fraction = static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
    // Only a rise is passed on, so the caller's progress never runs backwards: 50 of 200 bytes
    // reports 0.25, and a repeated call with the same counts stays silent.
    if (fraction > transfer->reported && fraction <= 1.0f) {
        transfer->reported = fraction;
        (*transfer->progress)(fraction);
    }
    return 0;
}

void initialiseCurl()
{
    // Concurrent first downloads wait here until the one global initialisation is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::string encodeAddress(const std::string& address)
{
    // The percent sign passes unchanged so that escapes already present are not encoded twice: "a
    // b%20c" becomes "a%20b%20c".
    static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : address) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || allowed.find(static_cast<char>(c)) != std::string::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

// Returns false with a reason in error, if one was given; until the final rename an existing
// target keeps its old content.
bool downloadToFile(const std::string& address, const fs::path& target, const ProgressFunction* progress,
    const TransferLimits& limits, std::string* error)
{
    auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    if (address.empty())
        return fail("no address");
    initialiseCurl();

    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::path temporaryPath;
    const int fd = plat::createTemporary(target, ".part", temporaryPath);
    const std::string temporary = temporaryPath.string();
    if (fd < 0)
        return fail("cannot create a file in " + target.parent_path().string());
    Transfer transfer;
    transfer.file = ::fdopen(fd, "wb");
    transfer.progress = progress;
    transfer.maxBytes = limits.bytes;
    transfer.cancel = limits.cancel;
    // fdopen takes over the descriptor only when it succeeds, so on failure it must be closed
    // here; afterwards fclose closes it.
    if (!transfer.file) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail("cannot write " + temporary);
    }

    CURL* curl = curl_easy_init();
    char curlError[CURL_ERROR_SIZE] = {};
    const std::string url = encodeAddress(address);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The scheme limit is set for redirects as well, so a server cannot send the transfer on to
    // another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Without this, the error page of a 404 answer would be saved as the target.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // Zero would mean no time limit to curl, so the value is raised to at least one millisecond.
    curl_easy_setopt(
        curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, limits.time.count())));
    // Refuses an announced size over the limit early; writeBlock enforces the limit on what really
    // arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(
            std::min<std::uint64_t>(limits.bytes, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Curl calls onProgress only with this switched off, so cancelling depends on it too.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    curl_off_t total = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_cleanup(curl);

    // The data is pushed to disk before the rename gives it the target's name. Closing is a
    // separate statement so that it happens even if flushing fails.
    const bool written = std::fflush(transfer.file) == 0 && ::fsync(::fileno(transfer.file)) == 0;
    const bool closed = std::fclose(transfer.file) == 0;
    if (code != CURLE_OK || !written || !closed) {
        ::unlink(temporary.c_str());
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return fail("more than " + std::to_string(limits.bytes) + " bytes");
        return fail(code != CURLE_OK ? std::string(curlError[0] ? curlError : curl_easy_strerror(code))
                                     : "cannot write " + temporary);
    }
    ::chmod(temporary.c_str(), 0644);
    // The rename replaces an existing target in one step, so a reader opens either the old file or
    // the complete new one.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return fail("cannot replace " + target.string());
    }
    plat::removeStaleTemporaries(target, ".part");
    // Completes the progress when the last callback fell short of 1; with no announced size
    // nothing was reported, and nothing is now.
    if (progress && *progress && total > 0 && transfer.reported < 1.0f)
        (*progress)(1.0f);
    return true;
}

std::optional<std::uint64_t> statedSizeLimit(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double number = 0;
    std::string unit;
    std::string rest;
    // Exactly one number and one unit are accepted; a negative number, a missing unit or a third
    // word gives no limit.
    if (!(in >> number) || number < 0 || !(in >> unit) || (in >> rest))
        return std::nullopt;
    for (char& c : unit)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, std::uint64_t> units[]
        = { { "b", 1 }, { "byte", 1 }, { "bytes", 1 }, { "kb", 1ull << 10 }, { "kib", 1ull << 10 },
              { "mb", 1ull << 20 }, { "mib", 1ull << 20 }, { "gb", 1ull << 30 }, { "gib", 1ull << 30 } };
    for (const auto& [name, size] : units) {
        // Rounding up and adding one leaves room for a rounded figure: "1.5 MB" gives 3 * 1048576
        // = 3145728 bytes. The bound on the number keeps the product within 64 bits even for
        // gigabytes.
        if (unit == name && number < 1e6)
            return static_cast<std::uint64_t>(std::ceil(number) + 1) * size;
    }
    return std::nullopt;
}

fs::path routeTablePath()
{
    const char* injected = std::getenv("TUNEMARK_ROUTE_TABLE");
    return injected && *injected ? fs::path(injected) : fs::path("/proc/net/route");
}

// No value means the table could not be read or was empty; an empty list means it held titles but
// no routes.
std::optional<std::vector<std::string>> routeDestinations(const fs::path& routeTable)
{
    std::ifstream in(routeTable);
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt; // not even the column titles
    std::vector<std::string> destinations;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string interface;
        std::string destination;
        if (fields >> interface >> destination)
            destinations.push_back(destination);
    }
    return destinations;
}

bool hasDefaultRoute(const fs::path& routeTable)
{
    // An unreadable table counts as having no default route.
    const auto destinations = routeDestinations(routeTable);
    return destinations
        && std::find(destinations->begin(), destinations->end(), "00000000") != destinations->end();
}

} // namespace tqi
