#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cst {

// The memory load: fill a buffer with a pattern, then read all of it back and compare. Each 64-bit word
// holds its own index mixed with the pass's pattern, so a word written to the wrong address shows as well
// as a flipped bit; successive passes walk through all-zero, all-one and alternating bit patterns.
struct MemoryKernel {
    const char* name;
    // streaming: bypass the caches on the way out (for buffers far larger than the caches), as a bulk
    // copy does; the reads that follow then come from memory as well.
    void (*write)(std::uint64_t* words, std::size_t count, std::uint64_t pattern, bool streaming);
    // True when every word holds what write() put there.
    bool (*verify)(const std::uint64_t* words, std::size_t count, std::uint64_t pattern);
};

const MemoryKernel& bestMemoryKernel();
std::vector<const MemoryKernel*> supportedMemoryKernels();

// The pattern of pass `pass`.
std::uint64_t memoryPattern(std::uint64_t pass);

// A buffer of whole pages from the system, returned to it on destruction; never a file or shared memory,
// so a process killed mid-run leaves nothing behind. A buffer of 2 MiB or more asks for huge pages.
class MemoryBuffer {
public:
    explicit MemoryBuffer(std::size_t bytes);
    ~MemoryBuffer();
    MemoryBuffer(const MemoryBuffer&) = delete;
    MemoryBuffer& operator=(const MemoryBuffer&) = delete;

    bool valid() const { return m_words != nullptr; }
    std::uint64_t* words() const { return m_words; }
    std::size_t wordCount() const { return m_bytes / sizeof(std::uint64_t); }
    std::size_t bytes() const { return m_bytes; }

private:
    std::uint64_t* m_words = nullptr;
    std::size_t m_bytes = 0;
    std::size_t m_mappedBytes = 0; // whole huge pages for a large buffer
};

// The whole memory test's share of the memory the system has free: an eighth of it, at most 256 MiB, so a
// test on every core never pushes the machine into swapping. `availableBytes` 0 means unknown.
std::size_t memoryTestBytes(std::uint64_t availableBytes);
// MemAvailable from /proc/meminfo in bytes, 0 when it cannot be read.
std::uint64_t availableMemoryBytes();

// Above this a thread's buffer is written with streaming stores.
constexpr std::size_t kStreamingThresholdBytes = 4u << 20;

} // namespace cst
