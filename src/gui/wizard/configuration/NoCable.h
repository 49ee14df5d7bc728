#pragma once

#include "gui/wizard/PageBase.h"

class QLabel;

namespace gui::wizard::configuration {

// For users without a cable or without an electric desk: the standalone mode, or how to get one.
class NoCable : public PageBase
{
    Q_OBJECT

public:
    explicit NoCable(QWidget* parent);

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;

    QLabel* firstLabel() const { return m_first; }
    QLabel* secondLabel() const { return m_second; }

private:
    QLabel* m_first;
    QLabel* m_second;
};

} // namespace gui::wizard::configuration
