#include "PowerCommand.h"

#include "platform/PowerEvents.h"

namespace plat::tools {

namespace {
const char kUsage[] = "Usage: power suspend | power resume\n"
                      "Raises that power event for the program running on the simulated PC.\n";
} // namespace

ToolResult runPower(const std::vector<std::string>& args, std::chrono::milliseconds bound)
{
    if (args.size() == 1 && (args[0] == "/?" || args[0] == "-h" || args[0] == "--help"))
        return { 0, kUsage, {} };
    const unsigned long type = args.size() == 1 ? powerEventOfWord(args[0]) : 0;
    if (type == 0)
        return { 1, {}, "ERROR: Invalid syntax.\n" + std::string(kUsage) };
    switch (sendPowerEvent(type, bound)) {
    case PowerEventSent::Delivered:
        return { 0, "The program took the " + args[0] + ".\n", {} };
    case PowerEventSent::NoListener:
        return { 1, {}, "ERROR: No program listens for power events on this simulated PC.\n" };
    case PowerEventSent::NoAnswer:
        break;
    }
    return { 1, {}, "ERROR: The program did not answer the " + args[0] + " in time.\n" };
}

} // namespace plat::tools
