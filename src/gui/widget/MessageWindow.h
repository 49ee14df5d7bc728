#pragma once

#include <QWidget>

namespace gui::widget {

// A message of the program's own at the bottom right of the screen, for a desktop that has
// neither a notification area nor a notification service: it stays until the user closes it.
// Later ones stand above the earlier ones that are still open.
class MessageWindow : public QWidget
{
    Q_OBJECT

public:
    static void showMessage(const QString& title, const QString& text);
    // A window of the program's that later messages stand above rather than cover (the status panel).
    static void keepClearOf(QWidget* window);

    MessageWindow(const QString& title, const QString& text);
    ~MessageWindow() override;

private:
    void place();
};

} // namespace gui::widget
