#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::widget {
class RadioButtonOptions;
}

namespace gui::wizard::configuration {

// Whether the desk may finish a move by itself once the user has started it.
class DeskAutoAdjust : public PageBase
{
    Q_OBJECT

public:
    enum Answer : uint
    {
        AnswerNo = 0,
        AnswerYes = 1
    };

    explicit DeskAutoAdjust(QWidget* parent);

    bool validatePage() override;
    int nextId() const override;
    widget::RadioButtonOptions* options() const { return m_options; }

    // Stores automatic movement as on, keeping a mode that is on already; for the pages that
    // close the safety questions in the configuration wizard.
    static void storeEnabled();

private:
    widget::RadioButtonOptions* m_options;
};

} // namespace gui::wizard::configuration
