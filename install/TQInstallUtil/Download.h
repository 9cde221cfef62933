#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tqi {

// Receives the fraction of a download done, 0 to 1.
using ProgressFunction = std::function<void(float)>;

// Downloads `address` into `target`, replacing an existing file only once the whole transfer has arrived
// (a temporary file beside it, then a rename, which replaces a link at `target` rather than writing through
// it). Only http and https are fetched. With a progress function, the fraction done is reported whenever
// it grows and ends at 1; a server that announces no size gets no fraction. Returns false on any failure,
// with the reason in `error` when given.
bool downloadToFile(const std::string& address, const std::filesystem::path& target,
    const ProgressFunction* progress, std::string* error = nullptr);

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
