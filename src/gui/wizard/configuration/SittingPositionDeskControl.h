#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::wizard::configuration {

// How to keep the sitting height as a preset on the desk's own control.
class SittingPositionDeskControl : public PageBase
{
    Q_OBJECT

public:
    explicit SittingPositionDeskControl(QWidget* parent);

    int nextId() const override;
};

} // namespace gui::wizard::configuration
