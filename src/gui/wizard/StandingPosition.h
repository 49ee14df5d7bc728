#pragma once

#include "gui/wizard/Base.h"

namespace gui::wizard {

// Sets the standing height again; its runner takes the height from the desk after Finish.
class StandingPosition : public Base
{
    Q_OBJECT

public:
    explicit StandingPosition(QWidget* parent = nullptr);
};

} // namespace gui::wizard
