#include "hwplat/MachineCheck.h"
#include "krovcst/krovcst.h"
#include "stress/StressCommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void write(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The caller may end the test by killing the process: what was said so far must already be out.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (const int refused = hwplat::refuseBrokenMachineProfile("Stress"))
        return refused;
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const stress::ParsedCommandLine parsed = stress::parseCommandLine(args);
    if (!parsed.run) {
        write(parsed.output);
        return parsed.exitCode;
    }
    const stress::StressSettings& s = parsed.settings;
    write(stress::versionLine(krovcst_version()));
    const std::int32_t result
        = krovcst_run(s.firstCore, s.lastCore, s.timeLimitSeconds, s.stressMode, s.logLevel);
    write(stress::runReport(result, s.logLevel));
    return stress::exitCodeForResult(result);
}
