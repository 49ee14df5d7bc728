#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::widget {
class DeskHeightAdjuster;
}

namespace gui::wizard::configuration {

// The standing height: taken from the desk once the user has brought it there, or typed in
// without a connected desk.
class StandingPosition : public PageBase
{
    Q_OBJECT

public:
    explicit StandingPosition(QWidget* parent);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

    widget::DeskHeightAdjuster* adjuster() const { return m_adjuster; }

private:
    widget::DeskHeightAdjuster* m_adjuster;
};

} // namespace gui::wizard::configuration
