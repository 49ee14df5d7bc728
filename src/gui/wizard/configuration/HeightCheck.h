#pragma once

class QWidget;

namespace gui::wizard::configuration {

// The desk's raw position when it can be taken as a height: any reading of a connected electric
// desk, 0 at its lowest included. Otherwise the user is told and -1 comes back.
int readableDeskPosition(QWidget* parent);

} // namespace gui::wizard::configuration
