#pragma once

namespace Look {

// Makes the look known to QML: the style singleton "IxuStyle" of module "IxuStyle" 1.0 (its QML file in
// the program's resources), the painted items of that module ("GaugeDial") and the singleton that writes
// numbers as the models do ("NumberText"). Call it once, before the first page loads.
void registerStyle();

} // namespace Look
