// Speed of the telemetry recorder through its exports, as the main program calls it.
#include "CorvidLibrary.h"
#include "TempInstallation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int kRecords = 10000;
const char16_t* const kKey = corvid::kCallerKey;
const char16_t* const kFile = u"Tunemark.json";

std::u16string utf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

struct Keys {
    std::vector<std::u16string> sections, keys, values;
    Keys()
    {
        for (int i = 0; i < kRecords; ++i) {
            sections.push_back(utf16("Section" + std::to_string(i / 100)));
            keys.push_back(utf16("Key" + std::to_string(i % 100)));
            values.push_back(utf16("value " + std::to_string(i)));
        }
    }
};

// A started file holding kRecords records of the three kinds.
void fill(CorvidLibrary& lib, const std::u16string& folder, const Keys& k)
{
    const char16_t* names[] = { kFile };
    lib.createFiles(names, folder.c_str(), 1, kKey);
    static const char16_t* const kinds[] = { u"", u"Value", u"Supported" };
    for (int i = 0; i < kRecords; ++i) {
        const char16_t* value = i % 3 == 2 ? u"4" : k.values[i].c_str();
        lib.addJSONInfo(kFile, k.sections[i].c_str(), k.keys[i].c_str(), kinds[i % 3], value, kKey);
    }
}
} // namespace

static void BM_AddJSONInfoIntoLargeFile(benchmark::State& state)
{
    tmtest::TempInstallation install;
    CorvidLibrary lib(install);
    const Keys k;
    const std::u16string folder = utf16(install.dir().string());
    fill(lib, folder, k);
    static const char16_t* const kinds[] = { u"", u"Value", u"Supported" };
    int i = 0;
    for (auto _ : state) {
        const int n = i++ % kRecords;
        benchmark::DoNotOptimize(lib.addJSONInfo(kFile, k.sections[n].c_str(), k.keys[n].c_str(),
            kinds[n % 3], n % 3 == 2 ? u"8" : k.values[(n * 7) % kRecords].c_str(), kKey));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddJSONInfoIntoLargeFile);

static void BM_FlushLargeFile(benchmark::State& state)
{
    tmtest::TempInstallation install;
    CorvidLibrary lib(install);
    const Keys k;
    const std::u16string folder = utf16(install.dir().string());
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(install.dir() / "Tunemark.json");
        fill(lib, folder, k);
        state.ResumeTiming();
        benchmark::DoNotOptimize(lib.flushFiles(kKey));
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(install.dir() / "Tunemark.json"));
}
BENCHMARK(BM_FlushLargeFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
