#pragma once

#include <map>
#include <string>

// The simulated PC's boot configuration. Edits (the stand-in bcdedit) go to the stored options in
// <root>/boot/options.json; they take effect at the next restart (plat::requestRestart), which writes them into
// the registry value the running system reports its start options in.
namespace plat {

// Where the running system reports the options it started with.
constexpr const char* kStartOptionsKey = "HKLM\\System\\CurrentControlSet\\Control";
constexpr const char* kStartOptionsValue = "SystemStartOptions";

// The stored options, names in lower case (e.g. "numproc" -> "8"). Throws std::runtime_error naming the file
// when it is corrupt.
std::map<std::string, std::string> bootOptions();
void setBootOption(const std::string& name, const std::string& value);
// False when the option was not set.
bool deleteBootOption(const std::string& name);

// The start-options text for a set of options, e.g. " NOEXECUTE=OPTIN  NUMPROC=8".
std::string startOptionsText(const std::map<std::string, std::string>& options);
// Writes the stored options into the start-options registry value (done at every restart).
void applyBootOptionsAtRestart();

} // namespace plat
