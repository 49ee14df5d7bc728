#pragma once

#include "gui/wizard/PageBase.h"
#include "recorder/EventKeyboard.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class DebounceTimer;
}

namespace gui::wizard::configuration {

// Captures the user's own shortcut from the keys pressed after Set. The global shortcut is off
// while the page exists, so that pressing it here does not change the posture.
class Hotkey : public PageBase
{
    Q_OBJECT

public:
    static constexpr int firstKeyTimeoutMs = 2000;
    static constexpr int nextKeyTimeoutMs = 500;

    explicit Hotkey(QWidget* parent);
    ~Hotkey() override;

    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

    bool isCapturing() const { return m_capturing; }
    QLineEdit* shortcutEdit() const { return m_edit; }
    QLabel* message() const { return m_message; }
    QLabel* statusIcon() const { return m_icon; }
    QPushButton* setButton() const { return m_set; }
    QPushButton* resetButton() const { return m_reset; }

public slots:
    void onKeyboardUse(const recorder::EventKeyboardPtr& evt);
    void onButtonSetClicked();
    void onButtonResetClicked();
    void onCaptureTimeout();

private:
    void showHotkey(const QString& hotkey);
    void showValidity();

    QLabel* m_icon;
    QLineEdit* m_edit;
    QPushButton* m_set;
    QPushButton* m_reset;
    QLabel* m_message;
    core::DebounceTimer* m_capture;
    bool m_capturing = false;
    // The key names of the shortcut, as stored and registered; the line edit shows them translated.
    QString m_hotkey;
    // The shortcut from before Set, back when no key comes.
    QString m_before;
};

} // namespace gui::wizard::configuration
