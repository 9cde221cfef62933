#pragma once

#include <string_view>

namespace plat {

// The root certificate (PEM) a new simulated PC trusts for file signatures: the test authority's, with
// which the build signs its binaries (platform/signing). The system root gets it as trust/root.pem when
// it is created.
std::string_view trustAnchorPem();

} // namespace plat
