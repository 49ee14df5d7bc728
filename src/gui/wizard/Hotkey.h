#pragma once

#include "gui/wizard/Base.h"

namespace gui::wizard {

// Chooses the keyboard shortcut again.
class Hotkey : public Base
{
    Q_OBJECT

public:
    explicit Hotkey(QWidget* parent = nullptr);
};

} // namespace gui::wizard
