#pragma once

#include "gui/dialog/Base.h"

#include <QString>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace surveys {
class Controller_;
}

namespace gui::dialog {

// Offers one due questionnaire: answer it now in the browser, be reminded later, or never.
// Every way of closing it ends the offer, and every decision is stored at once.
class Survey : public Base
{
    Q_OBJECT

public:
    // Reminder delays of the "Answer later" choices, in their order; the last is "tomorrow".
    static constexpr int kLaterSeconds[] = {3600, 7200, 14400};
    static constexpr int kCloseDelaySeconds = 3600;

    explicit Survey(const QString& id, QWidget* parent = nullptr);
    Survey(const QString& id, surveys::Controller_& scheduler, QWidget* parent = nullptr);

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onButtonOkClicked();

private:
    void storeState() const;

    QRadioButton* m_radioAnswerNow;
    QRadioButton* m_radioAnswerLater;
    QRadioButton* m_radioNever;
    QComboBox* m_comboRemindLater;
    QPushButton* m_buttonOk;
    QString m_id;
    surveys::Controller_& m_scheduler;
};

} // namespace gui::dialog
