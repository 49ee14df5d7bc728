#pragma once

#include <QWidget>

namespace gui::widget {

// A vertical on/off switch; the knob at the top means on.
class Toggle : public QWidget
{
    Q_OBJECT

public:
    explicit Toggle(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn();
    void setOff();

signals:
    void toggled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void set(bool on);

    bool m_on = false;
};

} // namespace gui::widget
