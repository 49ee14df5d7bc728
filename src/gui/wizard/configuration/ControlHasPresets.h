#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::widget {
class RadioButtonOptions;
}

namespace gui::wizard::configuration {

// Whether the desk's control panel has memory buttons for heights.
class ControlHasPresets : public PageBase
{
    Q_OBJECT

public:
    enum Answer : uint
    {
        AnswerYes = 0,
        AnswerNo = 1
    };

    explicit ControlHasPresets(QWidget* parent);

    bool validatePage() override;
    int nextId() const override;
    widget::RadioButtonOptions* options() const { return m_options; }

private:
    widget::RadioButtonOptions* m_options;
};

} // namespace gui::wizard::configuration
