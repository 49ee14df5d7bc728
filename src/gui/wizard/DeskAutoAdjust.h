#pragma once

#include "gui/wizard/Base.h"

namespace gui::wizard {

// The safety questions before automatic movement is switched on; the result is the answer.
class DeskAutoAdjust : public Base
{
    Q_OBJECT

public:
    explicit DeskAutoAdjust(QWidget* parent = nullptr);
};

} // namespace gui::wizard
