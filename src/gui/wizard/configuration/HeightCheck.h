#pragma once

class QWidget;

namespace gui::wizard::configuration {

// The desk's raw position when it can be taken as a height: a connected electric desk reading
// above 0. Otherwise the user is told and -1 comes back.
int readableDeskPosition(QWidget* parent);

} // namespace gui::wizard::configuration
