// Feeds arbitrary description texts to the versioninfo.xml reader and the version comparison.
#include "VersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

// The fuzzer looks for crashes, hangs and sanitizer reports, so the answers are dropped and 0 is
// returned for any input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto tokens = tqi::tokenize(tqi::joinLines(in));
    // The empty name accepts a block whatever its processors are, so the comparisons are reached
    // more easily than with the two real names.
    for (const char* codeName : { "", "QUARTZ", "ONYX" }) {
        if (const auto block = tqi::findProductBlock(tokens, "Valmor Tunemark", codeName)) {
            tqi::compareVersions(block->version, block->installerSize);
            tqi::isNotOlder(block->checksum, block->version);
            tqi::StatusInputs inputs { block->version, true, block->releaseDate, block->downloadLocation };
            tqi::decideStatus(inputs);
        }
    }
    for (const auto& token : tokens)
        tqi::tokenText(token);
    return 0;
}
