#pragma once

#include "gui/wizard/PageBase.h"

class QComboBox;
class QSpinBox;

namespace gui::wizard::configuration {

// Calibration with a tape measure: the measured height less the desk's own reading is the offset
// the program adds to every reading.
class CalibrateDesk : public PageBase
{
    Q_OBJECT

public:
    explicit CalibrateDesk(QWidget* parent);

    bool validatePage() override;
    int nextId() const override;

    QSpinBox* heightSpin() const { return m_height; }
    QComboBox* unitCombo() const { return m_unit; }

private slots:
    void onComboDisplayUnitIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyUnit(int index, bool store);

    QSpinBox* m_height;
    QComboBox* m_unit;
};

} // namespace gui::wizard::configuration
