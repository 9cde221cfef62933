#include "PowerCommand.h"

#include "platform/PowerEvents.h"
#include "platform/SimulatedPc.h"

#include <exception>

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
    const PowerEventSent sent = sendPowerEvent(type, bound);
    // The PC sleeps once the program has done its work before the sleep, or has had its time for it, and
    // also when no program listens: what its hardware was given on the fly is gone then.
    std::string slept;
    if (type == PowerEventSource::kSuspend) {
        try {
            recordSleep();
            slept = "The simulated PC slept: what it was given on the fly is gone.\n";
        } catch (const std::exception& e) {
            return { 1, {}, "ERROR: The simulated PC could not sleep: " + std::string(e.what()) + "\n" };
        }
    }
    switch (sent) {
    case PowerEventSent::Delivered:
        return { 0, "The program took the " + args[0] + ".\n" + slept, {} };
    case PowerEventSent::NoListener:
        return { 1, slept, "ERROR: No program listens for power events on this simulated PC.\n" };
    case PowerEventSent::NoAnswer:
        break;
    }
    return { 1, slept, "ERROR: The program did not answer the " + args[0] + " in time.\n" };
}

} // namespace plat::tools
