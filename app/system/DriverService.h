#pragma once

#include <QString>

// The kernel driver's service: the program installs and starts it when it is missing, and can stop and
// delete it when the telemetry client installed it first. On this platform it lives in the simulated PC's
// service manager; the driver's device is reachable while the service runs.
namespace SystemUtils {

// The service and its device share this name.
inline constexpr char kDriverServiceName[] = "ValmorTunemarkDriverV32";

// True only when this call had to create or open the service and then started it; false when the driver
// was already reachable, or when anything failed.
bool installDriverService();
// True when the service exists and runs.
bool isDriverServiceInstalled();
// Through the service tool "sc": true when it ran and exited with 0 (stopping a stopped service fails).
bool stopDriverService();
bool deleteDriverService();

// The driver file the service points at: beside the program.
QString driverFilePath();

} // namespace SystemUtils
