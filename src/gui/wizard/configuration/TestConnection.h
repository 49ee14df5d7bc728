#pragma once

#include "gui/wizard/PageBase.h"

class QLabel;

namespace gui::wizard::configuration {

// The live connection test: follows the desk connecting and disconnecting while it is shown.
class TestConnection : public PageBase
{
    Q_OBJECT

public:
    explicit TestConnection(QWidget* parent);

    bool isComplete() const override;
    int nextId() const override;

    QLabel* statusText() const { return m_statusText; }
    QLabel* statusIcon() const { return m_statusIcon; }
    QLabel* helpText() const { return m_help; }

private slots:
    void onDeskConnected();
    void onDeskDisconnected();

private:
    void updateStatus(bool connected);

    QLabel* m_statusIcon;
    QLabel* m_statusText;
    QLabel* m_help;
};

} // namespace gui::wizard::configuration
