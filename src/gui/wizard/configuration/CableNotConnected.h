#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::wizard::configuration {

// Plugging instructions, desk side.
class CableNotConnected : public PageBase
{
    Q_OBJECT

public:
    explicit CableNotConnected(QWidget* parent);

    int nextId() const override;
};

} // namespace gui::wizard::configuration
