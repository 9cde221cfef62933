#pragma once

#include <cstdint>
#include <vector>

namespace cst {

struct RunRequest {
    std::int32_t firstCore = -1; // both -1: every logical processor
    std::int32_t lastCore = -1;
    std::int32_t seconds = 0; // 0: one short pass
    std::int32_t mode = 2; // 0 arithmetic, 1 memory, 2 both
    std::int32_t logLevel = 1;
};

// The whole test: returns KROVCST_PASSED or a failure code (1-255).
std::int32_t runStress(const RunRequest& request);

// The host processors this process may run on, in ascending order; logical processor n of the
// simulated PC runs on entry n modulo their count.
std::vector<int> hostProcessors();

} // namespace cst
