#pragma once

// Component IDs of the curve shaper.
namespace shaperid {
constexpr int kOwner = 4100; // the handler's change group and configuration section
constexpr int kGroup = 4101; // "Curve Shaper": panel title and display group of every record
constexpr int kTable = 4102; // the whole table, read as one value
constexpr int kFirstBand = 4103; // 4103-4107: frequency bands Minimum .. Maximum, the unit of every write
constexpr int kMode = 4108; // the ON/OFF switch
constexpr int kPanelKey = 1012; // preferences key of the panels' expanded states
constexpr int kManualOcMode = 3008; // the OC mode under which the curve shaper is not offered

constexpr int kBands = 5;
constexpr int kTemperatureRows = 3;
constexpr int kTableValues = kBands * kTemperatureRows;
} // namespace shaperid
