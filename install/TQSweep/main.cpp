// TQSweep <directoryPath> <checksum>: run by an uninstallation. Prints nothing; everything it does goes to
// its action log.
#include "ActionLog.h"
#include "Sweep.h"

#include <filesystem>

int main(int argc, char** argv)
{
    tqi::ActionLog::setFileName(tqi::ActionLog::kSweepFile);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return tqs::run(std::vector<std::string>(argv, argv + argc), ec ? std::filesystem::path() : self);
}
