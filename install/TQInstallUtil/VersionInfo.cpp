/*
 * Turns the text of an installer description into tokens, picks one product block out of them, and
 * reduces a set of version strings to a status number. joinLines flattens a stream, tokenize cuts
 * text at tabs, and findProductBlock compares whole tokens with productTag and strips the markup
 * from the fields with tokenText. Version comparison runs through compareComponents, which
 * compareVersions and isNotOlder wrap with different results. decideStatus builds on
 * compareVersions and needs only its inputs and an optional log function, so no state is kept
 * between calls.
 */
#include "VersionInfo.h"

#include <cstdint>

namespace tqi {

std::string joinLines(std::istream& in)
{
    std::string joined;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Nothing is put between the lines, so only tabs already in the text keep neighbouring
        // elements apart for tokenize; an element that starts its line without a tab runs on from
        // the line before.
        joined += line;
    }
    return joined;
}

std::vector<std::string> tokenize(const std::string& text)
{
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of('\t', pos);
        if (start == std::string::npos)
            break;
        const std::size_t end = text.find('\t', start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // After the last token end is npos, the largest size_t, which fails the loop test and ends
        // the loop.
        pos = end;
    }
    return tokens;
}

std::string tokenText(const std::string& token)
{
    const std::size_t open = token.find('>');
    // For "<version>2.14.0</version>" open is 8, start is 9 and close is 15, which gives the six
    // characters "2.14.0".
    const std::size_t start = open == std::string::npos ? 0 : open + 1;
    const std::size_t close = token.find('<', start);
    return token.substr(start, close == std::string::npos ? std::string::npos : close - start);
}

std::string productTag(const std::string& label)
{
    return "<product label=\"" + label + "\">";
}

std::optional<ProductBlock> findProductBlock(
    const std::vector<std::string>& tokens, const std::string& label, const std::string& codeName)
{
    // The tag, six texts read by position and the block's closing tag.
    constexpr std::size_t kBlockTokens = 8;
    const std::string tag = productTag(label);
    std::size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i] != tag) {
            ++i;
            continue;
        }
        // i is below the size here, so the unsigned subtraction cannot wrap. With 10 tokens and
        // the tag at 3, only 7 remain and the search ends.
        if (tokens.size() - i < kBlockTokens)
            return std::nullopt; // cut short: its fields would lie past the end
        const std::string processors = tokenText(tokens[i + 1]);
        if (codeName.empty() || processors.find(codeName) != std::string::npos) {
            return ProductBlock { processors, tokenText(tokens[i + 2]), tokenText(tokens[i + 3]),
                tokenText(tokens[i + 4]), tokenText(tokens[i + 5]), tokenText(tokens[i + 6]) };
        }
        // A block for other processors is skipped whole, and the search goes on for a later block
        // with the same label.
        i += kBlockTokens;
    }
    return std::nullopt;
}

namespace {

// Walks a dotted version one component at a time. Values wrap as unsigned 32-bit numbers, so a component of
// many digits (or a stray character) gives some value but never undefined behaviour.
class Components {
public:
    explicit Components(const std::string& text)
        : m_text(text)
    {
    }
    bool done() const { return m_pos >= m_text.size(); }
    std::uint32_t next()
    {
        // An empty component reads as 0, so "2..1" yields 2, 0, 1.
        std::uint32_t value = 0;
        while (m_pos < m_text.size() && m_text[m_pos] != '.') {
            value = value * 10u + static_cast<std::uint32_t>(static_cast<unsigned char>(m_text[m_pos]) - '0');
            ++m_pos;
        }
        if (m_pos < m_text.size())
            ++m_pos; // the "."
        return value;
    }

private:
    // Held by reference, so the string must outlive the walker; compareComponents walks its own
    // arguments, which last for the call.
    const std::string& m_text;
    std::size_t m_pos = 0;
};

// -1, 0 or 1 like a three-way comparison of the component lists.
int compareComponents(const std::string& a, const std::string& b)
{
    Components left(a);
    Components right(b);
    // Both sides advance together and a finished one supplies 0: "2.14" equals "2.14.0", and "2.9"
    // is older than "2.14" because 9 is below 14.
    while (!left.done() || !right.done()) {
        const std::uint32_t x = left.done() ? 0 : left.next();
        const std::uint32_t y = right.done() ? 0 : right.next();
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

} // namespace

int compareVersions(const std::string& a, const std::string& b)
{
    // Decided before a is looked at, so even an empty a gives 1 here.
    if (b.empty() || b == "0.0.0.0")
        return 1;
    const int order = compareComponents(a, b);
    return order > 0 ? 1 : order < 0 ? 2 : 5;
}

bool isNotOlder(const std::string& a, const std::string& b)
{
    // The special case of compareVersions does not apply: an empty b counts as all zeros, so two
    // empty strings give true.
    return compareComponents(a, b) >= 0;
}

int decideStatus(const StatusInputs& in, const std::function<void(const std::string&)>& logLine)
{
    auto log = [&logLine](const std::string& text) {
        // Calling an empty std::function throws, so this test is what lets callers leave the log
        // out.
        if (logLine)
            logLine(text);
    };
    const bool line214 = in.latestVersion.find("2.14") != std::string::npos;
    if (!in.productInstalled) {
        log("Product is not installed");
        if (in.packageVersion.empty()) {
            log("Installer version is 0");
            log("2 11 Installer version compare status: 2");
            return 2;
        }
        if (in.firstLegacyGroup)
            return 4;
        if (line214 && in.secondLegacyGroup)
            return 3;
        const int r = compareVersions(in.latestVersion, in.packageVersion);
        log("2 22 Installer version compare status: " + std::to_string(r));
        // Without an installed product, equality is reported as 2: latest 2.12 and package 2.12
        // compare as 5 and return 2.
        const int status = r == 5 ? 2 : r;
        log("2 33 Installer version compare status: " + std::to_string(status));
        return status;
    }

    log("Product is installed");
    const int r = compareVersions(in.latestVersion, in.installedVersion);
    log("111 Installer version compare status: " + std::to_string(r));
    // An empty package version must not reach the comparisons below, where compareVersions would
    // answer 1 for it.
    const bool withPackage = in.compareWithPackage && !in.packageVersion.empty();
    if (r == 1 && in.firstLegacyGroup)
        return 4;
    if (r == 1 && line214 && in.secondLegacyGroup)
        return 3;
    // With latest 2.12, installed 2.10 and package 2.12, r is 1 but r2 is 5, so the result is 2:
    // the package at hand already brings the latest version.
    if (r == 1 && withPackage) {
        const int r2 = compareVersions(in.latestVersion, in.packageVersion);
        log("1 22 Installer version compare status: " + std::to_string(r2));
        return r2 == 5 ? 2 : r2;
    }
    // Here r2 is returned unmapped, so 5 stays 5 when the installed product, the package and the
    // latest version all agree.
    if (r == 5 && !in.firstLegacyGroup && !in.secondLegacyGroup && withPackage) {
        const int r2 = compareVersions(in.latestVersion, in.packageVersion);
        log("1 33 Installer version compare status: " + std::to_string(r2));
        return r2;
    }
    return r;
}

} // namespace tqi
