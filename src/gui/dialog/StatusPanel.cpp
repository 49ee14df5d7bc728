#include "gui/dialog/StatusPanel.h"

#include "core/TraceScope.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/FrameWatch.h"
#include "gui/Resources.h"
#include "gui/dialog/EasterEgg.h"
#include "gui/dialog/PromptHost.h"
#include "gui/dialog/Warning.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/MessageWindow.h"
#include "gui/widget/ProgressBar.h"
#include "platform/display/Display.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>

using namespace state::postura;

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.StatusPanel");

constexpr int kHeight = 24;
// How often the icon's place is looked at while the panel waits for it (finding the notification
// area walks the window tree), and for how long: a notification area that never lays the icon out
// leaves the panel where it went without it.
constexpr int kIconWatchMs = 1000;
constexpr int kIconWatchTicks = 60;
constexpr ushort kButtonEdge = 21;

constexpr std::array<int, StatusPanel::kKeySequenceLength> kGameSequence = {
    Qt::Key_Up,    Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Down, Qt::Key_Left,
    Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_B,    Qt::Key_A};

bool isSequenceKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_A:
    case Qt::Key_B:
        return true;
    default:
        return false;
    }
}
} // namespace

StatusPanel::StatusPanel(QWidget* parent)
    : Base(parent)
    , m_posturaButton(nullptr)
    , m_closeButton(nullptr)
    , m_timeBar(nullptr)
{
    initialize(QStringLiteral("DialogStatusPanel"), StylePanel);
    m_placeInCorner = !isPositionRestored();
    widget::MessageWindow::keepClearOf(this);
}

EasterEgg* StatusPanel::game() const
{
    return m_game;
}

void StatusPanel::updateState()
{
    onUpdateState();
}

void StatusPanel::configureAppearance()
{
    const core::TraceScope trace(log, "configureAppearance");
    setAttribute(Qt::WA_DeleteOnClose);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMaximumHeight(kHeight);
    // A tool strip, not a window of its own to switch to.
    setAttribute(Qt::WA_X11NetWmWindowTypeUtility);
    setStaysOnTop();
    m_draggable = true;
}

void StatusPanel::createWidgets()
{
    const core::TraceScope trace(log, "createWidgets");
    // The buttons never take the focus: a focused button would eat the arrow keys typed here.
    m_posturaButton = new widget::IconButton(this, resourcePath(ResourceButtonPostura21), kButtonEdge);
    m_posturaButton->setObjectName(QStringLiteral("posturaButton"));
    m_posturaButton->setToolTip(tr("Adjust workstation height"));
    m_posturaButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton = new widget::IconButton(this, resourcePath(ResourceButtonClose21), kButtonEdge);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_timeBar = new widget::ProgressBar(this);
    m_timeBar->setObjectName(QStringLiteral("timeBar"));
    m_timeBar->setMaximumHeight(kHeight);
    // Every text the bar shows, in the widest form of each duration.
    m_timeBar->setTexts({tr("Timer off"), tr("Standby"), tr("Wrong height"), tr("Time to stand"), tr("Time to sit"),
                         tr("Adjusting desk"), tr("Sitting or standing?"), tr("No desk"),
                         widget::ProgressBar::durationText(59), widget::ProgressBar::durationText(3599),
                         widget::ProgressBar::durationText(86399)});
    m_timeBar->setFocusPolicy(Qt::NoFocus);
    m_iconWatch = new QTimer(this);
    m_iconWatch->setObjectName(QStringLiteral("iconWatch"));
    m_iconWatch->setInterval(kIconWatchMs);
}

void StatusPanel::createLayout()
{
    const core::TraceScope trace(log, "createLayout");
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_posturaButton);
    layout->addSpacing(2);
    layout->addWidget(m_timeBar);
    layout->addSpacing(2);
    layout->addWidget(m_closeButton);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setContentLayout(layout);
}

void StatusPanel::connectSignals()
{
    const core::TraceScope trace(log, "connectSignals");
    connect(m_posturaButton, SIGNAL(clicked()), this, SLOT(onButtonPosturaClicked()));
    connect(m_closeButton, SIGNAL(clicked()), this, SLOT(onButtonCloseClicked()));
    MachineInterface& machine = promptHost().machine();
    machine.connectUpdated(this, SLOT(onUpdateState()));
    machine.connectStateChanged(this, SLOT(onStateChanged()));
    connect(this, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(onContextMenu(QPoint)));
    connect(m_iconWatch, SIGNAL(timeout()), this, SLOT(onTimeoutIconWatch()));
    // A panel that moves to another edge of the screen (or a strip that comes or goes) changes the
    // free area; a panel still in its corner by the icon follows it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &StatusPanel::onAvailableGeometryChanged);
}

void StatusPanel::loadWidgetData()
{
    const core::TraceScope trace(log, "loadWidgetData");
    onUpdateState();
}

void StatusPanel::positionWidget()
{
    // The panel stays where the user put it, all of it in the free area (a wider panel than the
    // one whose place was stored, in another language, would reach past the edge); before it has
    // ever been placed it goes to the corner by the tray icon, clear of the windows in the middle
    // of the screen. It is placed again once its frame is known, so the frame too keeps clear of
    // the icon.
    if (!m_placeInCorner) {
        keepInFreeArea(this);
        return;
    }
    // An icon that has no place of its own (one shown over D-Bus) is where its notification
    // area's panel is.
    QRect icon = settledTrayIcon();
    const bool iconPlaced = !icon.isEmpty();
    if (!iconPlaced)
        icon = promptHost().notificationAreaPanel();
    const QScreen* screen = icon.isEmpty() ? nullptr : QGuiApplication::screenAt(icon.center());
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!screen)
        screen = primary;
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Without a place for the icon or its area: by the strip a panel keeps at the top of the
    // screen, else at the bottom right, where notification areas mostly are.
    const bool stripAtTop =
        available.top() > screen->geometry().top() && available.bottom() == screen->geometry().bottom();
    const QPoint mark = !icon.isEmpty() ? icon.center() : stripAtTop ? available.topRight() : available.bottomRight();
    const bool left = mark.x() < available.center().x();
    const bool top = mark.y() < available.center().y();
    // Never smaller than the panel is: while the window system reconfigures the window, Qt may
    // report it as 1x1, and the panel would go past the screen's edge by its whole width.
    QRect frame(QPoint(), frameGeometry().size().expandedTo(sizeHint()));
    if (left)
        frame.moveLeft(available.left());
    else
        frame.moveRight(available.right());
    if (top)
        frame.moveTop(available.top());
    else
        frame.moveBottom(available.bottom());
    // A notification area that keeps no strip of the screen for itself has the icon in that corner:
    // the panel goes beside it (or beside the area), towards the middle of the screen, so the icon
    // and its menu stay in reach.
    if (frame.intersects(icon)) {
        if (top)
            frame.moveTop(icon.bottom() + 1);
        else
            frame.moveBottom(icon.top() - 1);
    }
    // Beside the place where the reminder rests, never over it.
    const QRect reminder =
        Warning::restingGeometry(primary->availableGeometry(), pixmap(ResourceWarningBackground).size());
    if (frame.intersects(reminder)) {
        if (left)
            frame.moveLeft(reminder.right() + 1);
        else
            frame.moveRight(reminder.left() - 1);
    }
    move(frame.topLeft());
    // Placed without the icon: placed again beside it once it has settled.
    if (!iconPlaced && !m_iconWatch->isActive()) {
        m_iconWatchTicks = 0;
        m_iconWatch->start();
    } else if (iconPlaced) {
        m_iconWatch->stop();
    }
}

QRect StatusPanel::settledTrayIcon()
{
    // A notification area may embed a new icon at its panel's corner, partly outside the panel,
    // and move it into place later: only an icon inside the panel is where it stays.
    const QRect icon = promptHost().trayIconGeometry();
    return !icon.isEmpty() && promptHost().notificationAreaPanel().contains(icon) ? icon : QRect();
}

void StatusPanel::onTimeoutIconWatch()
{
    if (!m_placeInCorner || !isVisible() || ++m_iconWatchTicks > kIconWatchTicks) {
        m_iconWatch->stop();
        return;
    }
    positionWidget();
}

void StatusPanel::onAvailableGeometryChanged()
{
    if (!m_placeInCorner || !isVisible())
        return;
    m_iconWatch->stop();
    positionWidget();
}

void StatusPanel::showEvent(QShowEvent* event)
{
    // Before the window system shows it, each time: a window manager forgets the states of a
    // window it no longer shows.
    platform::createDisplayDesktop()->keepOutOfWindowLists(winId());
    Base::showEvent(event);
}

bool StatusPanel::event(QEvent* event)
{
    // Asked again once on the screen: a window manager that ends managing the window after a
    // quick hide clears the states written before it was shown again.
    if (event->type() == QEvent::Paint && !m_listedOutOnScreen) {
        m_listedOutOnScreen = true;
        platform::createDisplayDesktop()->keepOutOfWindowLists(winId());
    }
    return Base::event(event);
}

void StatusPanel::hideEvent(QHideEvent* event)
{
    m_listedOutOnScreen = false;
    m_placeInCorner = false;
    m_iconWatch->stop();
    Base::hideEvent(event);
}

void StatusPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Dragged by the user: from now on it stays where it is put.
    if (isDragging())
        m_placeInCorner = false;
    Base::mouseMoveEvent(event);
}

void StatusPanel::onUpdateState()
{
    const core::TraceScope trace(log, "onUpdateState");
    MachineInterface& machine = promptHost().machine();
    // Worked out first and set once, so that the bar repaints only where it changes.
    bool barEnabled = true;
    quint32 primaryLimit = 0, secondaryLimit = 0;
    int primaryCount = 0, secondaryCount = 0;
    QString text;
    m_posturaButton->setAlternate(false);
    m_posturaButton->setIcon(resourcePath(ResourceButtonPostura21), kButtonEdge);

    const ushort current = machine.currentState();
    if (!machine.isEnabled()) {
        m_posturaButton->setEnabled(false);
        text = tr("Timer off");
    } else {
        m_posturaButton->setEnabled(machine.canTake() && promptHost().desk().isConnected());
        if (machine.isSuspended()) {
            text = tr("Standby");
        } else {
            m_posturaButton->setAlternate(machine.isPromptShown());
            const auto showPeriod = [&](ushort period, ushort idle) {
                const quint32 limit = machine.timerLimit(period);
                const quint32 count = machine.timerValue(period);
                primaryLimit = limit;
                primaryCount = int(count);
                secondaryLimit = machine.timerLimit(idle);
                secondaryCount = int(machine.timerValue(idle));
                text = widget::ProgressBar::durationText(limit > count ? limit - count : 0);
            };
            switch (current) {
            case STATE_SITTING:
                showPeriod(TIMER_SITTING, TIMER_SITTING_IDLE);
                break;
            case STATE_STANDING:
                showPeriod(TIMER_STANDING, TIMER_STANDING_IDLE);
                break;
            case STATE_WRONG:
                text = tr("Wrong height");
                break;
            case STATE_WARNING:
                if (machine.deskPosition() == DESK_POSITION_SITTING)
                    text = tr("Time to stand");
                else if (machine.deskPosition() == DESK_POSITION_STANDING)
                    text = tr("Time to sit");
                break;
            case STATE_TAKING:
                // A manual desk moves only by the user's hand: the program waits for the answer.
                text = promptHost().desk().isManual() ? tr("Sitting or standing?") : tr("Adjusting desk");
                break;
            case STATE_ERROR:
            case STATE_ERROR_STANDBY:
                barEnabled = false;
                text = tr("No desk");
                break;
            case STATE_WRONG_STANDBY:
                text = tr("Wrong height");
                m_posturaButton->setAlternate(true);
                break;
            case STATE_REMOTE_DESKTOP:
                barEnabled = false;
                text = tr("Standby");
                break;
            case STATE_DESK_CONFIGURATION:
                barEnabled = false;
                text = tr("Timer off");
                break;
            default:
                break;
            }
        }
    }

    m_timeBar->setEnabled(barEnabled);
    m_timeBar->setPrimary(primaryLimit, primaryCount);
    m_timeBar->setSecondary(secondaryLimit, secondaryCount);
    m_timeBar->setText(text);
    const QMenu* menu = promptHost().contextMenu();
    if (isVisible() && current != STATE_TAKING && menu && !menu->isVisible())
        raise();
}

void StatusPanel::onStateChanged()
{
    const core::TraceScope trace(log, "onStateChanged");
    onUpdateState();
    const ushort current = promptHost().machine().currentState();
    if (current == STATE_REMOTE_DESKTOP || current == STATE_ERROR_STANDBY) {
        hide();
        enableAction(ActionDisplayStatusPanel, false);
    } else {
        if (data::settings().DisplayStatusPanel)
            show();
        enableAction(ActionDisplayStatusPanel, true);
    }
}

void StatusPanel::onButtonPosturaClicked()
{
    const core::TraceScope trace(log, "onButtonPosturaClicked");
    triggerAction(ActionTake, false);
}

void StatusPanel::onButtonCloseClicked()
{
    const core::TraceScope trace(log, "onButtonCloseClicked");
    hide();
    showAction(ActionDisplayStatusPanel);
    data::Settings settings = data::settings();
    settings.setDisplayStatusPanel(false);
    data::setSettings(settings);
}

void StatusPanel::onContextMenu(const QPoint& pos)
{
    const core::TraceScope trace(log, "onContextMenu");
    if (QMenu* menu = promptHost().contextMenu())
        menu->popup(mapToGlobal(pos));
}

void StatusPanel::closeEvent(QCloseEvent* event)
{
    // A close by the user only hides the panel; whether it shows at the next state is unchanged.
    if (event->spontaneous()) {
        event->ignore();
        hide();
        showAction(ActionDisplayStatusPanel);
        return;
    }
    Base::closeEvent(event);
}

void StatusPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        promptHost().showDialogMainHistory();
        event->accept();
        return;
    }
    Base::mouseDoubleClickEvent(event);
}

void StatusPanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        m_keyBuffer.clear();
    } else if (isSequenceKey(key)) {
        if (m_keyBuffer.size() < kKeySequenceLength)
            m_keyBuffer.append(key);
        else
            m_keyBuffer.clear();
    }
    if (m_keyBuffer.size() == kKeySequenceLength) {
        const bool match = std::equal(m_keyBuffer.cbegin(), m_keyBuffer.cend(), kGameSequence.cbegin());
        m_keyBuffer.clear();
        if (match)
            openGame();
    }
    // The base's handler, not the dialog's: Escape must neither reject nor delete the panel.
    Base::keyPressEvent(event);
}

void StatusPanel::openGame()
{
    const core::TraceScope trace(log, "openGame");
    if (m_game)
        return;
    m_game = new EasterEgg(this);
    m_game->exec();
    // The game deletes itself when it closes; one still here is not left behind.
    delete m_game.data();
    m_keyBuffer.clear();
}

} // namespace gui::dialog
