#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::wizard::configuration {

// How to keep the standing height as a preset on the desk's own control.
class StandingPositionDeskControl : public PageBase
{
    Q_OBJECT

public:
    explicit StandingPositionDeskControl(QWidget* parent);

    int nextId() const override;
};

} // namespace gui::wizard::configuration
