/*
 * Runs the power command on the arguments after the program's name.
 */
#include "PowerCommand.h"

int main(int argc, char** argv)
{
    return plat::tools::deliver(plat::tools::runPower(std::vector<std::string>(argv + 1, argv + argc)));
}
