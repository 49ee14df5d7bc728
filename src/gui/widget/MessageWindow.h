#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;

namespace gui {
class FrameWatch;
}

namespace gui::widget {

// A message of the program's own at the bottom right of the screen, for a desktop that has
// neither a notification area nor a notification service: it stays until the user closes it.
// Open messages stand in columns by their frames, none over another, none over the status panel,
// all on the screen; one that comes while a modal window is up stands above that window and
// takes input there.
class MessageWindow : public QWidget
{
    Q_OBJECT

public:
    // With `dontShowAgain`, a check box offers not to show the message again; ticking it calls that.
    static void showMessage(const QString& title, const QString& text,
                            const std::function<void()>& dontShowAgain = nullptr);
    // The check box's text, which a desktop notification's action offers too.
    static QString dontShowAgainText();
    // A window of the program's that messages stand clear of rather than cover (the status panel).
    static void keepClearOf(QWidget* window);

    MessageWindow(const QString& title, const QString& text, const std::function<void()>& dontShowAgain = nullptr);
    ~MessageWindow() override;

protected:
    bool event(QEvent* event) override;

private:
    // Places every open message again, in the order they came.
    static void placeAll();

    FrameWatch* m_frameWatch;
    QCheckBox* m_dontShowAgain = nullptr;
};

} // namespace gui::widget
