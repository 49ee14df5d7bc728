#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::wizard::configuration {

// The welcome page; it routes the run by what is connected and by what an earlier version set up.
class Start : public PageBase
{
    Q_OBJECT

public:
    explicit Start(QWidget* parent);

    int nextId() const override;
};

} // namespace gui::wizard::configuration
