#include "gui/dialog/Background.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace gui::dialog {

Background::Background(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Background"));
    setWindowOpacity(0.7);
    setStyleSheet(QStringLiteral("background-color: black; "));
}

QRect Background::coveredGeometry(const QList<QRect>& screens)
{
    QRect covered;
    for (const QRect& screen : screens)
        covered = covered.united(screen);
    return covered;
}

void Background::showEvent(QShowEvent* event)
{
    // Fitted on every show: screens may have been added or moved since the last one.
    QList<QRect> screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    for (const QScreen* screen : all)
        screens << screen->geometry();
    const QRect covered = coveredGeometry(screens);
    move(covered.topLeft());
    resize(covered.size());
    QDialog::showEvent(event);
}

void Background::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Background::mousePressEvent(QMouseEvent* event)
{
    hide();
    event->accept();
}

} // namespace gui::dialog
