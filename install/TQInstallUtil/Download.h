#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tqi {

// Receives the fraction of a download done, 0 to 1.
using ProgressFunction = std::function<void(float)>;

// What one transfer may take: a server that trickles or sends without end is cut off at these bounds.
struct TransferLimits {
    std::chrono::milliseconds time; // the whole transfer, from connecting to the last byte
    std::uint64_t bytes; // the body
    // When given and set, the transfer stops within about a second, as one that failed.
    const std::atomic<bool>* cancel = nullptr;
};

// Downloads `address` into `target`, replacing an existing file only once the whole transfer has arrived
// (a temporary file beside it, then a rename, which replaces a link at `target` rather than writing through
// it). Only http and https are fetched. A transfer that outlasts its time or brings more bytes than allowed
// fails, and nothing of it stays on disk. With a progress function, the fraction done is reported whenever
// it grows and ends at 1; a server that announces no size gets no fraction. Returns false on any failure,
// with the reason in `error` when given.
bool downloadToFile(const std::string& address, const std::filesystem::path& target,
    const ProgressFunction* progress, const TransferLimits& limits, std::string* error = nullptr);

// The byte count of a size as a description states it ("310 MB", "195 KB", "2.5 GB", "800 bytes"), with
// room for the rounding of the stated number: one unit more than stated. Units count in 1024s and their
// letters in any case; nullopt for a text that is no such size.
std::optional<std::uint64_t> statedSizeLimit(const std::string& text);

// The address with blanks and other characters that may not stand in a URL percent-encoded
// ("Valmor Tunemark.exe" -> "Valmor%20Tunemark.exe"); existing escapes stay.
std::string encodeAddress(const std::string& address);

// The route table to read: TUNEMARK_ROUTE_TABLE when set, else /proc/net/route.
std::filesystem::path routeTablePath();
// The destination column of every route, in table order ("00000000" is a default route); nullopt when the
// table cannot be read.
std::optional<std::vector<std::string>> routeDestinations(const std::filesystem::path& routeTable);
// The machine counts as connected when some IPv4 route has the destination 0.0.0.0. An unreadable table
// means not connected.
bool hasDefaultRoute(const std::filesystem::path& routeTable);

} // namespace tqi
