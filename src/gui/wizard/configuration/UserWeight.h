#pragma once

#include "gui/wizard/PageBase.h"

class QComboBox;

namespace gui::wizard::configuration {

// The user's weight, for the calories burnt while standing, in kilograms or pounds.
class UserWeight : public PageBase
{
    Q_OBJECT

public:
    explicit UserWeight(QWidget* parent);

    int nextId() const override;

    QComboBox* weightCombo() const { return m_weight; }
    QComboBox* unitCombo() const { return m_unit; }

private slots:
    void onComboWeightIndexChanged(int index);
    void onComboDisplayUnitIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_weight;
    QComboBox* m_unit;
};

} // namespace gui::wizard::configuration
