#pragma once

// The stress library's C interface: the Stress program binds these two functions by name.

#include <stdint.h>

#if defined(__GNUC__)
#define KROVCST_EXPORT __attribute__((visibility("default")))
#else
#define KROVCST_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Result codes of krovcst_run. 0 means the test passed; every failure stays within 1-255 so that the
// Stress program can hand it on as its exit code unchanged.
enum krovcst_result {
    KROVCST_PASSED = 0,
    KROVCST_BAD_ARGUMENT = 2, // seconds below 0, or a mode other than 0, 1, 2
    KROVCST_BAD_CORE_RANGE = 3, // a core below 0 (other than -1, -1), past the last one, or reversed
    KROVCST_NO_MEMORY = 4, // the memory test's buffer could not be had
    KROVCST_THREAD_FAILURE = 5, // a load thread could not be started
    KROVCST_STATE_UNREADABLE = 6, // the machine profile or the offsets in force could not be read
    KROVCST_ARITHMETIC_ERROR = 16, // the arithmetic kernel computed a wrong value
    KROVCST_MEMORY_ERROR = 17, // a memory pattern read back differently
    KROVCST_UNSTABLE_CORE = 18, // a chosen core runs with a curve offset deeper than its floor
    KROVCST_INTERNAL_ERROR = 99
};

// The library's version text; static, never freed by the caller.
KROVCST_EXPORT const char* krovcst_version(void);

// Loads the logical processors firstCore..lastCore (both -1: all of them) for `seconds` seconds
// (0: one short pass) with mode 0 (arithmetic), 1 (memory pattern) or 2 (both). logLevel 1-4 sets how
// much it tells on standard error; it writes nothing on standard output. Blocks until the test is over.
KROVCST_EXPORT int32_t krovcst_run(
    int32_t firstCore, int32_t lastCore, int32_t seconds, int32_t mode, int32_t logLevel);

#ifdef __cplusplus
}
#endif
