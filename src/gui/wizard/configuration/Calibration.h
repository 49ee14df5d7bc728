#pragma once

namespace data {
struct Settings;
}

namespace gui::wizard {
class PageBase;
}

namespace gui::wizard::configuration {

// Stores what a calibration page worked out and hands the new offset to the desk at once, not only
// at the next start; in the calibrate-desk wizard the changes are recorded for the analysis first.
void storeCalibration(const PageBase& page, const data::Settings& settings);

} // namespace gui::wizard::configuration
