#pragma once

#include <QPushButton>

namespace gui::widget {

// A push button that never takes the focus and reports press and release on their own, for
// buttons that act while they are held.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(QWidget* parent = nullptr);

signals:
    void mousePressed();
    void mouseReleased();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace gui::widget
