#pragma once

#include <QWidget>

class QPushButton;

namespace gui::widget {

// The Status tab's panel saying that no desk is connected, with a way to fix it.
class DeskError : public QWidget
{
    Q_OBJECT

public:
    explicit DeskError(QWidget* parent = nullptr);

    QPushButton* fixButton() const { return m_fixButton; }

signals:
    // The owner runs the desk-error or configuration wizard (the GUI controller decides which).
    void fixRequested();

public slots:
    void onButtonFixClicked();

private:
    QPushButton* m_fixButton;
};

} // namespace gui::widget
