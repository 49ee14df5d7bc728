#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::widget {
class DeskHeightAdjuster;
}

namespace gui::wizard::configuration {

// The sitting height: taken from the desk once the user has brought it there, or typed in
// without a connected desk.
class SittingPosition : public PageBase
{
    Q_OBJECT

public:
    explicit SittingPosition(QWidget* parent);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

    widget::DeskHeightAdjuster* adjuster() const { return m_adjuster; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    widget::DeskHeightAdjuster* m_adjuster;
};

} // namespace gui::wizard::configuration
