/*
 * Lets a window come up above an application-modal window by making it that window's transient
 * child, and undoes the tie once either window hides. standAboveModal sets the tie and creates an
 * Untie parented to the window; Untie watches both windows, clears the transient parent on the
 * first Hide and then deletes itself.
 */
#include "gui/AboveModal.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace gui {

namespace {
// Unties the window from the modal one as either hides, so that a modal window that comes
// later blocks it again.
class Untie : public QObject
{
public:
    Untie(QWidget* window, QWindow* modal)
        : QObject(window)
        , m_window(window)
        , m_modal(modal)
    {
        window->installEventFilter(this);
        modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && (watched == m_window || watched == m_modal)) {
            if (QWindow* handle = m_window->windowHandle())
                handle->setTransientParent(nullptr);
            if (m_modal)
                m_modal->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    QPointer<QWindow> m_modal;
};
} // namespace

void standAboveModal(QWidget* window)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !modal->isVisible())
        return;
    // winId forces a native window to exist, so windowHandle is not null even for a window that
    // has never been shown.
    window->winId();
    QWindow* handle = window->windowHandle();
    // A window already tied to this modal window gets no second Untie.
    if (!handle || handle == modal || handle->transientParent() == modal)
        return;
    handle->setTransientParent(modal);
    new Untie(window, modal);
}

} // namespace gui
