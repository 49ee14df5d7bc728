#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::wizard::configuration {

// Plugging instructions, computer side.
class CableNotConnectedUsb : public PageBase
{
    Q_OBJECT

public:
    explicit CableNotConnectedUsb(QWidget* parent);

    int nextId() const override;
};

} // namespace gui::wizard::configuration
