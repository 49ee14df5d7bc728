#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::widget {
class RadioButtonOptions;
}

namespace gui::wizard::configuration {

// Whether the desk stops by itself when it runs into something; without that, the warning follows.
class DeskAutoAdjustPiezo : public PageBase
{
    Q_OBJECT

public:
    enum Answer : uint
    {
        AnswerYes = 0,
        AnswerNo = 1,
        AnswerDontKnow = 2
    };

    explicit DeskAutoAdjustPiezo(QWidget* parent);

    bool validatePage() override;
    int nextId() const override;
    widget::RadioButtonOptions* options() const { return m_options; }

private slots:
    void onOptionChanged(uint value);

private:
    widget::RadioButtonOptions* m_options;
};

} // namespace gui::wizard::configuration
