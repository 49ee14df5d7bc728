#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::widget {
class SettingsPresets;
}

namespace gui::wizard::configuration {

// The sitting and standing durations to start with.
class SettingsPresets : public PageBase
{
    Q_OBJECT

public:
    explicit SettingsPresets(QWidget* parent);

    bool validatePage() override;
    int nextId() const override;
    widget::SettingsPresets* editor() const { return m_editor; }

private:
    widget::SettingsPresets* m_editor;
};

} // namespace gui::wizard::configuration
