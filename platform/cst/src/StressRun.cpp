/*
 * Runs a timed load on a range of logical processors, one thread for each, and reduces the outcome
 * to a single KROVCST_ code. runStress checks the request, reads the core state and fills one
 * Shared object with kernels, reference values, buffer size and deadline, then starts the workers
 * and joins them. Everything in Shared except the failure code must be in place before the first
 * thread starts, because the workers read it without a lock. The failure code is atomic and
 * doubles as the stop signal: once one worker records an error, the others leave after their
 * current pass.
 */
#include "StressRun.h"

#include "ArithmeticKernel.h"
#include "CoreStability.h"
#include "MemoryPattern.h"
#include "krovcst/krovcst.h"
#include "platform/SimulatedPc.h"
#include "platform/StressLoad.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace cst {

namespace {

// Higher levels say more: a request with level 1 prints errors only, and level 0 prints nothing.
enum LogLevel { kError = 1, kInfo = 2, kDebug = 3 };

// Diagnostics go to standard error: standard output belongs to the calling program.
void log(int messageLevel, int wantedLevel, const char* format, ...) __attribute__((format(printf, 3, 4)));
void log(int messageLevel, int wantedLevel, const char* format, ...)
{
    if (wantedLevel < messageLevel)
        return;
    // A longer message is cut to 511 characters. Building the line first lets it go out in one
    // fprintf call, so messages from several threads do not mix within a line.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "krovcst: %s\n", line);
}

struct Shared {
    const RunRequest* request = nullptr;
    // The two kernel pointers stay null when the mode leaves that half out, so load() must test
    // the mode before using them.
    const ArithmeticKernel* arithmetic = nullptr;
    const MemoryKernel* memory = nullptr;
    std::vector<double> expected;
    std::size_t memoryBytesPerThread = 0;
    std::chrono::steady_clock::time_point deadline;
    std::atomic<std::int32_t> failure { KROVCST_PASSED };

    void fail(std::int32_t code)
    {
        // The exchange succeeds only while no failure is recorded, so the first one wins and later
        // ones are dropped. It overwrites its expected value when it fails, hence the local copy.
        std::int32_t none = KROVCST_PASSED;
        failure.compare_exchange_strong(none, code);
    }
    // Relaxed order is enough here, since the flag only ends the loop and no other data is read on
    // the strength of it.
    bool stopped() const { return failure.load(std::memory_order_relaxed) != KROVCST_PASSED; }
};

void pinTo(int hostProcessor, int logLevel)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(hostProcessor, &set);
    if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0)
        log(kDebug, logLevel, "could not pin a thread to processor %d; it runs unpinned", hostProcessor);
}

void load(Shared& shared, int logicalProcessor, int hostProcessor, bool unstable)
{
    const RunRequest& request = *shared.request;
    pinTo(hostProcessor, request.logLevel);
    const bool arithmetic = request.mode != 1;
    const bool memory = request.mode != 0;

    // Each thread owns its buffer. In arithmetic mode it is requested with zero bytes and its
    // validity is not checked.
    MemoryBuffer buffer(memory ? shared.memoryBytesPerThread : 0);
    if (memory && !buffer.valid()) {
        log(kError, request.logLevel, "no memory for the pattern test on logical processor %d",
            logicalProcessor);
        shared.fail(KROVCST_NO_MEMORY);
        return;
    }
    // The comparison is strict: a buffer of exactly 4 MiB, such as 256 MiB shared by 64 threads,
    // is still written through the caches.
    const bool streaming = buffer.bytes() > kStreamingThresholdBytes;
    std::vector<double> work;
    for (std::uint64_t pass = 0; !shared.stopped(); ++pass) {
        if (arithmetic && !arithmeticPass(*shared.arithmetic, kPassIterations, shared.expected, work)) {
            log(kError, request.logLevel, "wrong arithmetic result on logical processor %d",
                logicalProcessor);
            shared.fail(KROVCST_ARITHMETIC_ERROR);
            return;
        }
        if (memory) {
            const std::uint64_t pattern = memoryPattern(pass);
            shared.memory->write(buffer.words(), buffer.wordCount(), pattern, streaming);
            if (!shared.memory->verify(buffer.words(), buffer.wordCount(), pattern)) {
                log(kError, request.logLevel, "memory pattern error on logical processor %d",
                    logicalProcessor);
                shared.fail(KROVCST_MEMORY_ERROR);
                return;
            }
        }
        // A core run deeper than its floor fails under load; the simulated PC makes that happen on the
        // first pass, every time.
        if (unstable) {
            // This comes after the real checks, so a genuine arithmetic or memory error in the
            // same pass is reported instead.
            log(kError, request.logLevel, "logical processor %d is unstable at the curve offset in force",
                logicalProcessor);
            shared.fail(KROVCST_UNSTABLE_CORE);
            return;
        }
        // The clock is read only between passes, so a run can exceed its time by up to one pass.
        if (request.seconds == 0 || std::chrono::steady_clock::now() >= shared.deadline)
            return;
    }
}

void worker(Shared& shared, int logicalProcessor, int hostProcessor, bool unstable)
{
    try {
        load(shared, logicalProcessor, hostProcessor, unstable);
    } catch (const std::exception& e) {
        // An exception leaving a thread function would terminate the whole process, so it becomes
        // a failure code here.
        log(kError, shared.request->logLevel, "logical processor %d: %s", logicalProcessor, e.what());
        shared.fail(KROVCST_INTERNAL_ERROR);
    }
}

// The physical cores behind logical processors first..last, each once.
plat::StressLoad loadedCores(int first, int last, const CoreStability& stability, int mode)
{
    plat::StressLoad load;
    load.mode = mode;
    // At least 1, so a count of zero cannot cause a division by zero. With two threads per core,
    // logical processors 3 to 6 give cores 1, 2 and 3.
    const int threadsPerCore = std::max(stability.threadsPerCore, 1);
    for (int core = first / threadsPerCore; core <= last / threadsPerCore; ++core)
        load.cores.push_back(core);
    return load;
}

} // namespace

std::vector<int> hostProcessors()
{
    std::vector<int> processors;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                processors.push_back(cpu);
        }
    }
    // Without a usable affinity mask, processors are numbered from 0 up to the online count. The
    // list always has at least one entry, which the modulo in runStress relies on.
    if (processors.empty()) {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        for (long cpu = 0; cpu < (online > 0 ? online : 1); ++cpu)
            processors.push_back(int(cpu));
    }
    return processors;
}

std::int32_t runStress(const RunRequest& request)
{
    const int logLevel = request.logLevel;
    if (request.mode < 0 || request.mode > 2 || request.seconds < 0) {
        log(kError, logLevel, "invalid mode %d or time %d s", request.mode, request.seconds);
        return KROVCST_BAD_ARGUMENT;
    }

    const CoreStabilityResult state = readCoreStability();
    if (!state.error.empty()) {
        log(kError, logLevel, "%s", state.error.c_str());
        return KROVCST_STATE_UNREADABLE;
    }
    const std::vector<int> host = hostProcessors();
    const int logicalCount
        = state.stability.logicalProcessors > 0 ? state.stability.logicalProcessors : int(host.size());

    int first = request.firstCore;
    int last = request.lastCore;
    // Only the pair -1, -1 selects everything; a single -1 falls through to the range check and is
    // rejected.
    if (first == -1 && last == -1) {
        first = 0;
        last = logicalCount - 1;
    } else if (first < 0 || last < first || last >= logicalCount) {
        log(kError, logLevel, "core range %d-%d outside 0-%d or reversed", first, last, logicalCount - 1);
        return KROVCST_BAD_CORE_RANGE;
    }
    const int threads = last - first + 1;

    Shared shared;
    shared.request = &request;
    if (request.mode != 1) {
        shared.arithmetic = &bestArithmeticKernel();
        // Computed once, with the same kernel and iteration count the workers use, so their
        // results are comparable.
        shared.expected = arithmeticReference(*shared.arithmetic, kPassIterations);
    }
    if (request.mode != 0) {
        shared.memory = &bestMemoryKernel();
        const std::size_t page = 4096;
        // The share per thread is rounded down to whole pages, with a floor of 16 pages (65536
        // bytes). For 256 MiB and 24 threads, 11184810 bytes become 2730 pages, or 11182080 bytes.
        shared.memoryBytesPerThread = std::max<std::size_t>(
            memoryTestBytes(availableMemoryBytes()) / std::size_t(threads) / page * page, 16 * page);
    }
    log(kInfo, logLevel, "logical processors %d-%d on %zu host processors, %d s, mode %d", first, last,
        host.size(), request.seconds, request.mode);
    if (shared.arithmetic)
        log(kDebug, logLevel, "arithmetic kernel %s", shared.arithmetic->name);
    if (shared.memory)
        log(kDebug, logLevel, "memory kernel %s, %zu bytes per thread", shared.memory->name,
            shared.memoryBytesPerThread);

    // The simulated hardware shows the load on the chosen cores (clocks, power, currents, temperature)
    // for as long as the run lasts.
    const plat::PublishedStressLoad published(
        loadedCores(first, last, state.stability, request.mode), plat::systemRoot());
    // Not fatal: the test itself runs the same without it.
    if (!published.published())
        log(kDebug, logLevel, "the simulated PC is not told about this run's load");

    shared.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(request.seconds);
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(threads));
    for (int n = first; n <= last; ++n) {
        // With host processors 2, 3, 6 and 7, logical processor 5 takes entry 1, which is
        // processor 3. Several workers share a host processor when the range is longer than the
        // list.
        const int hostProcessor = host[std::size_t(n) % host.size()];
        try {
            pool.emplace_back(worker, std::ref(shared), n, hostProcessor, state.stability.unstable(n));
        } catch (const std::system_error&) {
            log(kError, logLevel, "could not start the thread for logical processor %d", n);
            // Recording the failure also stops the workers already running, so the joins below do
            // not wait for the deadline.
            shared.fail(KROVCST_THREAD_FAILURE);
            break;
        }
    }
    // Every started thread must be joined before returning, since the workers hold references to
    // the local Shared object and, through it, to the request.
    for (std::thread& thread : pool)
        thread.join();

    const std::int32_t result = shared.failure.load();
    log(kInfo, logLevel, "result %d", result);
    return result;
}

} // namespace cst
