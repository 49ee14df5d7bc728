#pragma once

#include "gui/dialog/Base.h"

#include <QPointer>
#include <QRect>
#include <QVector>

class QTimer;

namespace gui::widget {
class IconButton;
class ProgressBar;
} // namespace gui::widget

namespace gui::dialog {

class EasterEgg;

// A small always-on-top tool strip for the desktop, out of the taskbar and the window switcher:
// a button that starts the adjustment, a bar with the time left in the current period (or a word
// for the state) and a close button. It follows every pulse of the machine, can be dragged
// anywhere, opens the main window on a double click and the tray menu on a right click.
class StatusPanel : public Base
{
    Q_OBJECT

public:
    static constexpr int kKeySequenceLength = 10;

    explicit StatusPanel(QWidget* parent = nullptr);

    void updateState();

    widget::IconButton* posturaButton() const { return m_posturaButton; }
    widget::IconButton* closeButton() const { return m_closeButton; }
    widget::ProgressBar* timeBar() const { return m_timeBar; }
    const QVector<int>& keyBuffer() const { return m_keyBuffer; }
    // The game while it runs; null otherwise.
    EasterEgg* game() const;

private slots:
    void onUpdateState();
    void onStateChanged();
    void onButtonPosturaClicked();
    void onButtonCloseClicked();
    void onContextMenu(const QPoint& pos);
    void onTimeoutIconWatch();
    void onAvailableGeometryChanged();

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;
    void loadWidgetData() override;
    void positionWidget() override;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openGame();
    // Where the tray icon is once the notification area has laid it out; empty until then.
    QRect settledTrayIcon();

    widget::IconButton* m_posturaButton;
    widget::IconButton* m_closeButton;
    widget::ProgressBar* m_timeBar;
    QVector<int> m_keyBuffer;
    QPointer<EasterEgg> m_game;
    // No position stored yet: the first showing places the panel.
    bool m_placeInCorner = false;
    // Whether the window manager was asked to keep it out of window lists since its last showing.
    bool m_listedOutOnScreen = false;
    // While the panel waits at its first place for the icon to settle.
    QTimer* m_iconWatch = nullptr;
    int m_iconWatchTicks = 0;
};

} // namespace gui::dialog
