#pragma once

#include <QPoint>
#include <QRect>

#include "gui/dialog/Base.h"

#include <memory>

class QLabel;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;

namespace gui::widget {
class DeskError;
class Logs;
class Settings;
class Statistics;
} // namespace gui::widget

namespace gui::dialog {

class MainHost;

// The program's window: statistics, settings, the log and, while no desk is connected, the
// desk-connection help, with the most used tray actions above and the state below.
class Main : public Base
{
    Q_OBJECT

public:
    enum Tab
    {
        TAB_HISTORY = 0,
        TAB_SETTINGS = 1,
        TAB_SYSTEM = 2,
        TAB_STATUS = 3
    };

    static constexpr int kSwitchToHistoryMs = 3600000;

    explicit Main(MainHost& host, QWidget* parent = nullptr);
    ~Main() override;

    void setCurrentTab(int index);
    void reload();
    // The status bar's text for a state; standby wins over every state but the remote desktop.
    static QString stateText(ushort state, bool standby);

    QTabWidget* tabs() const { return m_tabs; }
    widget::Settings* settingsPage() const { return m_settings; }
    widget::Statistics* statisticsPage() const { return m_statistics; }
    widget::Logs* logsPage() const { return m_logs; }

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;
    void loadWidgetData() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void positionWidget() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onSittingPositionChangeRequest();
    void onStandingPositionChangeRequest();
    void onHotkeyChangeRequest();
    void onCalibrateDeskRequest();
    void onSettingsChanged();
    void onTabChanged(int index);
    void onStateChanged();
    // The days recorded, as the statistics page read them last.
    void onStatisticsRead();
    void onDeskControllerChanged();
    void onDeskConnected();
    void onDeskDisconnected();
    void onVantorSynchronizing();
    void onVantorSynchronized();
    void onVantorSyncProgress(const QString& message);
    void onTimerSwitchToHistoryTabTimeout();
    void onDeskErrorFixRequested();

private:
    // False when the user said yes and the page refused to save: the edits are still there.
    bool askApplySettings();
    void returnToRefusedEntry();
    void showStatusTab();
    void updateDeskStatus();
    // The tabs at their own size where the screen has room for it, else at what it has: the pages
    // then scroll, their buttons staying in view.
    void fitTabs();
    QSize roomForTabs() const;
    int toolBarWidth() const;
    // Sized for the area it opens in and placed within it.
    void place();
    // The free area of the window's screen, or of the screen it opens on.
    QRect freeArea() const;
    void removeStatusTab();
    bool hasStatusTab() const;
    void applyStoredSettings();
    void beginWizard();
    void endHeightWizard();
    void endDeskWizard();

    MainHost& m_host;
    QTabWidget* m_tabs = nullptr;
    widget::Settings* m_settings = nullptr;
    widget::Statistics* m_statistics = nullptr;
    widget::Logs* m_logs = nullptr;
    widget::DeskError* m_deskError = nullptr;
    QWidget* m_historyPage = nullptr;
    QLabel* m_labelState = nullptr;
    QLabel* m_labelDeskIcon = nullptr;
    QLabel* m_labelStandalone = nullptr;
    QLabel* m_labelUserName = nullptr;
    QLabel* m_labelDaysRecorded = nullptr;
    QLabel* m_labelBaseline = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_endBar = nullptr;
    QTimer* m_timerSwitchToHistory = nullptr;
    // Where the window's frame was when it was last hidden; it reopens there.
    QPoint m_lastPosition;
    // Hidden once: from then on the window opens where it was left.
    bool m_placed = false;
    // The part of the free area the window opened in, clear of the status panel; invalid where
    // it has the whole free area.
    QRect m_area;
    // What the tabs asked for as the window was first shown; they never take less.
    QSize m_leastTabs;
};

} // namespace gui::dialog
