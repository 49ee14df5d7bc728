#pragma once

#include "gui/dialog/Base.h"

class QCheckBox;
class QPushButton;

namespace gui::dialog {

// The last word before the desk moves on its own: how to pause it, OK or Cancel, and a box to
// stop asking.
class DeskAutoAdjustNotice : public Base
{
    Q_OBJECT

public:
    explicit DeskAutoAdjustNotice(QWidget* parent = nullptr);

    QCheckBox* dontShowAgainBox() const { return m_checkDontShowAgain; }
    QPushButton* okButton() const { return m_buttonOk; }
    QPushButton* cancelButton() const { return m_buttonCancel; }

private slots:
    void onButtonOkClicked();
    void onButtonCancelClicked();

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;

    void closeEvent(QCloseEvent* event) override;

private:
    // Stays as the user left it at the last showing: nothing reloads it.
    QCheckBox* m_checkDontShowAgain;
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;
};

} // namespace gui::dialog
