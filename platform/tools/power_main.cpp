#include "PowerCommand.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const auto result = plat::tools::runPower(std::vector<std::string>(argv + 1, argv + argc));
    std::fputs(result.out.c_str(), stdout);
    std::fputs(result.err.c_str(), stderr);
    return result.exitCode;
}
