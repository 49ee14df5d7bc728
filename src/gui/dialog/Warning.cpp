/*
 * Shows a frameless, always-on-top reminder that asks the user to stand (while sitting) or sit
 * (while standing). On each show it marks the prompt as shown in the state machine and records the
 * prompt. It then animates the window into place: a move timer applies gravity and damped bounces
 * until the window settles at its floor line, and after that a bounce timer makes it jump again
 * whenever the cursor is far away. Separately, an overdue timer moves the picture through stages
 * at configured minute intervals and finally blinks it. The current shortcut is painted onto the
 * arrow picture, shrunk until it fits the shaft. A click on the picture triggers the take action,
 * and the close button postpones or ignores.
 */
#include "gui/dialog/Warning.h"

#include "analysis/Producers.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Fonts.h"
#include "gui/dialog/PromptHost.h"
#include "gui/widget/BalloonTip.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/Label.h"
#include "recorder/Listener.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace gui::dialog {

namespace {
// Space between a name of the shortcut and the arrow's edge, and the smallest size a name is drawn at.
constexpr int kShortcutMargin = 3;
constexpr qreal kSmallestShortcutPoints = 6.0;

// How wide the arrow of a reminder picture is on a row: the run of opaque pixels through the
// picture's middle column; 0 off the arrow.
int arrowWidth(const QImage& picture, int y)
{
    // Only the middle column is probed, so a picture whose arrow does not cross its centre line
    // measures 0 on every row.
    const int middle = picture.width() / 2;
    if (y < 0 || y >= picture.height() || qAlpha(picture.pixel(middle, y)) == 0)
        return 0;
    int left = middle;
    int right = middle;
    // Scans outward while pixels are opaque; e.g. opaque x = 40..59 on a 100-wide picture gives
    // middle 50, left 40, right 59, width 20.
    while (left > 0 && qAlpha(picture.pixel(left - 1, y)) > 0)
        --left;
    while (right + 1 < picture.width() && qAlpha(picture.pixel(right + 1, y)) > 0)
        ++right;
    return right - left + 1;
}

constexpr int kBarHeight = 24;
constexpr int kFloorGap = 10;
// Qt's y axis grows downward, so a negative velocity moves the window up; velocities are pixels
// per move tick.
constexpr int kJumpVelocity = -100;
// Larger than kMaxVelocity on purpose: the value only has to be positive at the floor, so the next
// move tick counts a bounce and turns it into -84, then -74 after gravity.
constexpr int kBounceVelocity = 120;
constexpr int kMaxVelocity = 100;
constexpr int kGravity = 10;
constexpr double kDamping = 0.7;
// Cursor distance in pixels from the window's centre beyond which the window may jump or blink.
constexpr float kFarDistance = 200.0f;
// Blink ticks at the start of each blink cycle that toggle the picture; at 500 ms each, six ticks
// give three blinks over three seconds.
constexpr int kBlinkTicks = 6;
constexpr int kBlinkInterval = 500;
constexpr int kBalloonMsecs = 10000;

// Pictures by posture: the overdue stages (0 and 1 share one), the same under the mouse, the mask.
struct Pictures
{
    // Indexed by m_stage, 0 to 3.
    ResourceId stage[4];
    ResourceId over[4];
    ResourceId mask;
};

const Pictures standPrompt{
    {ResourceWarningUp, ResourceWarningUp, ResourceWarningUp1, ResourceWarningUp2},
    {ResourceWarningUpOver, ResourceWarningUpOver, ResourceWarningUpOver1, ResourceWarningUpOver2},
    ResourceWarningUpMask};
const Pictures sitPrompt{
    {ResourceWarningDown, ResourceWarningDown, ResourceWarningDown1, ResourceWarningDown2},
    {ResourceWarningDownOver, ResourceWarningDownOver, ResourceWarningDownOver1, ResourceWarningDownOver2},
    ResourceWarningDownMask};

// Null for a posture that is neither sitting nor standing.
const Pictures* picturesFor(ushort posture)
{
    // A sitting user gets the stand prompt with the upward arrow, and a standing user gets the sit
    // prompt.
    if (posture == state::postura::DESK_POSITION_SITTING)
        return &standPrompt;
    if (posture == state::postura::DESK_POSITION_STANDING)
        return &sitPrompt;
    return nullptr;
}

ushort posture()
{
    return promptHost().machine().deskPosition();
}

// Falls back to the primary screen, and to an empty rectangle when there is no screen at all.
QRect availableGeometry(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

Warning::Warning(QWidget* parent)
    : Base(parent)
    , m_frameLabel(nullptr)
    , m_imageLabel(nullptr)
    , m_bar(nullptr)
    , m_closeButton(nullptr)
    , m_settingsButton(nullptr)
    , m_moveTimer(nullptr)
    , m_bounceTimer(nullptr)
    , m_overdueTimer(nullptr)
    , m_floorY(0)
    , m_topY(0)
    , m_velocity(0)
    , m_bounces(0)
    , m_stage(0)
    , m_blinkCounter(0)
    , m_steps(0)
    , m_imageHovered(false)
    , m_imageId(ResourceNone)
{
    initialize(QStringLiteral("DialogWarning"), StyleDialog);
}

void Warning::configureAppearance()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setStaysOnTop();
    // Lets the user drag the reminder; mouseReleaseEvent then takes the dropped position as the
    // new floor.
    m_draggable = true;
    setAttribute(Qt::WA_TranslucentBackground);
    // The reminder appears without taking focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    setWindowState(Qt::WindowNoState);
    gui::setFont(this, FontEmphasis);
}

void Warning::createWidgets()
{
    m_frameLabel = new QLabel(this);
    m_frameLabel->setObjectName(QStringLiteral("frameLabel"));
    m_imageLabel = new widget::Label(m_frameLabel);
    m_imageLabel->setObjectName(QStringLiteral("imageLabel"));
    m_imageLabel->setToolTip(tr("Click to stand"));
    // Right clicks reach onLabelImageContextMenu instead of a default menu.
    m_imageLabel->setContextMenuPolicy(Qt::CustomContextMenu);
    m_bar = new QWidget(m_frameLabel);
    m_bar->setObjectName(QStringLiteral("bar"));
    // The bar stays hidden while the window moves and is shown once it settles in finishDrop.
    m_bar->setFixedHeight(kBarHeight);
    m_closeButton = new widget::IconButton(m_bar, resourcePath(ResourceButtonClose36), 36);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_settingsButton = new widget::IconButton(m_bar, resourcePath(ResourceButtonSettings36), 36);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_settingsButton->setCursor(Qt::PointingHandCursor);
    m_settingsButton->setToolTip(tr("Settings"));

    m_moveTimer = new QTimer(this);
    m_moveTimer->setObjectName(QStringLiteral("moveTimer"));
    // Only the move interval is fixed here; showEvent sets the bounce interval, and
    // onTimeoutOverdue sets the overdue interval.
    m_moveTimer->setInterval(kMoveInterval);
    m_bounceTimer = new QTimer(this);
    m_bounceTimer->setObjectName(QStringLiteral("bounceTimer"));
    m_overdueTimer = new QTimer(this);
    m_overdueTimer->setObjectName(QStringLiteral("overdueTimer"));
}

void Warning::createLayout()
{
    auto* barLayout = new QHBoxLayout(m_bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    barLayout->addWidget(m_settingsButton);
    // The stretch pushes settings to the left edge and close to the right edge.
    barLayout->addWidget(new QWidget(m_bar), 1);
    barLayout->addWidget(m_closeButton);

    auto* frameLayout = new QVBoxLayout(m_frameLabel);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(m_bar);
    frameLayout->addWidget(m_imageLabel);
    // The trailing stretch keeps the bar and the picture packed at the top of the background
    // frame.
    frameLayout->addWidget(new QWidget(m_frameLabel), 1);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->addWidget(m_frameLabel);
    setContentLayout(content);
}

void Warning::connectSignals()
{
    // Using the hotkey counts as seeing the help, just as a click does.
    promptHost().recorder().connectToHotkey(this, SLOT(onHotkey()));
    connect(m_imageLabel, SIGNAL(enter()), this, SLOT(onLabelImageEnter()));
    connect(m_imageLabel, SIGNAL(leave()), this, SLOT(onLabelImageLeave()));
    connect(m_imageLabel, SIGNAL(clicked()), this, SLOT(onLabelImageClicked()));
    connect(m_imageLabel, SIGNAL(customContextMenuRequested(QPoint)), this, SLOT(onLabelImageContextMenu(QPoint)));
    connect(m_closeButton, SIGNAL(clicked()), this, SLOT(onButtonCloseClicked()));
    connect(m_settingsButton, SIGNAL(clicked()), this, SLOT(onButtonSettingsClicked()));
    connect(m_moveTimer, SIGNAL(timeout()), this, SLOT(onTimeoutMove()));
    connect(m_bounceTimer, SIGNAL(timeout()), this, SLOT(onTimeoutBounce()));
    connect(m_overdueTimer, SIGNAL(timeout()), this, SLOT(onTimeoutOverdue()));
}

void Warning::loadWidgetData()
{
    const QPixmap frame = pixmap(ResourceWarningBackground);
    m_frameLabel->setPixmap(frame);
    // The whole window takes the background picture's size, since every layout margin is zero.
    m_frameLabel->setFixedSize(frame.size());

    // The shortcut painted on the picture may have changed since the last show.
    m_imageId = ResourceNone;
    const ushort current = posture();
    // For any other posture the previous picture and mask stay as they were.
    if (const Pictures* pictures = picturesFor(current)) {
        setImage(pictures->stage[0]);
        m_imageLabel->setMaskImage(pixmap(pictures->mask));
        m_imageLabel->setToolTip(current == state::postura::DESK_POSITION_SITTING ? tr("Click to stand")
                                                                                  : tr("Click to sit"));
    }
    const QPixmap image = m_imageLabel->pixmap(Qt::ReturnByValue);
    // The label is sized to the picture so that its mask lines up with the arrow.
    if (!image.isNull())
        m_imageLabel->setFixedSize(image.size());
}

// Places the window at the bottom-right corner, kFloorGap above the bottom; e.g. available
// (0,0,1920,1040) and size 200×300 give top-left (1720,730).
QRect Warning::restingGeometry(const QRect& available, const QSize& size)
{
    return QRect(QPoint(available.x() + available.width() - size.width(),
                        available.y() + available.height() - size.height() - kFloorGap),
                 size);
}

void Warning::positionWidget()
{
    const QRect available = availableGeometry(QGuiApplication::primaryScreen());
    // From the available area's own edges, so a panel on the left or top or a second screen
    // still puts the window at the bottom right of the primary screen.
    if (!rememberDialogPositions())
        move(restingGeometry(available, frameGeometry().size()).topLeft());
    // The sit prompt starts just above this line and falls from there.
    m_topY = available.y();
    // The floor is the bottom edge where the window was placed; every drop and jump lands on it.
    m_floorY = y() + height();
}

void Warning::showEvent(QShowEvent* event)
{
    state::postura::MachineInterface& machine = promptHost().machine();
    machine.setPromptShown(true);
    const ushort current = posture();
    if (current == state::postura::DESK_POSITION_SITTING)
        analysis::recordDeskUse(analysis::DeskEvent::PromptStand);
    else if (current == state::postura::DESK_POSITION_STANDING)
        analysis::recordDeskUse(analysis::DeskEvent::PromptSit);
    m_closeButton->setToolTip(machine.isPostponeLimitReached() ? tr("Ignore") : tr("Postpone"));

    Base::showEvent(event);

    // The configured value is in seconds, and the timer takes milliseconds.
    m_bounceTimer->setInterval(int(data::configuration().ReminderBounceInterval) * 1000);
    if (current == state::postura::DESK_POSITION_SITTING) {
        // A stand prompt jumps up from the floor, a sit prompt falls from above the screen.
        move(x(), m_floorY - height());
        m_velocity = kJumpVelocity;
    } else if (current == state::postura::DESK_POSITION_STANDING) {
        // The whole window starts above the top of the available area and falls from rest, at 10,
        // 20, … up to 100 pixels per tick.
        move(x(), m_topY - height());
        m_velocity = 0;
    }
    m_bounces = 0;
    m_stage = 0;
    m_steps = 0;
    // Blinking may have left the picture hidden when the reminder was last hidden.
    m_imageLabel->show();
    // Only the move timer runs at first; finishDrop starts the bounce timer once the window
    // settles.
    m_moveTimer->start();
    m_bounceTimer->stop();
    m_bar->hide();
    // The bar stays disabled until the cursor enters the window (enterEvent).
    m_bar->setEnabled(false);
    // A 1 ms first tick moves stage 0 to 1 almost at once and sets the real interval; stages 0 and
    // 1 share a picture, so nothing visibly changes.
    m_overdueTimer->start(1);
}

void Warning::onTimeoutMove()
{
    ++m_steps;
    // A bounce counts only when the window is falling and has reached the floor; it reverses the
    // velocity and keeps 70% of it, e.g. 100 becomes -70.
    if (m_velocity > 0 && y() + height() >= m_floorY) {
        ++m_bounces;
        m_velocity = -int(m_velocity * kDamping);
    }
    m_velocity = std::min(m_velocity + kGravity, kMaxVelocity);
    // The drop ends after kBounces bounces or kMaxDropSteps ticks, whichever comes first; the step
    // limit ends a drop that never reaches the floor.
    if (m_bounces >= kBounces || m_steps >= kMaxDropSteps) {
        finishDrop();
        return;
    }
    int newY = y() + m_velocity;
    // Clamps the step so the bottom edge lands exactly on the floor and never passes it.
    if (y() + height() + m_velocity > m_floorY)
        newY = m_floorY - height();
    move(x(), newY);
}

void Warning::finishDrop()
{
    m_moveTimer->stop();
    m_bounceTimer->start();
    // Snaps to the floor, because the drop may have ended mid-air on the step limit.
    move(x(), m_floorY - height());
    m_bounces = 0;
    m_steps = 0;
    m_bar->show();

    const data::Settings settings = data::settings();
    // The balloon appears only while the help count is above zero; countHelpShown lowers it on
    // each click and each hotkey use.
    if (settings.WarningHelpDisplayCount == 0)
        return;
    // The balloon opens towards the middle of the screen the window is on.
    const QRect available = availableGeometry(QGuiApplication::screenAt(frameGeometry().center()));
    QPoint point(x() + width() / 2, y());
    // In the upper half of its screen the balloon anchors to the window's bottom edge instead of
    // its top.
    if (y() < available.center().y())
        point.setY(y() + height());
    QString message;
    if (promptHost().desk().hasCapability(desk::driver::CanMove)) {
        message = settings.HotkeyEnabled ? tr("Click on arrow or press %1 to change your workstation height")
                                               .arg(recorder::Listener_::shownHotkey(settings.Hotkey))
                                         : tr("Click on arrow to change your workstation height.");
    } else {
        message = tr("Click on arrow when you're ready to adjust your workstation height.");
    }
    widget::BalloonTip::showBalloon(this, ResourceAbout21, Application::applicationTitle(), message, point,
                                    kBalloonMsecs, widget::BalloonTip::PlacementAutomatic);
}

void Warning::onTimeoutBounce()
{
    // While the cursor is near, the window stays still so the user can reach it; the bounce timer
    // keeps firing and checks again.
    if (!isCursorFar())
        return;
    // Brings back a picture that blinking may have hidden, and hides the bar for the jump.
    m_imageLabel->show();
    m_bar->hide();
    m_velocity = kBounceVelocity;
    m_steps = 0;
    m_moveTimer->start();
    m_bounceTimer->stop();
}

bool Warning::isCursorFar() const
{
    // Measured in window coordinates from the centre; e.g. 120 right and 160 below gives exactly
    // 200, which is not far, since the test needs more than 200.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    const int dx = pos.x() - width() / 2;
    const int dy = pos.y() - height() / 2;
    return std::sqrt(float(dx * dx + dy * dy)) > kFarDistance;
}

void Warning::onTimeoutOverdue()
{
    const data::Configuration configuration = data::configuration();
    switch (m_stage) {
    case 0:
        m_stage = 1;
        // Each stage lasts the configured number of minutes; the interval is set when a stage is
        // entered, so stage 1 lasts ReminderOverdue1Duration.
        m_overdueTimer->setInterval(int(configuration.ReminderOverdue1Duration) * 60000);
        break;
    case 1:
        m_stage = 2;
        m_overdueTimer->setInterval(int(configuration.ReminderOverdue2Duration) * 60000);
        break;
    case 2:
        m_stage = 3;
        m_overdueTimer->setInterval(int(configuration.ReminderOverdue3Duration) * 60000);
        break;
    default:
        // Blinking ticks on while a jump runs, so it resumes as soon as the window settles.
        m_overdueTimer->setInterval(kBlinkInterval);
        if (m_moveTimer->isActive()) {
            m_imageLabel->show();
            break;
        }
        // Counts 0 up to kBlinkCycle and then wraps to 0, so every cycle starts with its blink
        // ticks.
        m_blinkCounter = m_blinkCounter >= kBlinkCycle ? 0 : m_blinkCounter + 1;
        // With the cursor near, a visible picture stays put, and a hidden one is shown on this
        // tick or the next toggle.
        if (!isCursorFar() && m_imageLabel->isVisible())
            break;
        if (int(m_blinkCounter) < kBlinkTicks)
            m_imageLabel->setVisible(!m_imageLabel->isVisible());
        else
            m_imageLabel->show();
        break;
    }
    // Runs on every tick, but setImage does nothing unless the stage or the hover state has
    // changed the picture.
    showStageImage();
    m_imageLabel->update();
}

void Warning::showStageImage()
{
    if (const Pictures* pictures = picturesFor(posture()))
        setImage(m_imageHovered ? pictures->over[m_stage] : pictures->stage[m_stage]);
}

void Warning::setImage(ResourceId id)
{
    // Skips reloading and repainting the shortcut when the picture is already in place;
    // loadWidgetData clears m_imageId to force a repaint.
    if (id == m_imageId && !m_imageLabel->pixmap(Qt::ReturnByValue).isNull())
        return;
    QPixmap image = pixmap(id);
    paintHotkey(image);
    m_imageLabel->setPixmap(image);
    m_imageId = id;
}

void Warning::paintHotkey(QPixmap& pixmap) const
{
    const data::Settings settings = data::settings();
    if (!settings.HotkeyEnabled || pixmap.isNull())
        return;
    const bool standPrompt = posture() == state::postura::DESK_POSITION_SITTING;
    // Each '+'-separated key name gets its own line, e.g. "Ctrl+Alt+S" becomes three lines.
    QStringList parts = settings.Hotkey.split(QLatin1Char('+'));
    // Stacked upwards from the bottom, so the first key name still reads as the top line.
    if (standPrompt)
        std::reverse(parts.begin(), parts.end());

    QStringList shownParts;
    for (const QString& part : qAsConst(parts))
        shownParts << recorder::Listener_::shownHotkey(part);
    const int s = QFontInfo(font()).pointSize();
    QRect area = rect();
    // Lines are kept out of a band one font size plus 8 px from the top and plus 28 px from the
    // bottom.
    area.setTop(area.top() + s + 8);
    area.setBottom(area.bottom() - (s + 28));

    // Each name stands on the arrow's shaft, which is narrower than some names in some languages
    // ("Backspace"): then all of them are drawn smaller, until the widest fits with a margin.
    const QImage picture = pixmap.toImage();
    // Line positions are in logical pixels; multiplying by the ratio picks the matching image row
    // on high-DPI pixmaps.
    const qreal ratio = pixmap.devicePixelRatio();
    QFont shownFont = font();
    const QFontMetrics full(shownFont);
    // Ends as the narrowest arrow width over every row of every line, so one font size fits all
    // names.
    int room = picture.width();
    QRect line = area;
    for (int i = 0; i < shownParts.size(); ++i) {
        const int top = standPrompt ? line.bottom() - full.height() + 1 : line.top();
        for (int y = top; y < top + full.height(); ++y)
            room = qMin(room, int(arrowWidth(picture, int(y * ratio)) / ratio));
        if (standPrompt)
            line.setBottom(line.bottom() - (s + 4));
        else
            line.setTop(line.top() + s + 4);
    }
    // A room of zero or less means no arrow was found, and then the font is not shrunk at all.
    room -= 2 * kShortcutMargin;
    const auto widest = [&shownParts](const QFont& f) {
        const QFontMetrics metrics(f);
        int width = 0;
        for (const QString& part : qAsConst(shownParts))
            width = qMax(width, metrics.boundingRect(part).width());
        return width;
    };
    // Shrinks in half-point steps and stops at 6 pt even if the widest name still does not fit.
    while (room > 0 && widest(shownFont) > room && shownFont.pointSizeF() > kSmallestShortcutPoints)
        shownFont.setPointSizeF(shownFont.pointSizeF() - 0.5);

    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::white);
    painter.setFont(shownFont);
    // Uses the same line steps of s + 4 as the measuring loop, so each name sits on the rows that
    // were measured.
    for (const QString& shown : qAsConst(shownParts)) {
        if (standPrompt) {
            painter.drawText(area, Qt::AlignBottom | Qt::AlignHCenter, shown);
            area.setBottom(area.bottom() - (s + 4));
        } else {
            painter.drawText(area, Qt::AlignTop | Qt::AlignHCenter, shown);
            area.setTop(area.top() + s + 4);
        }
    }
}

void Warning::enterEvent(QEvent* event)
{
    m_frameLabel->setPixmap(pixmap(ResourceWarningBackgroundOver));
    // The bar's buttons respond only while the cursor is over the window; leaveEvent disables them
    // again.
    m_bar->setEnabled(true);
    Base::enterEvent(event);
}

void Warning::leaveEvent(QEvent* event)
{
    m_frameLabel->setPixmap(pixmap(ResourceWarningBackground));
    m_bar->setEnabled(false);
    Base::leaveEvent(event);
}

void Warning::onLabelImageEnter()
{
    m_imageHovered = true;
    showStageImage();
    m_imageLabel->setCursor(Qt::PointingHandCursor);
    // Also reveals a picture that blinking had hidden, so the user can aim at it.
    m_imageLabel->show();
    m_imageLabel->update();
}

void Warning::onLabelImageLeave()
{
    m_imageHovered = false;
    showStageImage();
    m_imageLabel->setCursor(Qt::ArrowCursor);
    m_imageLabel->update();
}

void Warning::countHelpShown()
{
    data::Settings settings = data::settings();
    // Stops at zero and does not go below it.
    if (settings.WarningHelpDisplayCount == 0)
        return;
    settings.setWarningHelpDisplayCount(settings.WarningHelpDisplayCount - 1);
    data::setSettings(settings);
}

void Warning::onLabelImageClicked()
{
    countHelpShown();
    // Auto-adjust setting 1 chooses the action that moves the desk by itself.
    triggerAction(data::settings().DeskAutoAdjust == 1 ? ActionTakeAutoAdjust : ActionTake, true);
}

void Warning::onLabelImageContextMenu(const QPoint& pos)
{
    const QMenu* trayMenu = promptHost().contextMenu();
    if (!trayMenu)
        return;
    // The menu deletes itself when closed, and it borrows the tray menu's actions rather than
    // copying them.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QAction* exit = action(ActionExit);
    for (QAction* action : trayMenu->actions()) {
        // Exit is left out, so the reminder's menu cannot quit the application.
        if (action != exit)
            menu->addAction(action);
    }
    menu->popup(m_imageLabel->mapToGlobal(pos));
}

void Warning::postponeOrIgnore()
{
    state::postura::MachineInterface& machine = promptHost().machine();
    // Once the postpone limit is reached, closing ignores the prompt instead; showEvent sets the
    // close tooltip to match.
    if (machine.isPostponeLimitReached()) {
        analysis::recordDeskUse(analysis::DeskEvent::Ignore);
        machine.ignore();
    } else {
        analysis::recordDeskUse(analysis::DeskEvent::Postpone);
        machine.postpone();
    }
}

void Warning::onButtonCloseClicked()
{
    postponeOrIgnore();
}

void Warning::onButtonSettingsClicked()
{
    promptHost().showDialogMainSettings();
}

void Warning::onHotkey()
{
    countHelpShown();
}

void Warning::mouseReleaseEvent(QMouseEvent* event)
{
    // A dragged window rests where it was dropped.
    m_floorY = y() + height();
    Base::mouseReleaseEvent(event);
}

void Warning::stopAnimation()
{
    m_moveTimer->stop();
    m_bounceTimer->stop();
    m_overdueTimer->stop();
    m_velocity = 0;
    m_bounces = 0;
    m_stage = 0;
}

void Warning::closeEvent(QCloseEvent* event)
{
    // A close from the window system is refused and treated as the close button; a close made by
    // the program goes ahead.
    if (event->spontaneous()) {
        event->ignore();
        postponeOrIgnore();
    } else {
        QDialog::closeEvent(event);
    }
    // Runs in both branches, so even a refused close stops every timer and resets the stage.
    stopAnimation();
}

void Warning::hideEvent(QHideEvent* event)
{
    // The help balloon belongs to this window and must not outlive it on screen.
    widget::BalloonTip::hideBalloon();
    stopAnimation();
    Base::hideEvent(event);
}

} // namespace gui::dialog
