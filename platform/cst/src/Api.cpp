#include "StressRun.h"
#include "krovcst/krovcst.h"

#include <cstdio>
#include <exception>

extern "C" {

const char* krovcst_version(void)
{
    return TM_CST_VERSION;
}

int32_t krovcst_run(int32_t firstCore, int32_t lastCore, int32_t seconds, int32_t mode, int32_t logLevel)
{
    // Nothing may cross the C boundary; an unexpected failure still ends as a failed test.
    try {
        return cst::runStress({ firstCore, lastCore, seconds, mode, logLevel });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "krovcst: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "krovcst: unexpected failure\n");
    }
    return KROVCST_INTERNAL_ERROR;
}
}
