// Waits for a start file (so that several probes ask at the same moment), asks for a named object, prints
// "1" when it already existed or "0" when this probe made it, and holds it until a release file appears
// (at most a minute). Usage: named_object_probe NAME START_FILE RELEASE_FILE
#include "platform/NamedObject.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace {
void waitFor(const char* file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    waitFor(argv[2]);
    const bool existed = plat::createNamedObject(argv[1]);
    std::printf("%d\n", existed ? 1 : 0);
    std::fflush(stdout);
    waitFor(argv[3]);
    return 0;
}
