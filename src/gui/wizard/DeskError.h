#pragma once

#include "gui/wizard/Base.h"

namespace gui::wizard {

// Helps a user whose desk stopped answering to connect it again.
class DeskError : public Base
{
    Q_OBJECT

public:
    explicit DeskError(QWidget* parent = nullptr);
};

} // namespace gui::wizard
