// A recorder that lacks AddJSONInfo: it only counts the calls it gets, in a file named by the
// environment variable CORVID_PARTIAL_LOG.
#include "corvid/CorvidApi.h"

#include <cstdlib>
#include <fstream>

namespace {
void note(const char* call)
{
    if (const char* file = std::getenv("CORVID_PARTIAL_LOG"))
        std::ofstream(file, std::ios::app) << call << '\n';
}
} // namespace

extern "C" {
CORVID_EXPORT int32_t CreateFiles(const char16_t**, const char16_t*, int, const char16_t*)
{
    note("CreateFiles");
    return 0;
}
CORVID_EXPORT int32_t FlushFiles(const char16_t*)
{
    note("FlushFiles");
    return 0;
}
}
