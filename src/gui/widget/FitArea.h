#pragma once

#include <QScrollArea>

namespace gui::widget {

// Holds a part of a window that may not fit a small screen: as large as its contents while it has
// the room, scrolled within the room it is given when it has not.
class FitArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit FitArea(QWidget* contents, QWidget* parent = nullptr);

    // The most the area may take, scroll bars included; an invalid size sets no bound.
    void setRoom(const QSize& room);
    QSize room() const { return m_room; }
    // What the contents ask for, with nothing in the way.
    QSize contentsSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize fitted(const QSize& wanted) const;

    QSize m_room;
};

} // namespace gui::widget
