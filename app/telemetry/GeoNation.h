#pragma once

#include <string>

// The operating system's numeric nation ID for a two-letter nation code ("US" -> 244), compared ignoring
// case; -1 (no nation available) for a code it does not know.
int geoNationId(const std::string& isoCode);
