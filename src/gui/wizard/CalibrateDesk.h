#pragma once

#include "gui/wizard/Base.h"

namespace gui::wizard {

// Calibrates the displayed height again: from the desk's own display when it has one, else with
// a tape measure.
class CalibrateDesk : public Base
{
    Q_OBJECT

public:
    explicit CalibrateDesk(QWidget* parent = nullptr);
};

} // namespace gui::wizard
