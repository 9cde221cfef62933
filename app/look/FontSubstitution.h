#pragma once

namespace Look {

// The pages name the families "Segoe UI", "Segoe UI Semibold", "Microsoft JhengHei" and "Microsoft YaHei",
// which a Debian system does not have. This maps each onto an installed family with the same role (a
// humanist sans, its semibold cut, a CJK sans), with DejaVu Sans behind each. Call it once, after the
// application object exists and before the first page loads: text already laid out keeps its font.
void installFontSubstitutions();

} // namespace Look
