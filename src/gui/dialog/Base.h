#pragma once

#include <QDialog>
#include <QPoint>

class QAbstractButton;
class QDialogButtonBox;
class QLayout;

namespace gui {
class FrameWatch;
}

namespace gui::widget {
class Banner;
}

namespace gui::dialog {

// The frame of every dialog: one construction sequence of overridable steps, data reloaded on
// every show and saved on every hide, the window position remembered, optional dragging of a
// frameless window, and no closing on Escape.
class Base : public QDialog
{
    Q_OBJECT

public:
    enum Style
    {
        StyleDialog = 0, // banner, content area and button box
        StylePanel = 1   // a bare tool-like window the subclass lays out itself
    };

    explicit Base(QWidget* parent = nullptr);

    widget::Banner* banner() const { return m_banner; }
    QWidget* content() const { return m_content; }
    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    bool isDragging() const { return m_dragging; }

    void setContentLayout(QLayout* layout);
    void addButton(QAbstractButton* button);
    void showBanner();
    void showButtonBox();
    void setStaysOnTop();
    // Gives the shown dialog the focus as soon as the window system has put it on screen: asked
    // any earlier, X11 refuses the focus for a window that is not viewable (BadMatch).
    void activateWhenExposed();

    // Whether dialogs keep the place the user gave them instead of opening centred.
    static bool rememberDialogPositions();
    // Whether the dialog was moved to a stored place when it was built.
    bool isPositionRestored() const { return m_positionRestored; }

protected:
    // Called once by every subclass constructor, after it has cleared its own fields.
    void initialize(const QString& objectName, Style style);

    virtual void configureAppearance() {}
    virtual void createWidgets() {}
    virtual void createLayout() {}
    virtual void connectSignals() {}
    virtual void loadWidgetData() {}
    virtual bool saveWidgetData() { return true; }
    virtual void positionWidget();
    // The window system tells the frame it puts around a window only once the window is on the
    // screen: a window placed before then is placed again, by its frame, when that is known.
    virtual void frameKnown() { positionWidget(); }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    widget::Banner* m_banner = nullptr;
    QWidget* m_content = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    bool m_loadOnShow = true;
    bool m_saveOnHide = true;
    bool m_draggable = false;
    bool m_dragging = false;
    QPoint m_dragOffset;

private:
    void restorePosition();
    void watchWindow();

    FrameWatch* m_frameWatch;
    bool m_activateOnExpose = false;
    bool m_watchingWindow = false;
    bool m_positionRestored = false;
};

} // namespace gui::dialog
