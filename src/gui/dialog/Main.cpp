#include "gui/dialog/Main.h"

#include "core/Environment.h"
#include "core/Executor.h"
#include "core/Log.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "data/record/UserInformation.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/FrameWatch.h"
#include "gui/Languages.h"
#include "gui/MessageBox.h"
#include "gui/Resources.h"
#include "gui/dialog/MainHost.h"
#include "gui/widget/DeskError.h"
#include "gui/widget/FitArea.h"
#include "gui/widget/Logs.h"
#include "gui/widget/Settings.h"
#include "gui/widget/Statistics.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace gui::dialog {

namespace {

const core::Log log("gui.dialog.Main");

using namespace state::postura;

QLabel* statusLabel(QWidget* parent, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setContentsMargins(10, 0, 10, 5);
    return label;
}

QString dateText(const QDate& date)
{
    return date.isValid() ? Languages::locale().toString(date, QStringLiteral("d MMM yyyy")) : QString();
}

} // namespace

Main::Main(MainHost& host, QWidget* parent)
    : Base(parent)
    , m_host(host)
{
    m_host.persistUsage();
    initialize(QStringLiteral("DialogMain"), StyleDialog);
}

Main::~Main() = default;

QString Main::stateText(ushort state, bool standby)
{
    if (standby && state != STATE_REMOTE_DESKTOP)
        return tr("On standby");
    switch (state) {
    case STATE_SITTING:
        return tr("Sit");
    case STATE_STANDING:
        return tr("Stand");
    case STATE_WRONG:
        return tr("Wrong height");
    case STATE_WARNING:
    case STATE_TAKING:
        return tr("Position change");
    case STATE_ERROR:
    case STATE_ERROR_STANDBY:
        return tr("No desk connection");
    case STATE_WRONG_STANDBY:
        return tr("Standby");
    case STATE_REMOTE_DESKTOP:
        return tr("On standby because this is a remote desktop connection.");
    default:
        return QString();
    }
}

void Main::configureAppearance()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumWidth(550);
    showBanner();
}

void Main::createWidgets()
{
    m_tabs = new QTabWidget(this);
    m_settings = new widget::Settings(m_host, this);
    m_statistics = new widget::Statistics(this);
    m_logs = new widget::Logs(this);
    m_deskError = new widget::DeskError(this);
    m_labelState = statusLabel(this);
    m_labelDeskIcon = statusLabel(this);
    m_labelStandalone = statusLabel(this, tr("standalone workstation"));
    m_labelUserName = statusLabel(this);
    // Server-given text: never read as markup.
    m_labelUserName->setTextFormat(Qt::PlainText);
    m_labelDaysRecorded = statusLabel(this);
    m_labelBaseline = new QLabel(this);
    m_labelBaseline->setAlignment(Qt::AlignCenter);
    m_labelBaseline->setWordWrap(true);
    m_timerSwitchToHistory = new QTimer(this);
    m_timerSwitchToHistory->setInterval(kSwitchToHistoryMs);
}

void Main::createLayout()
{
    m_tabs->setMinimumWidth(600);
    m_tabs->installEventFilter(this);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->installEventFilter(this);
    for (const ActionId id : {ActionTake, ActionStandby, ActionDisplayStatusPanel, ActionSynchronize, ActionFeedback}) {
        if (QAction* a = action(id))
            m_toolBar->addAction(a);
    }
    // Exit too: where no notification area shows the icon, its menu is not there to end the program.
    // A bar of their own at the right end, so that a narrow window puts the other actions behind
    // the toolbar's extension button, never these.
    m_endBar = new QToolBar(this);
    m_endBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const ActionId id : {ActionAbout, ActionExit}) {
        if (QAction* a = action(id))
            m_endBar->addAction(a);
    }
    // Room for the longer of the standby action's two texts, so the actions after it keep their
    // place when it turns into "Resume".
    if (QWidget* standby = action(ActionStandby) ? m_toolBar->widgetForAction(action(ActionStandby)) : nullptr) {
        const QFontMetrics metrics(standby->font());
        const int widest = qMax(metrics.horizontalAdvance(standbyActionText(false)),
                                metrics.horizontalAdvance(standbyActionText(true)));
        standby->setMinimumWidth(standby->sizeHint().width() -
                                 metrics.horizontalAdvance(action(ActionStandby)->text()) + widest);
    }

    m_statusBar = new QStatusBar(this);
    m_statusBar->setContentsMargins(0, 0, 0, 0);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->addPermanentWidget(m_labelDeskIcon);
    m_statusBar->addPermanentWidget(m_labelState, 1);
    m_statusBar->addPermanentWidget(m_labelStandalone);
    m_statusBar->addPermanentWidget(m_labelUserName);
    m_statusBar->addPermanentWidget(m_labelDaysRecorded);

    m_statistics->setFixedWidth(250);
    auto* historyContents = new QWidget(this);
    auto* history = new QVBoxLayout(historyContents);
    history->setAlignment(Qt::AlignHCenter);
    history->addSpacing(30);
    history->addWidget(m_statistics, 0, Qt::AlignHCenter);
    history->addWidget(m_labelBaseline);
    history->addWidget(new QWidget(historyContents), 1);
    m_historyPage = new QWidget(this);
    auto* historyPage = new QVBoxLayout(m_historyPage);
    historyPage->setContentsMargins(0, 0, 0, 0);
    historyPage->addWidget(new widget::FitArea(historyContents, m_historyPage));

    m_tabs->addTab(m_historyPage, tr("History"));
    m_tabs->addTab(m_settings, tr("Settings"));
    m_tabs->addTab(m_logs, tr("System"));
    m_tabs->addTab(m_deskError, tr("Status"));
    if (m_host.desk().isConnected())
        removeStatusTab();
    else
        m_tabs->setCurrentIndex(TAB_STATUS);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bars = new QHBoxLayout;
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(0);
    bars->addWidget(m_toolBar, 1);
    bars->addWidget(m_endBar);
    layout->addLayout(bars);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(m_statusBar);
    setContentLayout(layout);

    // Before the first desk signal, so a connected desk is never shown as a standalone one.
    updateDeskStatus();
}

void Main::connectSignals()
{
    connect(m_settings, SIGNAL(sittingPositionChangeRequest()), this, SLOT(onSittingPositionChangeRequest()));
    connect(m_settings, SIGNAL(standingPositionChangeRequest()), this, SLOT(onStandingPositionChangeRequest()));
    connect(m_settings, SIGNAL(hotkeyChangeRequest()), this, SLOT(onHotkeyChangeRequest()));
    connect(m_settings, SIGNAL(calibrateDeskRequest()), this, SLOT(onCalibrateDeskRequest()));
    connect(m_settings, SIGNAL(settingsChanged()), this, SLOT(onSettingsChanged()));
    connect(m_tabs, SIGNAL(currentChanged(int)), this, SLOT(onTabChanged(int)));
    connect(m_timerSwitchToHistory, SIGNAL(timeout()), this, SLOT(onTimerSwitchToHistoryTabTimeout()));
    connect(m_statistics, SIGNAL(figuresRead()), this, SLOT(onStatisticsRead()));
    connect(m_deskError, SIGNAL(fixRequested()), this, SLOT(onDeskErrorFixRequested()));
    m_host.machine().connectStateChanged(this, SLOT(onStateChanged()));
    desk::Controller_& desk = m_host.desk();
    desk.connectToDriverChanged(this, SLOT(onDeskControllerChanged()));
    desk.connectToConnected(this, SLOT(onDeskConnected()));
    desk.connectToDisconnected(this, SLOT(onDeskDisconnected()));
    m_host.connectSynchronization(this);
}

void Main::loadWidgetData()
{
    m_labelBaseline->hide();
    m_statistics->show();
    m_statistics->loadData();
    m_logs->loadData();
    // Also loads the settings page.
    onStateChanged();

    const bool monitorOnly = m_host.isMonitorOnly();
    m_tabs->setTabEnabled(TAB_SETTINGS, !monitorOnly);
    const data::Configuration configuration = data::configuration();
    if (monitorOnly) {
        m_statistics->hide();
        m_labelBaseline->setText(
            tr("Baseline recording period ends on %1.").arg(dateText(configuration.MonitorOnlyEndDate)));
        m_labelBaseline->show();
    }

    if (!configuration.isSynchronizeConfigured()) {
        m_labelUserName->clear();
        m_labelUserName->hide();
        return;
    }
    // The name read last stays until the data file answers.
    const auto user = std::make_shared<data::record::UserInformation>();
    const auto read = std::make_shared<bool>(false);
    core::runThenCallback(
        core::Location::Data,
        [path = data::Database::dataFilePath(), user, read]() {
            data::Database::withHandle(
                path, [user, read](data::Database& db) { *read = db.open() && db.selectUserInformation(*user); });
        },
        this,
        [this, user, read]() {
            if (!*read)
                return;
            m_labelUserName->setText(user->Token.isEmpty() ? QString() : user->Name);
            m_labelUserName->setVisible(!m_labelUserName->text().isEmpty());
        });
}

void Main::setCurrentTab(int index)
{
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void Main::reload()
{
    loadWidgetData();
}

bool Main::hasStatusTab() const
{
    return m_tabs->indexOf(m_deskError) >= 0;
}

void Main::removeStatusTab()
{
    const int index = m_tabs->indexOf(m_deskError);
    if (index < 0)
        return;
    m_tabs->removeTab(index);
    m_tabs->setCurrentIndex(TAB_HISTORY);
}

void Main::showStatusTab()
{
    if (m_tabs->count() != 3 || m_host.isRemoteDesktop())
        return;
    m_tabs->addTab(m_deskError, tr("Status"));
    m_tabs->setCurrentIndex(TAB_STATUS);
}

void Main::updateDeskStatus()
{
    desk::Controller_& desk = m_host.desk();
    const bool manual = desk.isManual();
    m_labelStandalone->setVisible(manual);
    m_labelDeskIcon->setVisible(!manual);
    m_labelDeskIcon->clear();
    if (desk.isConnected()) {
        removeStatusTab();
        if (!manual)
            m_labelDeskIcon->setPixmap(pixmap(ResourceConnected16));
    } else {
        showStatusTab();
        if (!manual)
            m_labelDeskIcon->setPixmap(pixmap(ResourceNotConnected16));
    }
}

void Main::onStateChanged()
{
    const ushort state = m_host.machine().currentState();
    const QString text = stateText(state, m_host.machine().isSuspended());
    if (state == STATE_REMOTE_DESKTOP)
        removeStatusTab();
    else if (!m_host.desk().isConnected())
        showStatusTab();
    m_settings->loadData();
    m_labelState->setText(text);
    onStatisticsRead();
}

void Main::onStatisticsRead()
{
    // Before the first save there is no day, and no date to name.
    const int days = int(m_statistics->numberOfDays());
    m_labelDaysRecorded->setText(
        days == 0 ? tr("No days recorded yet")
                  : tr("%n days recorded since %1", nullptr, days).arg(dateText(m_statistics->firstDate())));
}

void Main::beginWizard()
{
    m_host.machine().doSwitchTo(STATE_DESK_CONFIGURATION);
    m_host.suspendDeskTracking();
}

void Main::endHeightWizard()
{
    m_host.resumeDeskTracking();
    if (m_host.machine().currentState() != STATE_REMOTE_DESKTOP)
        m_host.machine().doSwitchBack();
    m_host.checkDeskPosition();
}

void Main::endDeskWizard()
{
    m_host.resumeDeskTracking();
    m_host.desk().stop();
    if (m_host.machine().currentState() != STATE_REMOTE_DESKTOP) {
        m_host.machine().doSwitchBack();
        m_host.onDeskPositionChanged();
    }
}

void Main::onSittingPositionChangeRequest()
{
    beginWizard();
    if (m_host.runSittingPositionWizard())
        m_settings->updateSittingPosition();
    endHeightWizard();
}

void Main::onStandingPositionChangeRequest()
{
    beginWizard();
    if (m_host.runStandingPositionWizard())
        m_settings->updateStandingPosition();
    endHeightWizard();
}

void Main::onHotkeyChangeRequest()
{
    beginWizard();
    m_host.runHotkeyWizard();
    // A cancelled wizard may have unregistered the shortcut too.
    m_settings->updateHotkey();
    endDeskWizard();
}

void Main::onCalibrateDeskRequest()
{
    beginWizard();
    if (m_host.runCalibrateDeskWizard())
        m_settings->updateDeskCalibration();
    endDeskWizard();
}

void Main::applyStoredSettings()
{
    m_host.applyStateMachineSettings(data::settings());
}

void Main::onSettingsChanged()
{
    applyStoredSettings();
}

bool Main::askApplySettings()
{
    if (MessageBox::question(this, tr("Would you like to apply the settings changes?")) == QMessageBox::Yes) {
        // A refused entry has been named: the user stays with it rather than lose it.
        if (!m_settings->saveData())
            return false;
    } else {
        m_settings->loadData();
    }
    applyStoredSettings();
    return true;
}

// Back on the Settings page after a refused save, at the field the page named.
void Main::returnToRefusedEntry()
{
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(TAB_SETTINGS);
    }
    if (QWidget* field = m_settings->focusWidget())
        field->setFocus();
}

void Main::onTabChanged(int index)
{
    if (index != TAB_HISTORY && !m_settings->isApplyDisabled() && !askApplySettings()) {
        returnToRefusedEntry();
        index = TAB_SETTINGS;
    }
    if (data::configuration().isSynchronizeConfigured() && index == TAB_SETTINGS)
        m_timerSwitchToHistory->start();
    else
        m_timerSwitchToHistory->stop();
}

void Main::onDeskControllerChanged()
{
    updateDeskStatus();
    onStateChanged();
}

void Main::onDeskConnected()
{
    updateDeskStatus();
    m_settings->loadData();
}

void Main::onDeskDisconnected()
{
    onDeskConnected();
}

void Main::onVantorSynchronizing()
{
    m_labelState->setText(tr("Synchronizing with server..."));
}

void Main::onVantorSynchronized()
{
    onStateChanged();
}

void Main::onVantorSyncProgress(const QString& message)
{
    m_labelState->setText(message);
}

void Main::onTimerSwitchToHistoryTabTimeout()
{
    if (m_tabs->count() > 0)
        m_tabs->setCurrentIndex(TAB_HISTORY);
}

void Main::onDeskErrorFixRequested()
{
    fixDeskConnection(m_host);
}

void Main::showEvent(QShowEvent* event)
{
    if (hasStatusTab()) {
        if (core::Environment_::instance().isDesktopRemote())
            removeStatusTab();
        else
            m_tabs->setCurrentIndex(m_tabs->indexOf(m_deskError));
    }
    // Sized and placed by the base's show, through positionWidget.
    Base::showEvent(event);
}

void Main::hideEvent(QHideEvent* event)
{
    m_lastPosition = frameRect(this).topLeft();
    m_placed = true;
    Base::hideEvent(event);
}

void Main::positionWidget()
{
    // Placed within the free area while first shown; after that the window comes back where the
    // user last had it, at the size it had.
    if (m_placed) {
        if (!freeArea().contains(m_area))
            m_area = QRect();
        fitTabs();
        moveFrame(this, m_lastPosition);
        return;
    }
    m_area = QRect();
    m_leastTabs = QSize();
    place();
    // The status panel stays on top of every window: where the window would open under it, it
    // opens above or below it instead, in the larger part, when that leaves it room enough.
    if (rememberDialogPositions())
        return;
    const QRect part = partClearOf(this, m_host.statusPanelFrame(), freeArea());
    if (part.isNull())
        return;
    m_area = part;
    place();
}

void Main::resizeEvent(QResizeEvent* event)
{
    Base::resizeEvent(event);
    // Grown while shown (the presets opened, a page asked for more): still all in its area.
    if (isVisible() && !rememberDialogPositions())
        moveFrameInto(this, m_area.isValid() ? m_area : freeArea());
}

void Main::place()
{
    // Its size first: the place depends on it. The room for the tabs is what the window has less
    // what lies around them, known only once the window has been laid out at least once: twice.
    for (int pass = 0; pass < 2; ++pass) {
        fitTabs();
        for (QWidget* w : {m_content, static_cast<QWidget*>(this)}) {
            if (w && w->layout())
                w->layout()->activate();
        }
    }
    Base::positionWidget();
    if (rememberDialogPositions())
        return;
    if (m_area.isValid()) {
        QRect frame = frameRect(this);
        frame.moveTop(m_area.center().y() - frame.height() / 2);
        moveFrame(this, frame.topLeft());
    }
    moveFrameInto(this, m_area.isValid() ? m_area : freeArea());
}

QRect Main::freeArea() const
{
    const QScreen* screen = m_placed ? QGuiApplication::screenAt(frameRect(this).center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize Main::roomForTabs() const
{
    const QRect area = m_area.isValid() ? m_area : freeArea();
    if (!area.isValid())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize frame = frameRect(this).size() - size();
    // Above and below the tabs: the banner, toolbar and status bar; beside them nothing.
    const QSize around(width() - m_content->width(), height() - m_tabs->height());
    return area.size() - frame - around;
}

bool Main::eventFilter(QObject* watched, QEvent* event)
{
    // A page or the toolbar asks for more room (the presets' detail opened, an action shown, a long
    // translation): the tabs follow.
    if ((watched == m_tabs || watched == m_toolBar) && event->type() == QEvent::LayoutRequest)
        fitTabs();
    return Base::eventFilter(watched, event);
}

int Main::toolBarWidth() const
{
    // With room for the actions that are hidden now as well: one that turns up while the window is
    // shown (the status panel's, once the panel is closed) then fits, and the window keeps its size.
    int width = m_toolBar->sizeHint().width() + m_endBar->sizeHint().width();
    const int spacing = m_toolBar->layout() ? m_toolBar->layout()->spacing() : 0;
    for (QAction* a : m_toolBar->actions()) {
        if (a->isVisible())
            continue;
        if (const QWidget* button = m_toolBar->widgetForAction(a))
            width += button->sizeHint().width() + spacing;
    }
    return width;
}

void Main::fitTabs()
{
    // 600 × 550 unless a page needs more, as with larger fonts than the window was drawn for; as
    // wide as the toolbar when that is wider, so the tabs always span the window. On a screen
    // smaller than that, what the screen has.
    // Never less than at the first showing: a page that has not been shown yet asks for more
    // height than it takes once laid out, and the window keeps that size from page to page.
    const QSize wanted = QSize(600, 550)
                             .expandedTo(m_tabs->minimumSizeHint())
                             .expandedTo(QSize(toolBarWidth(), 0))
                             .expandedTo(m_leastTabs);
    if (!m_placed && !m_leastTabs.isValid())
        m_leastTabs = wanted;
    const QSize room = roomForTabs();
    m_tabs->setFixedSize(wanted.boundedTo(room));
    // A toolbar wider than the screen shows the actions it has no room for behind its extension button.
    m_toolBar->setMaximumWidth(qMax(0, room.width() - m_endBar->sizeHint().width()));
}

void Main::closeEvent(QCloseEvent* event)
{
    m_timerSwitchToHistory->stop();
    // Only the user's own close asks: at quit or end of session a "Yes" would record setting
    // changes after the last write of the usage data.
    const bool byUser = event->spontaneous() && !m_host.isQuitting();
    if (byUser && !m_settings->isApplyDisabled() && !askApplySettings()) {
        event->ignore();
        returnToRefusedEntry();
        return;
    }
    if (byUser) {
        event->ignore();
        hide();
        return;
    }
    Base::closeEvent(event);
}

} // namespace gui::dialog
