#pragma once

#include <string>

namespace FileUtils {

// Copies source over target: the bytes go to a temporary file in the target's folder, which is then renamed
// over the target, so the target is either the old file or a complete copy, never a part. True only when
// the whole copy arrived.
bool copyFile(const std::string& source, const std::string& target);

} // namespace FileUtils
