#pragma once

// The telemetry recorder's C interface. Strings crossing it are NUL-terminated UTF-16 (char16_t);
// every export returns 0 for success and 1 for failure, and takes the caller key as its last argument.

#include <cstdint>

#if defined(__GNUC__)
#define CORVID_EXPORT __attribute__((visibility("default")))
#else
#define CORVID_EXPORT
#endif

extern "C" {
CORVID_EXPORT int32_t CreateFiles(
    const char16_t** names, const char16_t* folder, int count, const char16_t* callerKey);
CORVID_EXPORT int32_t AddJSONInfo(const char16_t* fileName, const char16_t* section, const char16_t* key,
    const char16_t* kind, const char16_t* value, const char16_t* callerKey);
CORVID_EXPORT int32_t AddCSVInfo(
    const char16_t* fileName, const char16_t** lines, int count, const char16_t* callerKey);
CORVID_EXPORT int32_t FlushFiles(const char16_t* callerKey);
}

namespace corvid {

using CreateFilesFn = int32_t (*)(const char16_t**, const char16_t*, int, const char16_t*);
using AddJSONInfoFn = int32_t (*)(
    const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*, const char16_t*);
using AddCSVInfoFn = int32_t (*)(const char16_t*, const char16_t**, int, const char16_t*);
using FlushFilesFn = int32_t (*)(const char16_t*);

inline constexpr const char* kCreateFilesName = "CreateFiles";
inline constexpr const char* kAddJSONInfoName = "AddJSONInfo";
inline constexpr const char* kAddCSVInfoName = "AddCSVInfo";
inline constexpr const char* kFlushFilesName = "FlushFiles";

// Shared by the recorder and its one caller; both must be built with the same value. 32 digits + NUL.
inline constexpr char16_t kCallerKey[] = u"7f3c9e21b8d04a6f5e2c1b9a8d7e6f50";
inline constexpr int kCallerKeyUnits = 33;
static_assert(sizeof(kCallerKey) / sizeof(char16_t) == kCallerKeyUnits);

// Results of every export.
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kFailed = 1;

} // namespace corvid
