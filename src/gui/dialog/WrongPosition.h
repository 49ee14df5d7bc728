#pragma once

#include "gui/dialog/Base.h"

class QLabel;
class QPushButton;

namespace gui::dialog {

// The prompt for a desk that stands at neither preset height: move it to the right height, take
// this height as the new preset of the current posture, or ignore it for now.
class WrongPosition : public Base
{
    Q_OBJECT

public:
    explicit WrongPosition(QWidget* parent = nullptr);

    QPushButton* adjustButton() const { return m_adjustButton; }
    QPushButton* setHeightButton() const { return m_setHeightButton; }
    QPushButton* ignoreButton() const { return m_ignoreButton; }
    QLabel* textLabel() const { return m_textLabel; }

private slots:
    void onButtonAdjustClicked();
    void onButtonSetHeightClicked();
    void onButtonIgnoreClicked();

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ignore();

    QLabel* m_titleLabel;
    QLabel* m_textLabel;
    QPushButton* m_adjustButton;
    QPushButton* m_setHeightButton;
    QPushButton* m_ignoreButton;
};

} // namespace gui::dialog
