#pragma once

#include "gui/wizard/PageBase.h"

class QLabel;

namespace gui::wizard::configuration {

// The last page; Finish marks the setup complete.
class Complete : public PageBase
{
    Q_OBJECT

public:
    explicit Complete(QWidget* parent);

    bool validatePage() override;
    QLabel* hint() const { return m_hint; }
    QLabel* logo() const { return m_logo; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_hint;
    QLabel* m_logo;
};

} // namespace gui::wizard::configuration
