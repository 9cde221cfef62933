#pragma once

namespace Look {

// Makes the look known to QML: the style singleton "IxuStyle" of module "IxuStyle" 1.0 (its QML file in
// the program's resources) and the painted items of that module ("GaugeDial"). Call it once, before the
// first page loads.
void registerStyle();

} // namespace Look
