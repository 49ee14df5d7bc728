#pragma once

#include "gui/wizard/PageBase.h"

class QHBoxLayout;
class QSpinBox;

namespace gui::wizard::configuration {

// The first reading of the desk's own display, with the raw position it was taken at.
class CalibrateDeskCurrentPosition : public PageBase
{
    Q_OBJECT

public:
    static QString displayField();
    static QString deskField();

    explicit CalibrateDeskCurrentPosition(QWidget* parent);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

    QSpinBox* displaySpin() const { return m_display; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QSpinBox* m_display;
    QSpinBox* m_desk;
};

// The desk's height as its display would show it, in the stored unit, in whole numbers.
int displayedDeskHeight();

// The row a display reading is typed in: its label, the box and what the number counts. The
// display's unit is learnt only from the two readings, so the row names both instead of a guess.
QHBoxLayout* readingRow(QWidget* parent, QSpinBox* box);

} // namespace gui::wizard::configuration
