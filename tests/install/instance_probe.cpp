// Loads TQInstallUtil, prints what checkForMultipleInstance answers ("1" or "0") and, when given a release
// file, holds the name until that file appears (at most a minute), so a test can hold the name in another
// process. Usage: instance_probe LIBRARY [RELEASE_FILE]
#include "install/TQInstallUtil.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }
    auto check = reinterpret_cast<tqi::BoolQueryFn>(::dlsym(library, "checkForMultipleInstance"));
    if (!check)
        return 2;
    std::printf("%d\n", check() ? 1 : 0);
    std::fflush(stdout);
    if (argc > 2) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(argv[2]) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}
