#pragma once

#include <string>

namespace plat {

// Creates (or opens) the simulated PC's named object `name` and keeps it for the rest of the process: the
// name stays taken until the process ends, however it ends. True when the object already existed, in this
// or another process. Of several processes that ask at once, exactly one is the first.
// Throws std::invalid_argument for a name that is empty or holds '/', and the system root's errors.
bool createNamedObject(const std::string& name);

} // namespace plat
