#include "gui/dialog/Taking.h"

#include "analysis/Producers.h"
#include "core/DebounceTimer.h"
#include "core/Log.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/FrameWatch.h"
#include "gui/Resources.h"
#include "gui/dialog/PromptHost.h"
#include "gui/widget/BalloonTip.h"
#include "gui/widget/DeskDirectionIndicator.h"
#include "gui/widget/DeskIndicator.h"
#include "gui/widget/DeskText.h"
#include "gui/widget/FitArea.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/Statistics.h"
#include "gui/widget/Toggle.h"
#include "recorder/Listener.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.Taking");

using namespace state::postura;

// How long the keyboard help balloon is asked to stay, in milliseconds.
constexpr int kBalloonMsecs = 10000;
// Both the statistics slot and the widget put in it get this fixed width.
constexpr int kStatisticsWidth = 250;
// Blank space that a small screen takes back first.
constexpr int kStatisticsRightMargin = 70;
constexpr int kStatisticsTopSpace = 50;
// Minimum width of the sit/stand grid; fitToScreen may reduce it down to zero.
constexpr int kGridWidth = 360;
constexpr int kContentSpacing = 15;
// Arrow on the bottom edge near its right end: the balloon sits above the dialog.
constexpr ushort kKeyboardHelpPlacement = 6;

// Every desk access in this file goes through the prompt host's controller.
desk::Controller_& deskController()
{
    return promptHost().desk();
}

// The keys whose press and release drive a held move; their repeats are filtered through
// m_heldKey.
bool isMoveKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Maps a desk posture to a machine state; anything else, including DESK_POSITION_WRONG, becomes
// STATE_WRONG.
ushort stateFor(unsigned int posture)
{
    switch (posture) {
    case DESK_POSITION_SITTING:
        return STATE_SITTING;
    case DESK_POSITION_STANDING:
        return STATE_STANDING;
    default:
        return STATE_WRONG;
    }
}

QString inchesText(double inches)
{
    // Two significant digits: 41.7 becomes 42".
    return Taking::tr("%1\"").arg(QString::number(inches, 'g', 2));
}

QLabel* pictureLabel(ResourceId id, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap(id));
    return label;
}
} // namespace

Taking::Taking(QWidget* parent)
    : Base(parent)
    , m_statistics(nullptr)
    , m_deskIndicator(nullptr)
    , m_deskIndicatorSpacer(nullptr)
    , m_directionIndicator(nullptr)
    , m_standingHeightLabel(nullptr)
    , m_standingInstructionLabel(nullptr)
    , m_sittingHeightLabel(nullptr)
    , m_sittingInstructionLabel(nullptr)
    , m_directionToggle(nullptr)
    , m_closeButton(nullptr)
    , m_standbyButton(nullptr)
    , m_sittingButton(nullptr)
    , m_standingButton(nullptr)
    , m_settingsButton(nullptr)
    , m_autoClose(nullptr)
    , m_startPosture(0)
    , m_moved(false)
    , m_keyHeld(false)
    , m_autoMode(0)
    , m_statisticsWidget(nullptr)
{
    initialize(QStringLiteral("DialogTaking"), StyleDialog);
}

void Taking::configureAppearance()
{
    // The dialog itself takes key focus, which keyPressEvent needs to see Space and the arrows.
    setFocusPolicy(Qt::StrongFocus);
    setStaysOnTop();
    setStyleSheet(QStringLiteral("gui--dialog--Taking { background-color:white; }"));
}

void Taking::createWidgets()
{
    // Buttons never take the focus: every key is the dialog's, and Space must never press one.
    const auto pushButton = [this](const QString& name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        return button;
    };
    QFont heightFont = font();
    // Preset heights are shown at three times the dialog's point size.
    heightFont.setPointSize(font().pointSize() * 3);
    const auto heightLabel = [this, &heightFont](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setFont(heightFont);
        label->setStyleSheet(QStringLiteral("color: #303030"));
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    QFont instructionFont = font();
    // Truncated to whole points: a 9 pt font gives 11.7, so 11 pt.
    instructionFont.setPointSize(int(font().pointSize() * 1.3));
    const auto instructionLabel = [this, &instructionFont](const QString& name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setFont(instructionFont);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(200);
        return label;
    };

    m_statistics = new QWidget(this);
    m_statistics->setObjectName(QStringLiteral("statistics"));
    m_statistics->setFixedWidth(kStatisticsWidth);
    m_deskIndicator = new widget::DeskIndicator(deskController(), this);
    m_deskIndicator->setObjectName(QStringLiteral("deskIndicator"));
    m_deskIndicator->setMinimumHeight(300);
    // Takes the indicator's place when the desk cannot show its position; loadWidgetData gives it
    // the indicator's hinted width so the layout keeps its width either way.
    m_deskIndicatorSpacer = new QWidget(this);
    m_deskIndicatorSpacer->setObjectName(QStringLiteral("deskIndicatorSpacer"));
    m_directionIndicator = new widget::DeskDirectionIndicator(this);
    m_directionIndicator->setObjectName(QStringLiteral("directionIndicator"));
    m_standingHeightLabel = heightLabel(QStringLiteral("standingHeightLabel"));
    m_standingInstructionLabel =
        instructionLabel(QStringLiteral("standingInstructionLabel"), tr("Adjust your workstation to standing height"));
    m_sittingHeightLabel = heightLabel(QStringLiteral("sittingHeightLabel"));
    m_sittingInstructionLabel =
        instructionLabel(QStringLiteral("sittingInstructionLabel"), tr("Adjust your workstation to sitting height"));
    // Never shown (hidden at the end of createLayout), yet it holds the move direction that
    // isDirectionUp, Space and the arrow click use.
    m_directionToggle = new widget::Toggle(this);
    m_directionToggle->setObjectName(QStringLiteral("directionToggle"));
    // Its text changes with the state: Postpone, Ignore, Cancel or Done.
    m_closeButton = pushButton(QStringLiteral("closeButton"), tr("Postpone"));
    m_standbyButton = pushButton(QStringLiteral("standbyButton"), tr("Standby"));
    m_standbyButton->setToolTip(tr("Not using sit-stand workstation"));
    m_sittingButton = pushButton(QStringLiteral("sittingButton"), tr("I'm sitting"));
    m_standingButton = pushButton(QStringLiteral("standingButton"), tr("I'm standing"));
    m_settingsButton = new widget::IconButton(this, resourcePath(ResourceButtonSettings16), 16);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_settingsButton->setToolTip(tr("Settings"));
    m_settingsButton->setAccessibleName(tr("Settings"));
    m_settingsButton->setCursor(Qt::PointingHandCursor);
    // Fires onAutoClose; onDeskPositionChanged sets its interval and starts or stops it.
    m_autoClose = new core::DebounceTimer(this);
    m_autoClose->setObjectName(QStringLiteral("autoClose"));

    m_showButtonsTimer = new QTimer(this);
    m_showButtonsTimer->setObjectName(QStringLiteral("showPosturaButtonTimer"));
    // Single shot, started by loadWidgetData for DeskAdjustDuration seconds, after which the
    // instructions give way to buttons.
    m_showButtonsTimer->setSingleShot(true);
}

void Taking::createLayout()
{
    auto* grid = new QGridLayout;
    grid->setAlignment(Qt::AlignCenter);
    // An empty widget spanning all three columns gives the grid its minimum width; fitToScreen
    // shrinks it on small screens.
    m_gridWidth = new QWidget(this);
    m_gridWidth->setMinimumWidth(kGridWidth);
    // Rows run from standing at the top to sitting at the bottom: instruction, button, height,
    // then the arrow in row 5 and the mirrored sitting rows; row 4 stays empty and row 9 is a
    // filler.
    grid->addWidget(m_gridWidth, 0, 0, 1, 3);
    grid->addWidget(m_standingInstructionLabel, 1, 0, 1, 3);
    grid->addWidget(m_standingButton, 2, 1);
    grid->addWidget(m_standingHeightLabel, 3, 1);
    grid->addWidget(m_directionIndicator, 5, 1);
    grid->addWidget(m_sittingHeightLabel, 6, 1);
    grid->addWidget(m_sittingButton, 7, 1);
    grid->addWidget(m_sittingInstructionLabel, 8, 0, 1, 3);
    grid->addWidget(new QWidget(this), 9, 0, 1, 3);

    auto* indicatorColumn = new QVBoxLayout;
    indicatorColumn->setContentsMargins(0, 0, 0, 0);
    indicatorColumn->setAlignment(Qt::AlignCenter);
    indicatorColumn->addSpacing(15);
    indicatorColumn->addWidget(m_deskIndicator, 1);
    indicatorColumn->addWidget(m_deskIndicatorSpacer, 1);
    indicatorColumn->addSpacing(15);

    m_statisticsColumn = new QWidget(this);
    m_statisticsColumn->setObjectName(QStringLiteral("statisticsColumn"));
    m_statisticsLayout = new QVBoxLayout(m_statisticsColumn);
    auto* statisticsColumn = m_statisticsLayout;
    statisticsColumn->setContentsMargins(0, 0, kStatisticsRightMargin, 0);
    statisticsColumn->setAlignment(Qt::AlignCenter);
    // Kept as a member so fitToScreen can shrink the space above the statistics.
    m_statisticsSpace = new QSpacerItem(0, kStatisticsTopSpace, QSizePolicy::Minimum, QSizePolicy::Fixed);
    statisticsColumn->addSpacerItem(m_statisticsSpace);
    statisticsColumn->addWidget(m_statistics);
    // A stretch rather than a widget: no spacing below the panel, whose own last part is blank.
    statisticsColumn->addStretch(1);
    auto* statisticsSlot = new QVBoxLayout(m_statistics);
    statisticsSlot->setContentsMargins(0, 0, 0, 0);
    // Empty until the statistics panel is placed in it.
    m_statisticsColumn->hide();

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("topRow"));
    auto* topRow = new QHBoxLayout(top);
    // The row always takes its hinted size, so the scroll area around it sees the full size of its
    // contents.
    topRow->setSizeConstraint(QLayout::SetFixedSize);
    topRow->setAlignment(Qt::AlignCenter);
    topRow->setContentsMargins(0, 0, 0, 0);
    // The content column's spacing, which the row and its grid took when they sat in it directly.
    topRow->setSpacing(kContentSpacing);
    topRow->addLayout(grid);
    topRow->addLayout(indicatorColumn);
    topRow->addWidget(m_statisticsColumn);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_settingsButton);
    bottomRow->addWidget(new QWidget(this), 1);
    bottomRow->addWidget(m_standbyButton);
    bottomRow->addWidget(m_closeButton);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 20, 20, 15);
    content->setSpacing(kContentSpacing);
    // The content layout keeps its size fixed to its hint, so the dialog follows its contents
    // rather than the user.
    content->setSizeConstraint(QLayout::SetFixedSize);
    // The buttons below stay in view whatever becomes of the part above.
    m_topArea = new widget::FitArea(top, this);
    m_topArea->setObjectName(QStringLiteral("topArea"));
    content->addWidget(m_topArea, 1);
    content->addLayout(bottomRow);
    setContentLayout(content);
    m_directionToggle->hide();
}

void Taking::connectSignals()
{
    connect(m_closeButton, SIGNAL(clicked()), this, SLOT(onButtonCloseClicked()));
    connect(m_standbyButton, SIGNAL(clicked()), this, SLOT(onButtonStandbyClicked()));
    connect(m_settingsButton, SIGNAL(clicked()), this, SLOT(onButtonSettingsClicked()));
    connect(m_sittingButton, SIGNAL(clicked()), this, SLOT(onButtonSitClicked()));
    connect(m_standingButton, SIGNAL(clicked()), this, SLOT(onButtonStandClicked()));
    connect(m_directionIndicator, SIGNAL(mousePressed()), this, SLOT(onLabelImageMousePressed()));
    connect(m_directionIndicator, SIGNAL(mouseReleased()), this, SLOT(onLabelImageMouseReleased()));
    // Every reported desk movement reruns the arrival and indicator logic.
    connect(&deskController(), SIGNAL(positionChanged()), this, SLOT(onDeskPositionChanged()));
    deskController().connectToDriverChanged(this, SLOT(onDeskDriverChanged()));
    connect(m_directionToggle, SIGNAL(toggled()), this, SLOT(onToggleMoveDirectionToggled()));
    m_autoClose->connect(this, SLOT(onAutoClose()));
    connect(m_showButtonsTimer, SIGNAL(timeout()), this, SLOT(onTimerShowPosturaButtonTimeout()));
    recorder::Listener_& recorder = promptHost().recorder();
    // Keyboard and mouse use seen by the recorder anywhere on the desktop can pause an automatic
    // move.
    recorder.connectToKeyboardUse(this, SLOT(onKeyboardUse(recorder::EventKeyboardPtr)));
    recorder.connectToMouseUse(this, SLOT(onMouseUse(recorder::EventMousePtr)));
    recorder.connectToHotkey(this, SLOT(onHotkey()));
}

bool Taking::isDirectionUp() const
{
    return m_directionToggle->isOn();
}

ushort Taking::directionByToggle() const
{
    // Toggle on means up, towards standing.
    return isDirectionUp() ? DirectionStanding : DirectionSitting;
}

void Taking::logDirection() const
{
    log.debug("Move direction toggled to %1.",
              isDirectionUp() ? QStringLiteral("STANDING") : QStringLiteral("SITTING"));
}

// Reruns at each showing and on a driver change: it resets the per-showing state, then sets the
// direction toggle before the arrow, since the arrow follows it, and only then runs the position
// logic.
void Taking::loadWidgetData()
{
    const core::TraceScope trace(log, "loadWidgetData");
    const desk::Controller_& desk = deskController();
    MachineInterface& machine = promptHost().machine();
    const data::Settings settings = data::settings();
    const bool manual = desk.isManual();

    // The posture at the start, compared in onButtonCloseClicked to tell a change from a postpone.
    m_startPosture = machine.deskPosition();
    m_moved = false;
    m_closeButton->show();
    m_standbyButton->hide();
    m_directionIndicator->showUnknown();

    // A manual desk between its presets gets Standby instead of Postpone, and the prompt is marked
    // not shown.
    if (manual && !desk.isAtSittingPosition() && !desk.isAtStandingPosition()) {
        m_closeButton->hide();
        m_standbyButton->show();
        machine.setPromptShown(false);
    }

    // A manual desk shows its stored display texts; other desks show centimetres when
    // DisplayUnitDesk is 0 and inches otherwise.
    if (manual) {
        m_sittingHeightLabel->setText(tr("%1").arg(settings.SittingPositionDisplay));
        m_standingHeightLabel->setText(tr("%1").arg(settings.StandingPositionDisplay));
    } else if (settings.DisplayUnitDesk == 0) {
        m_sittingHeightLabel->setText(widget::centimetresText(desk.sittingHeightInCentimetres(), false));
        m_standingHeightLabel->setText(widget::centimetresText(desk.standingHeightInCentimetres(), false));
    } else {
        m_sittingHeightLabel->setText(inchesText(desk.sittingHeightInInches()));
        m_standingHeightLabel->setText(inchesText(desk.standingHeightInInches()));
    }

    // Toggled without a signal: the log line below is the same.
    const QSignalBlocker blocker(m_directionToggle);
    bool up;
    // A manual desk points up only when at sitting; another desk points up unless it is nearer
    // standing, so a desk just above sitting points up.
    if (manual)
        up = desk.isAtSittingPosition();
    else
        up = !desk.isNearerStandingPosition();
    if (up)
        m_directionToggle->setOn();
    else
        m_directionToggle->setOff();

    // The arrow's direction is shown only when the driver shows position or the desk is at a
    // preset; otherwise it stays unknown.
    if (desk.hasCapability(desk::driver::ShowsPosition) || desk.isAtSittingPosition() || desk.isAtStandingPosition()) {
        if (up)
            m_directionIndicator->showMoveUp();
        else
            m_directionIndicator->showMoveDown();
    } else {
        m_directionIndicator->showUnknown();
    }
    // The arrow bounces only for a prompted change and for a manual desk.
    if (!machine.isPromptShown() && !manual && !m_directionIndicator->isUnknown())
        m_directionIndicator->stop();
    logDirection();

    // Sets the close button's text and the arrow for the current position once, before any desk
    // movement arrives.
    onDeskPositionChanged();
    if (m_statisticsWidget)
        m_statisticsWidget->loadData();

    // A manual desk is judged by where it is now, other desks by the posture the machine held at
    // the start.
    const bool atSit = manual ? desk.isAtSittingPosition() : m_startPosture == DESK_POSITION_SITTING;
    const bool atStand = manual ? desk.isAtStandingPosition() : m_startPosture == DESK_POSITION_STANDING;
    // Without position sensing, each posture already reached swaps the opposite button for its
    // instruction: at standing, "Adjust ... to sitting height" shows instead of the sitting
    // button; between presets both buttons show.
    if (!desk.hasCapability(desk::driver::SensesPosition)) {
        m_sittingButton->setVisible(!atStand);
        m_sittingInstructionLabel->setVisible(atStand);
        m_standingButton->setVisible(!atSit);
        m_standingInstructionLabel->setVisible(atSit);
    } else {
        // With position sensing the desk's own arrival ends the prompt, so no button or
        // instruction is shown.
        m_sittingButton->hide();
        m_sittingInstructionLabel->hide();
        m_standingButton->hide();
        m_standingInstructionLabel->hide();
    }
    // At least the button's height, so the swap to the button barely moves anything, yet room
    // for a text that wraps.
    m_sittingInstructionLabel->setMinimumHeight(m_sittingButton->sizeHint().height());
    m_standingInstructionLabel->setMinimumHeight(m_standingButton->sizeHint().height());

    const bool showsPosition = desk.hasCapability(desk::driver::ShowsPosition);
    m_deskIndicator->setVisible(showsPosition);
    m_deskIndicatorSpacer->setVisible(!showsPosition);
    m_deskIndicatorSpacer->setFixedWidth(m_deskIndicator->sizeHint().width());

    // Only manual desks with DisplayDeskHeight on show a preset height, and only the one the arrow
    // points to.
    m_sittingHeightLabel->setVisible(manual && m_directionIndicator->isMoveDown() && settings.DisplayDeskHeight);
    m_standingHeightLabel->setVisible(manual && m_directionIndicator->isMoveUp() && settings.DisplayDeskHeight);

    // At a preset the button confirms staying there.
    m_sittingButton->setText(atSit ? tr("Stay sitting") : tr("I'm sitting"));
    m_standingButton->setText(atStand ? tr("Stay standing") : tr("I'm standing"));

    // An empty tooltip for desks that cannot move, since the keys do nothing for them.
    const QString toolTip = desk.hasCapability(desk::driver::CanMove)
                                ? tr("Hold down space bar or arrow keys to move your workstation.\nUse arrow keys "
                                     "to change workstation direction.")
                                : QString();
    setToolTip(toolTip);
    m_deskIndicator->setToolTip(toolTip);

    // The user first reads what to do, then gets the button to confirm it.
    if (m_standingInstructionLabel->isVisibleTo(this) || (m_sittingInstructionLabel->isVisibleTo(this) && manual))
        m_showButtonsTimer->start(int(data::configuration().DeskAdjustDuration) * 1000);
    if (showsPosition)
        m_deskIndicator->refresh();
}

void Taking::onTimerShowPosturaButtonTimeout()
{
    // Shows both buttons, including one that loadWidgetData hid, and hides both instructions.
    m_showButtonsTimer->stop();
    m_sittingButton->show();
    m_standingButton->show();
    m_sittingInstructionLabel->hide();
    m_standingInstructionLabel->hide();
}

// The old widget is deleted later rather than at once; a null widget leaves the column hidden.
void Taking::setStatisticsWidget(widget::Statistics* widget)
{
    if (m_statisticsWidget)
        m_statisticsWidget->deleteLater();
    m_statisticsWidget = widget;
    if (widget) {
        // Narrowed to the column, as on the History tab, so that its texts wrap inside it.
        widget->setFixedWidth(kStatisticsWidth);
        // The slot's layout is the margin-free one made for m_statistics in createLayout.
        m_statistics->layout()->addWidget(widget);
    }
    m_statisticsColumn->setVisible(widget != nullptr);
}

void Taking::settleLayouts()
{
    // Inside out, so that each layout sees the sizes just set inside it, and the dialog takes its
    // new size at once rather than at the next turn of the event loop.
    for (QWidget* w = m_statisticsColumn; w; w = w->parentWidget()) {
        // Invalidate then activate forces the layout to recompute now from its children's new
        // hints.
        if (w->layout()) {
            w->layout()->invalidate();
            w->layout()->activate();
        }
        // The area hints at its contents' size: the layout around it asks again.
        if (w == m_topArea)
            m_topArea->updateGeometry();
        if (w == this)
            break;
    }
}

void Taking::fitToScreen()
{
    // Back to full size first, so each call measures the unshrunk dialog rather than the last fit.
    m_statisticsLayout->setContentsMargins(0, 0, kStatisticsRightMargin, 0);
    m_statisticsSpace->changeSize(0, kStatisticsTopSpace, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_gridWidth->setMinimumWidth(kGridWidth);
    m_topArea->setRoom(QSize());
    settleLayouts();
    // No screen gave an area, so the dialog keeps its full size.
    if (!m_area.isValid())
        return;
    // The frame as the window manager says it: Qt's, read while the window manager still resizes
    // its frame, can be smaller than the window, which would leave room the screen does not have.
    const QMargins margins = frameMargins(this);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize around = size() - m_topArea->size();
    // Room for the top part is the area less the frame and whatever surrounds the top part in the
    // dialog, such as margins and the button row.
    const QSize room = m_area.size() - frame - around;
    // Each side clipped at zero: contents 900 wide against room 820 gives an excess of 80 wide.
    QSize over = (m_topArea->contentsSize() - room).expandedTo(QSize(0, 0));
    // Null only when both sides are zero: everything fits.
    if (over.isNull())
        return;

    // First the blank space: beside and above the statistics, then the grid's own width.
    const int right = qMin(over.width(), kStatisticsRightMargin);
    m_statisticsLayout->setContentsMargins(0, 0, kStatisticsRightMargin - right, 0);
    over.rwidth() -= right;
    m_gridWidth->setMinimumWidth(kGridWidth - qMin(over.width(), kGridWidth));
    const int above = qMin(over.height(), kStatisticsTopSpace);
    m_statisticsSpace->changeSize(0, kStatisticsTopSpace - above, QSizePolicy::Minimum, QSizePolicy::Fixed);
    settleLayouts();
    // Then, on a screen smaller still, the part above the buttons scrolls.
    if (!(m_topArea->contentsSize() - room).expandedTo(QSize(0, 0)).isNull()) {
        m_topArea->setRoom(room);
        settleLayouts();
    }
}

void Taking::positionWidget()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A missing primary screen gives an invalid area, which fitToScreen treats as nothing to fit.
    const QRect free = screen ? screen->availableGeometry() : QRect();
    m_area = free;
    fitToScreen();
    // The middle of the available area itself, wherever the panels and screens are.
    if (rememberDialogPositions())
        return;
    centreFrame(this, m_area);
    // The status panel stays on the desktop: where the dialog would cover it, the dialog goes above
    // or below it instead, in the larger part, when that leaves it room enough.
    const QRect part = partClearOf(this, promptHost().statusPanelFrame(), free);
    if (part.isNull())
        return;
    // The dialog is fitted again to the smaller part before being centred in it.
    m_area = part;
    fitToScreen();
    centreFrame(this, m_area);
}

void Taking::showEvent(QShowEvent* event)
{
    const core::TraceScope trace(log, "showEvent");
    // Suspended for as long as the dialog is shown; hideEvent and closeEvent resume it.
    promptHost().suspendDeskTracking();
    // Read once per showing: 0 means a move only while a key or the arrow is held, and
    // startAutoAdjust needs 1.
    m_autoMode = int(data::settings().DeskAutoAdjust);
    m_keyHeld = false;
    Base::showEvent(event);
    setFocus(Qt::ActiveWindowFocusReason);
    // Positioned before the balloon, which is anchored on the dialog's new x() and y().
    positionWidget();
    showKeyboardHelp();
}

void Taking::showKeyboardHelp()
{
    const desk::Controller_& desk = deskController();
    // No help when the desk is not connected, cannot move, the user turned it off, or the dialog
    // is hidden.
    if (!desk.isConnected() || !desk.hasCapability(desk::driver::CanMove) || !data::settings().TakingHelpDisplay ||
        !isVisible())
        return;

    auto* iconColumn = new QVBoxLayout;
    iconColumn->addWidget(pictureLabel(ResourceAbout21, nullptr));
    iconColumn->addStretch();

    auto* text = new QLabel(tr("Hold down space bar or use arrow keys to move your workstation."));
    text->setWordWrap(true);
    text->setMinimumWidth(350);
    text->setMaximumWidth(600);

    auto* arrowKeys = new QVBoxLayout;
    arrowKeys->addWidget(pictureLabel(ResourceKeyUp, nullptr));
    arrowKeys->addWidget(pictureLabel(ResourceKeyDown, nullptr));
    auto* keys = new QHBoxLayout;
    keys->addStretch();
    keys->addLayout(arrowKeys);
    keys->addSpacing(20);
    keys->addWidget(pictureLabel(ResourceKeySpacebar, nullptr));
    keys->addStretch();

    auto* dontShow = new QCheckBox(tr("Don't show this message again"));
    dontShow->setObjectName(QStringLiteral("dontShowCheck"));
    dontShow->setChecked(false);
    connect(dontShow, SIGNAL(stateChanged(int)), this, SLOT(onCheckDontShowStateChanged(int)));
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(dontShow);

    auto* textColumn = new QVBoxLayout;
    textColumn->addWidget(text);
    textColumn->addSpacing(10);
    textColumn->addLayout(keys);
    textColumn->addLayout(checkRow);
    textColumn->addStretch();

    auto* balloon = new QHBoxLayout;
    balloon->addLayout(iconColumn);
    balloon->addSpacing(15);
    balloon->addLayout(textColumn, 1);
    // Anchored at the dialog's horizontal middle, 5 px above its top edge.
    widget::BalloonTip::showBalloon(this, balloon, QPoint(x() + width() / 2, y() - 5), kBalloonMsecs,
                                    kKeyboardHelpPlacement);
}

void Taking::onCheckDontShowStateChanged(int state)
{
    // Unchecking does nothing; only a check saves the setting.
    if (state != Qt::Checked)
        return;
    data::Settings settings = data::settings();
    settings.setTakingHelpDisplay(false);
    data::setSettings(settings);
    // The check box lives in the balloon: it goes once this signal has returned.
    if (widget::BalloonTip* balloon = widget::BalloonTip::current())
        balloon->close();
}

void Taking::stopDesk()
{
    // Clears the request first, so isDeskMoving then goes by the controller alone.
    m_moveRequested = false;
    deskController().stop();
}

bool Taking::isDeskMoving() const
{
    // A move just sent may not show in the height yet.
    return m_moveRequested || deskController().isMoving();
}

void Taking::moveDesk(ushort direction)
{
    const core::TraceScope trace(log, "moveDesk");
    if (direction == DirectionSitting)
        deskController().moveToSittingPosition();
    else if (direction == DirectionStanding)
        deskController().moveToStandingPosition();
    // Marked before the desk reports motion, so a key or click right now already sees a move under
    // way.
    m_moveRequested = true;
    m_directionIndicator->stop();
}

void Taking::keyPressEvent(QKeyEvent* event)
{
    desk::Controller_& desk = deskController();
    // A held key repeats: only its first press counts, so a repeat neither starts nor stops a move.
    if (isMoveKey(event->key()) && !m_heldKey.press(event)) {
        event->accept();
        return;
    }
    // Any fresh key, Escape and Space included, only pauses an automatic move and is consumed.
    if (m_autoMode != 0 && isDeskMoving() && !event->isAutoRepeat()) {
        // Any key pauses an automatic move.
        stopDesk();
        event->accept();
        return;
    }
    if (desk.hasCapability(desk::driver::CanMove) && !event->isAutoRepeat()) {
        switch (event->key()) {
        case Qt::Key_Space:
            moveDesk(directionByToggle());
            m_keyHeld = true;
            break;
        case Qt::Key_Escape:
            // Escape closes here only for desks that can move; otherwise it goes on to
            // Base::keyPressEvent.
            onButtonCloseClicked();
            break;
        case Qt::Key_Up:
            // Held is marked even when the desk is already at standing, so an arrival still waits
            // for the release.
            m_keyHeld = true;
            if (desk.position() < desk.standingPosition())
                moveDesk(DirectionStanding);
            break;
        case Qt::Key_Down:
            m_keyHeld = true;
            if (desk.position() > desk.sittingPosition())
                moveDesk(DirectionSitting);
            break;
        default:
            break;
        }
    }
    // Handled keys still go on to Base.
    Base::keyPressEvent(event);
}

void Taking::keyReleaseEvent(QKeyEvent* event)
{
    if (isMoveKey(event->key())) {
        // A repeat's release: the key is still held, and the desk goes on.
        if (!m_heldKey.release(event)) {
            event->accept();
            return;
        }
        // Only without automatic mode does a release end the move; the held flag clears and the
        // position logic runs again, so an arrival blocked while the key was held can close now.
        if (deskController().hasCapability(desk::driver::CanMove) && m_autoMode == 0) {
            stopDesk();
            m_keyHeld = false;
            onDeskPositionChanged();
        }
    }
    QWidget::keyReleaseEvent(event);
}

void Taking::focusOutEvent(QFocusEvent* event)
{
    log.debug("Focus out signal. Stop desk movement.");
    // With focus gone the release may never come here, so the held key is dropped and the desk
    // stops.
    m_heldKey.forget();
    stopDesk();
    Base::focusOutEvent(event);
}

void Taking::mouseMoveEvent(QMouseEvent* event)
{
    // A mouse move over the dialog stops the desk in either mode.
    stopDesk();
    Base::mouseMoveEvent(event);
}

void Taking::onLabelImageMousePressed()
{
    // Without automatic mode, pressing the arrow moves the desk in the toggle's direction until
    // the release.
    if (m_autoMode == 0) {
        moveDesk(directionByToggle());
        return;
    }
    // In automatic mode a click toggles: a press that stops a moving desk is remembered so its
    // release starts nothing, and a press on a still desk lets the release start a move.
    m_pressPaused = isDeskMoving();
    if (m_pressPaused)
        stopDesk();
}

void Taking::onLabelImageMouseReleased()
{
    if (m_autoMode == 0) {
        stopDesk();
        return;
    }
    if (!m_pressPaused)
        startMoveAfterInput();
    m_pressPaused = false;
}

void Taking::startMoveAfterInput()
{
    // The click that starts the move reaches the desktop's input listener too, possibly after
    // our window has had it: taken in first, it cannot count as input that pauses the move.
    promptHost().recorder().deliverPending();
    moveDesk(directionByToggle());
}

void Taking::onHotkey()
{
    // Reads the setting rather than m_autoMode; each hotkey press toggles between moving and
    // stopped.
    if (data::settings().DeskAutoAdjust == 0 || !isVisible())
        return;
    if (isDeskMoving())
        stopDesk();
    else
        moveDesk(directionByToggle());
}

void Taking::onKeyboardUse(const recorder::EventKeyboardPtr&)
{
    // Only when the dialog lacks focus: keys pressed in it go through keyPressEvent instead.
    if (m_autoMode != 0 && isVisible() && !hasFocus() && isDeskMoving())
        stopDesk();
}

void Taking::onMouseUse(const recorder::EventMousePtr&)
{
    // Any mouse use, inside the dialog or out, pauses an automatic move.
    if (m_autoMode != 0 && isVisible() && isDeskMoving())
        stopDesk();
}

void Taking::startAutoAdjust()
{
    const core::TraceScope trace(log, "startAutoAdjust");
    // Needs automatic mode 1, a visible dialog and a desk that can move.
    if (!isVisible() || m_autoMode != 1 || !deskController().hasCapability(desk::driver::CanMove))
        return;
    // The desk moves on its own: the help on moving it by holding a key does not apply.
    widget::BalloonTip::hideBalloon();
    // When the notice is on and its dialog returns 0, no move starts.
    if (data::settings().DeskAutoAdjustNoticeDisplay && promptHost().showDialogDeskAutoAdjustNotice() == 0)
        return;
    startMoveAfterInput();
}

void Taking::onDeskPositionChanged()
{
    const desk::Controller_& desk = deskController();
    const int position = desk.position();
    // Latches once the desk is farther than tolerance from both presets: sitting 700, standing
    // 1100, tolerance 10 and position 720 give 20 > 10 and 380 > 10, so moved; at 705 it is not
    // yet.
    if (!m_moved)
        m_moved = desk.tolerance() < std::abs(desk.sittingPosition() - position) &&
                  desk.tolerance() < std::abs(desk.standingPosition() - position);

    const bool atSit = desk.isAtSittingPosition();
    const bool atStand = desk.isAtStandingPosition();
    // A held key keeps the dialog open even when the desk passes a preset: the close waits for the release.
    const bool arrived = m_moved && !(m_keyHeld && m_autoMode == 0) && (atSit || atStand);
    if (arrived) {
        // The go-to ends at the preset on its own.
        m_moveRequested = false;
        int interval = 0;
        // 500 ms for desks that can move, 1000 ms for desks that only sense their position, 0
        // otherwise.
        if (desk.hasCapability(desk::driver::CanMove))
            interval = 500;
        else if (desk.hasCapability(desk::driver::SensesPosition))
            interval = 1000;
        m_autoClose->setInterval(interval);
        m_autoClose->start();
        if (atSit)
            m_directionIndicator->showSitting();
        else
            m_directionIndicator->showStanding();
        m_closeButton->setText(tr("Done"));
        return;
    }

    // Off the preset, or not yet arrived: a pending auto-close is cancelled.
    m_autoClose->stop();
    MachineInterface& machine = promptHost().machine();
    // Prompted: Ignore once postponing has reached its limit, else Postpone; unprompted: Cancel.
    if (machine.isPromptShown())
        m_closeButton->setText(machine.isPostponeLimitReached() ? tr("Ignore") : tr("Postpone"));
    else
        m_closeButton->setText(tr("Cancel"));
    if (desk.isBelowSittingPosition())
        m_directionIndicator->showTooLow();
    else if (desk.isAboveStandingPosition())
        m_directionIndicator->showTooHigh();
    else if (desk.isBetweenPositions()) {
        // Between presets the arrow follows the hidden toggle.
        if (isDirectionUp())
            m_directionIndicator->showMoveUp();
        else
            m_directionIndicator->showMoveDown();
    }
}

void Taking::onAutoClose()
{
    const desk::Controller_& desk = deskController();
    // Checked again when the timer fires, as the desk may have left the preset since it was armed.
    if (isVisible() && (desk.isAtSittingPosition() || desk.isAtStandingPosition()))
        onButtonCloseClicked();
    else
        m_autoClose->stop();
}

void Taking::onButtonCloseClicked()
{
    const core::TraceScope trace(log, "onClosePressed");
    // A second call after the dialog has gone, from the timer or a button, does nothing.
    if (!isVisible())
        return;
    stopDesk();
    const desk::Controller_& desk = deskController();
    // Between presets the posture counts as wrong.
    unsigned int now = DESK_POSITION_WRONG;
    if (desk.isAtSittingPosition())
        now = DESK_POSITION_SITTING;
    else if (desk.isAtStandingPosition())
        now = DESK_POSITION_STANDING;

    MachineInterface& machine = promptHost().machine();
    const bool promptShown = machine.isPromptShown();
    // Posture unchanged: unprompted it re-enters that posture's state; prompted it is ignored once
    // the limit is reached, otherwise postponed.
    if (now == m_startPosture) {
        if (!promptShown) {
            machine.doSwitchTo(stateFor(now));
        } else if (machine.isPostponeLimitReached()) {
            analysis::recordDeskUse(analysis::DeskEvent::Ignore);
            machine.ignore();
        } else {
            analysis::recordDeskUse(analysis::DeskEvent::Postpone);
            machine.postpone();
        }
        return;
    }

    const ushort before = machine.deskPosition();
    // The time spent in the posture the user just left.
    const quint32 seconds = machine.timerValue(now == DESK_POSITION_STANDING ? TIMER_SITTING : TIMER_STANDING);
    machine.doSwitchTo(stateFor(now));
    // Recorded only when the machine's posture actually changed; an unprompted change counts as
    // voluntary only after more than kVoluntaryChangeSeconds in the posture left.
    if (machine.deskPosition() != before) {
        if (promptShown)
            analysis::recordDeskUse(analysis::DeskEvent::ChangePrompted);
        else if (seconds > kVoluntaryChangeSeconds)
            analysis::recordDeskUse(analysis::DeskEvent::ChangeVoluntary);
    }
    // After a change the prompt and its postpone count start over.
    machine.setPromptShown(false);
    machine.resetPostponeCount();
}

void Taking::standby()
{
    // The machine switches back before the standby action runs.
    promptHost().machine().doSwitchBack();
    triggerAction(ActionStandby, true);
}

void Taking::onButtonStandbyClicked()
{
    const core::TraceScope trace(log, "onButtonStandbyClicked");
    standby();
}

void Taking::onButtonSettingsClicked()
{
    const core::TraceScope trace(log, "onSettingsPressed");
    PromptHost& host = promptHost();
    host.hideDialogMain();
    // The look at the desk may show this question again, raised: the settings come after it, in front.
    host.checkDeskPosition();
    host.showDialogMainSettings();
}

void Taking::onButtonSitClicked()
{
    // Set so that reaching the preset closes the dialog even if the desk never left the tolerance
    // band; already there, the dialog closes at once.
    m_moved = true;
    if (deskController().isAtSittingPosition())
        onButtonCloseClicked();
    else
        deskController().moveToSittingPosition();
}

void Taking::onButtonStandClicked()
{
    m_moved = true;
    if (deskController().isAtStandingPosition())
        onButtonCloseClicked();
    else
        deskController().moveToStandingPosition();
}

void Taking::onDeskDriverChanged()
{
    // A new driver can change every capability, so all widgets are rebuilt from scratch.
    loadWidgetData();
}

void Taking::onToggleMoveDirectionToggled()
{
    logDirection();
}

void Taking::closeEvent(QCloseEvent* event)
{
    // A close from the window system acts like the close button when it shows, otherwise like
    // Standby (a manual desk between presets); tracking resumes on both paths.
    if (event->spontaneous()) {
        if (m_closeButton->isVisibleTo(this))
            onButtonCloseClicked();
        else
            standby();
    } else {
        QDialog::closeEvent(event);
    }
    promptHost().resumeDeskTracking();
}

void Taking::hideEvent(QHideEvent* event)
{
    const core::TraceScope trace(log, "hideEvent");
    widget::BalloonTip::hideBalloon();
    // Back to mode 0 until the next showEvent reads the setting again.
    m_autoMode = 0;
    m_keyHeld = false;
    m_heldKey.forget();
    // A desk that still moves when the dialog goes away would have no one to stop it.
    if (isDeskMoving())
        stopDesk();
    // Neither timer may fire once the dialog is hidden.
    m_autoClose->stop();
    m_showButtonsTimer->stop();
    promptHost().resumeDeskTracking();
    Base::hideEvent(event);
}

} // namespace gui::dialog
