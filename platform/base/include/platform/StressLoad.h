#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace plat {

// What running stress runs load, as the stress library tells the simulated hardware: the physical cores
// they keep busy, counted as the stress library counts them (logical processor / threads per core, so the
// n-th present and running core), and their kind of load (0 arithmetic, 1 memory pattern, 2 both).
struct StressLoad {
    std::vector<int> cores; // ascending, each once
    int mode = 2;
};

// The record lives in the locks a run holds on the system root folder, not in a file: a shared lock on
// byte n of it says "core n is loaded", one on byte kStressModeByte + m says "mode m". Locks belong to the
// run's open of the folder and go with it whichever way the run ends, killed included, so nothing stale
// is ever left behind to be taken for a load, and runs at the same time add up.
constexpr int kStressCoreBytes = 4096;
constexpr long kStressModeByte = 1L << 20;

// Publishes a run's load for as long as the object lives. Nothing is published when the folder cannot be
// opened (there is no simulated PC to tell) or the load names no core.
class PublishedStressLoad {
public:
    explicit PublishedStressLoad(const StressLoad& load, const std::filesystem::path& root);
    ~PublishedStressLoad();
    PublishedStressLoad(const PublishedStressLoad&) = delete;
    PublishedStressLoad& operator=(const PublishedStressLoad&) = delete;

    bool published() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The cores the runs that hold locks on `root` load now, and the mode of one of them; nullopt when no run
// does.
std::optional<StressLoad> readStressLoad(const std::filesystem::path& root);

} // namespace plat
