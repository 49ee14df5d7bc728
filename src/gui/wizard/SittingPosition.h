#pragma once

#include "gui/wizard/Base.h"

namespace gui::wizard {

// Sets the sitting height again.
class SittingPosition : public Base
{
    Q_OBJECT

public:
    explicit SittingPosition(QWidget* parent = nullptr);
};

} // namespace gui::wizard
