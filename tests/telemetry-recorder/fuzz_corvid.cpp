// Drives the exports with random file names, sections, keys, kinds and values (any UTF-16 units, dots
// and surrogates included), sometimes over a random existing file, then reads the flushed file back with
// the recorder's own reader: what it wrote must parse and render to the very same bytes.
#include "corvid/CorvidApi.h"
#include "corvid/JsonFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const fs::path& folder()
{
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "corvid-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

std::u16string randomText(FuzzedDataProvider& data)
{
    static const char16_t common[]
        = { u'a', u'b', u'.', u'"', u'\\', u'/', u'\n', u'7', 0xE9, 0x30D5, 0xD83D, 0xDE00, 0xDC00, 0xFFFF };
    std::u16string text;
    const auto length = data.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t i = 0; i < length; ++i) {
        char16_t unit = data.ConsumeBool() ? data.PickValueInArray(common) : data.ConsumeIntegral<char16_t>();
        text += unit ? unit : u'0';
    }
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const fs::path file = folder() / "f.json";
    std::error_code ec;
    if (data.ConsumeBool() || fs::file_size(file, ec) > 65536)
        fs::remove(file, ec);
    if (data.ConsumeBool()) {
        std::ofstream(file, std::ios::binary) << data.ConsumeRandomLengthString(1024);
    }

    const std::u16string folder16 = [] {
        const std::string narrow = folder().string();
        return std::u16string(narrow.begin(), narrow.end());
    }();
    const char16_t* names[] = { u"f.json", u"g.csv", u"skipped" };
    if (CreateFiles(names, folder16.c_str(), 3, corvid::kCallerKey) != corvid::kOk)
        std::abort();

    static const char16_t* const kinds[] = { u"", u"Supported", u"Value", u"value" };
    while (data.remaining_bytes() > 0) {
        const std::u16string section = randomText(data);
        const std::u16string key = randomText(data);
        const std::u16string kind = data.ConsumeIntegralInRange(0, 7) == 0
            ? randomText(data)
            : std::u16string(data.PickValueInArray(kinds));
        std::u16string value = randomText(data);
        if (data.ConsumeBool())
            value = std::u16string(1, static_cast<char16_t>(u'0' + data.ConsumeIntegralInRange(0, 9)));
        const char16_t* target = data.ConsumeIntegralInRange(0, 5) == 0 ? u"g.csv" : u"f.json";
        AddJSONInfo(target, section.c_str(), key.c_str(), kind.c_str(), value.c_str(), corvid::kCallerKey);
    }
    std::string before;
    corvid::readFileBytes(file, before);
    if (FlushFiles(corvid::kCallerKey) != corvid::kOk)
        std::abort();

    std::string written;
    if (corvid::readFileBytes(file, written) && written != before) {
        // The recorder replaced the file: its text must read back to the same bytes.
        corvid::Tree tree;
        if (!corvid::parseJson(written, tree))
            std::abort();
        std::string again;
        try {
            again = corvid::renderJson(tree);
        } catch (...) {
            std::abort();
        }
        if (again != written)
            std::abort();
    }
    return 0;
}
