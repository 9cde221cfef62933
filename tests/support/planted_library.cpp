// A library an attacker might leave where the program should never look for one. Loading it runs its
// constructor, which appends one line to the file named by TM_PLANTED_MARKER, so a test can tell that it
// was loaded even when the loader then refuses it. It carries the entry points the program's loaders look
// up, so that nothing after the load stops a careless loader early.
#include <cstdio>
#include <cstdlib>

namespace {
__attribute__((constructor)) void recordLoading()
{
    if (const char* marker = std::getenv("TM_PLANTED_MARKER")) {
        if (FILE* file = std::fopen(marker, "a")) {
            std::fputs("loaded\n", file);
            std::fclose(file);
        }
    }
}
} // namespace

extern "C" {
__attribute__((visibility("default"))) void* GetPlatform()
{
    return nullptr;
}
__attribute__((visibility("default"))) int CreateFiles(const void*, const void*, int, const void*)
{
    return 0;
}
__attribute__((visibility("default"))) int AddJSONInfo(
    const void*, const void*, const void*, const void*, const void*, const void*)
{
    return 0;
}
__attribute__((visibility("default"))) int FlushFiles(const void*)
{
    return 0;
}
}
