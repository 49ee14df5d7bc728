#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::wizard::configuration {

// The sitting and standing durations to start with.
class SettingsPresets : public PageBase
{
    Q_OBJECT

public:
    explicit SettingsPresets(QWidget* parent);

    bool validatePage() override;
    int nextId() const override;
};

} // namespace gui::wizard::configuration
