#pragma once

#include "gui/wizard/PageBase.h"

class QCheckBox;

namespace gui::wizard::configuration {

// The safety precautions of automatic movement, to be acknowledged before it is switched on.
class DeskAutoAdjustWarning : public PageBase
{
    Q_OBJECT

public:
    explicit DeskAutoAdjustWarning(QWidget* parent);

    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;
    QCheckBox* acknowledgement() const { return m_check; }

private slots:
    void onCheckStateChanged(int state);

private:
    QCheckBox* m_check;
};

} // namespace gui::wizard::configuration
