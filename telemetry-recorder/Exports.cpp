// The four C exports. Every one checks the caller key first, rejects null pointers and negative counts,
// and never lets an exception out.
#include "corvid/CorvidApi.h"
#include "corvid/Recorder.h"
#include "corvid/Text.h"

using corvid::kFailed;
using corvid::Recorder;
using corvid::unitsFromUtf16;

namespace {
// The one Recorder behind all four exports, so files registered by CreateFiles are still there
// when later calls add to them or flush them. It is built on first use, which happens inside
// guarded(), so a failing construction comes back as kFailed too.
Recorder& recorder()
{
    static Recorder instance;
    return instance;
}

template <typename Fn> int32_t guarded(Fn&& fn) noexcept
{
    try {
        return fn();
    } catch (...) {
        return kFailed;
    }
}

// Converts a caller's array into `out`, all or nothing: with {"a.csv", null} and count 2 it
// returns false and leaves `out` untouched. A count of 0 gives an empty list, but `items` itself
// must still be non-null.
bool readList(const char16_t** items, int count, std::vector<std::wstring>& out)
{
    if (!items || count < 0)
        return false;
    // Nulls must be caught before converting, because unitsFromUtf16 turns a null into an empty
    // string and the gap would pass as a real entry.
    for (int i = 0; i < count; ++i) {
        if (!items[i])
            return false;
    }
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(unitsFromUtf16(items[i]));
    return true;
}
} // namespace

extern "C" {

int32_t CreateFiles(const char16_t** names, const char16_t* folder, int count, const char16_t* callerKey)
{
    return guarded([&] {
        if (!Recorder::keyMatches(callerKey) || !folder)
            return kFailed;
        std::vector<std::wstring> list;
        if (!readList(names, count, list))
            return kFailed;
        return recorder().createFiles(list, unitsFromUtf16(folder));
    });
}

int32_t AddJSONInfo(const char16_t* fileName, const char16_t* section, const char16_t* key,
    const char16_t* kind, const char16_t* value, const char16_t* callerKey)
{
    return guarded([&] {
        // An empty `kind` is valid and selects the plain first-value-wins entry in addJsonInfo;
        // only a null one is refused.
        if (!Recorder::keyMatches(callerKey) || !fileName || !section || !key || !kind || !value)
            return kFailed;
        return recorder().addJsonInfo(unitsFromUtf16(fileName), unitsFromUtf16(section), unitsFromUtf16(key),
            unitsFromUtf16(kind), unitsFromUtf16(value));
    });
}

int32_t AddCSVInfo(const char16_t* fileName, const char16_t** lines, int count, const char16_t* callerKey)
{
    return guarded([&] {
        if (!Recorder::keyMatches(callerKey) || !fileName)
            return kFailed;
        std::vector<std::wstring> list;
        if (!readList(lines, count, list))
            return kFailed;
        return recorder().addCsvInfo(unitsFromUtf16(fileName), list);
    });
}

int32_t FlushFiles(const char16_t* callerKey)
{
    return guarded([&] {
        if (!Recorder::keyMatches(callerKey))
            return kFailed;
        // Flushing empties the file table, so a second flush in a row returns kFailed until
        // CreateFiles registers files again.
        return recorder().flushFiles();
    });
}

} // extern "C"
