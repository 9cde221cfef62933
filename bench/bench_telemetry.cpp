// Speed and memory of the telemetry recorder through its exports, as the main program calls it, beside an
// anchor: the same document held by nlohmann-json and written pretty to a temporary file that is then
// renamed over the file (with the same fsync the recorder does).
//
// CPU is the thread's time per flush. Memory is measured in a fresh process of its own, as growth of the
// resident set: held_MB while the records (the document) are in memory, flush_MB what the flush (the
// write) needs on top of them at its peak.
#include "CorvidLibrary.h"
#include "TempInstallation.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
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

// Record i: section i / 100, key i % 100, and by i % 3 a plain value, a "Value" list or a "Supported" mask.
struct Keys {
    std::vector<std::u16string> sections, keys, values;
    Keys()
    {
        for (int i = 0; i < kRecords; ++i) {
            sections.push_back(utf16(section(i)));
            keys.push_back(utf16(key(i)));
            values.push_back(utf16(value(i)));
        }
    }
    static std::string section(int i) { return "Section" + std::to_string(i / 100); }
    static std::string key(int i) { return "Key" + std::to_string(i % 100); }
    static std::string value(int i) { return i % 3 == 2 ? "4" : "value " + std::to_string(i); }
};

// A started file holding kRecords records of the three kinds.
void fill(CorvidLibrary& lib, const std::u16string& folder, const Keys& k)
{
    const char16_t* names[] = { kFile };
    lib.createFiles(names, folder.c_str(), 1, kKey);
    static const char16_t* const kinds[] = { u"", u"Value", u"Supported" };
    for (int i = 0; i < kRecords; ++i)
        lib.addJSONInfo(
            kFile, k.sections[i].c_str(), k.keys[i].c_str(), kinds[i % 3], k.values[i].c_str(), kKey);
}

// The recorder's document, built in nlohmann-json.
nlohmann::ordered_json anchorDocument()
{
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (int i = 0; i < kRecords; ++i) {
        auto& slot = document[Keys::section(i)][Keys::key(i)];
        if (i % 3 == 0)
            slot = Keys::value(i);
        else if (i % 3 == 1)
            slot["Value"] = nlohmann::ordered_json::array({ Keys::value(i) });
        else
            slot["Supported"] = Keys::value(i);
    }
    return document;
}

void writeAnchor(const nlohmann::ordered_json& document, const fs::path& path)
{
    const std::string text = document.dump(4) + "\n";
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) || ::fsync(fd) != 0)
        std::fprintf(stderr, "anchor write failed\n");
    ::close(fd);
    fs::rename(temp, path);
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Peak resident set of this process so far, in KiB.
long peakResidentKiB()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Growth {
    double heldMB = -1; // the records (the document) in memory, before the flush
    double flushMB = -1; // what the flush (the write) needs on top of them at its peak
};

// Runs a probe (see main) in a fresh process of this program: the benchmarks before it have left freed
// memory behind that the work would reuse without growing.
Growth probeGrowth(const char* probe)
{
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --memory-probe " + probe;
    Growth growth;
    if (FILE* out = ::popen(command.c_str(), "r")) {
        if (std::fscanf(out, "%lf %lf", &growth.heldMB, &growth.flushMB) != 2)
            growth = {};
        ::pclose(out);
    }
    return growth;
}

// Fills (builds) and flushes (writes) once, measuring the resident set between the steps.
int runProbe(const std::string& probe)
{
    tmtest::TempInstallation install;
    std::function<void()> build;
    std::function<void()> write;
    std::unique_ptr<CorvidLibrary> lib;
    std::unique_ptr<nlohmann::ordered_json> document;
    const Keys k;
    const std::u16string folder = utf16(install.dir().string());
    if (probe == "recorder") {
        lib = std::make_unique<CorvidLibrary>(install);
        build = [&] { fill(*lib, folder, k); };
        write = [&] { lib->flushFiles(kKey); };
    } else if (probe == "anchor") {
        build = [&] { document = std::make_unique<nlohmann::ordered_json>(anchorDocument()); };
        write = [&] { writeAnchor(*document, install.dir() / "Tunemark.json"); };
    } else {
        return 1;
    }
    const long start = residentKiB();
    build();
    const long built = residentKiB();
    const long peakBefore = peakResidentKiB();
    write();
    const long peak = peakResidentKiB();
    std::printf(
        "%f %f\n", double(built - start) / 1024.0, double(peak - std::max(built, peakBefore)) / 1024.0);
    return 0;
}

void reportMemory(benchmark::State& state, const char* probe)
{
    const Growth growth = probeGrowth(probe);
    state.counters["held_MB"] = growth.heldMB;
    state.counters["flush_MB"] = growth.flushMB;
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
    reportMemory(state, "recorder");
}
BENCHMARK(BM_FlushLargeFile)->Unit(benchmark::kMillisecond);

static void BM_FlushAnchorNlohmann(benchmark::State& state)
{
    tmtest::TempInstallation install;
    const fs::path path = install.dir() / "Tunemark.json";
    const nlohmann::ordered_json document = anchorDocument();
    for (auto _ : state)
        writeAnchor(document, path);
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    reportMemory(state, "anchor");
}
BENCHMARK(BM_FlushAnchorNlohmann)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--memory-probe")
        return runProbe(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
