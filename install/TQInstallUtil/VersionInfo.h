#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// Reading "versioninfo.xml", the newer-installer description, and comparing dotted versions.
namespace tqi {

// The file's lines joined without their line ends ("\n", "\r\n").
std::string joinLines(std::istream& in);
// Maximal runs of characters other than TAB.
std::vector<std::string> tokenize(const std::string& text);
// What lies between a token's first ">" and the next "<" (from the start without ">", to the end without
// "<").
std::string tokenText(const std::string& token);
// `<product label="LABEL">`
std::string productTag(const std::string& label);

struct ProductBlock {
    std::string processors; // list of processor code names
    std::string version;
    std::string downloadLocation;
    std::string checksum;
    std::string releaseDate;
    std::string installerSize;
};

// The first block for `label` whose processor list contains `codeName` (any block when codeName is empty).
// A block is the tag and seven further tokens; one cut short by the end of the text never matches.
std::optional<ProductBlock> findProductBlock(
    const std::vector<std::string>& tokens, const std::string& label, const std::string& codeName);

// 1: a newer than b (or b empty or "0.0.0.0"), 2: a older, 5: equal. Components are decimal numbers of any
// length compared as unsigned 32-bit values; missing components count as 0.
int compareVersions(const std::string& a, const std::string& b);
// a is not older than b (same component rule; equal counts as not older).
bool isNotOlder(const std::string& a, const std::string& b);

// What the newer-installer check reports once a block matched.
struct StatusInputs {
    std::string latestVersion;
    bool productInstalled = false;
    std::string installedVersion;
    std::string packageVersion;
    bool firstLegacyGroup = false;
    bool secondLegacyGroup = false;
    bool compareWithPackage = false;
};
// Availability status 1-5, writing the check's log lines through `log` when given.
int decideStatus(const StatusInputs& in, const std::function<void(const std::string&)>& log = {});

} // namespace tqi
