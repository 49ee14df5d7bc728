// Renders every custom control and every compiled-in picture into PNG files for a person to
// look at (not a test: nothing is compared).
//   postura-gallery [output folder]      (default: ./gallery)
//   postura-gallery <folder> --screen    real windows on the X server in DISPLAY, grabbed whole
//   postura-gallery <folder> --setup-screen   the same for the setup pages, boxes and history
//                                        (run with QT_QPA_PLATFORM=xcb and a window manager)
#include "gui/dialog/Main.h"
#include "core/Manager.h"
#include "core/Resources.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "desk/driver/Manual.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/MessageBox.h"
#include "gui/Resources.h"
#include "gui/dialog/About.h"
#include "gui/dialog/DeskAutoAdjustNotice.h"
#include "gui/dialog/DeskError.h"
#include "gui/dialog/MainHost.h"
#include "gui/dialog/PromptHost.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/dialog/Taking.h"
#include "gui/dialog/Warning.h"
#include "gui/dialog/WrongPosition.h"
#include "gui/easteregg/Game.h"
#include "gui/widget/BalloonTip.h"
#include "gui/widget/Banner.h"
#include "gui/widget/DeskDirectionIndicator.h"
#include "gui/widget/DeskError.h"
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/widget/DeskIndicator.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/ProgressBar.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/widget/RoundIndicator.h"
#include "gui/widget/Settings.h"
#include "gui/widget/Slider.h"
#include "gui/widget/Statistics.h"
#include "gui/widget/Toggle.h"
#include "gui/wizard/Configuration.h"
#include "gui/wizard/Types.h"
#include "recorder/Listener.h"
#include "state/postura/Machine.h"
#include "state/postura/StateHost.h"
#include "state/postura/Types.h"
#include "support/TempInstall.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/gui/Language.h"
#include "support/gui/ScreenArea.h"
#include "support/gui/ToolbarActions.h"
#include "support/recorder/FakeInputSource.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

using namespace gui::widget;

namespace {

// Absolute output folder that main sets before any picture is made. Every save joins it with the
// name and ".png".
QString g_folder;

// Renders the widget onto an RGB32 image of its current size and saves it. This works for widgets
// that were never shown, which is how the offscreen gallery captures most controls.
void save(QWidget* widget, const QString& name)
{
    // Widgets given a size keep it; word-wrapped text would otherwise shrink them to a column.
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->adjustSize();
    widget->ensurePolished();
    QImage image(widget->size(), QImage::Format_RGB32);
    // The white fill is what any part the widget leaves unpainted shows in the file.
    image.fill(Qt::white);
    widget->render(&image);
    image.save(g_folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The screen as a person sees it: the window drawn where it is, in its frame, with the panel that
// takes the top of the screen where the free area starts lower.
void saveScreen(QWidget* window, const QString& name)
{
    // Builds a picture of the whole primary screen. The backdrop is dark grey, the strip above the
    // free area is darker to stand for the panel, the frame rectangle is lighter, and the window's
    // client area is drawn at its own place. The frame colour shows only where frameGeometry
    // reaches past geometry.
    const QScreen* screen = QGuiApplication::primaryScreen();
    QImage image(screen->geometry().size(), QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x48));
    QPainter painter(&image);
    const QRect free = screen->availableGeometry();
    // The strip's height is the free area's top. With kSmallScreenFree that is 24 pixels.
    painter.fillRect(QRect(0, 0, image.width(), free.top()), QColor(0x18, 0x18, 0x1c));
    painter.fillRect(window->frameGeometry(), QColor(0x90, 0x98, 0xa8));
    QImage part(window->size(), QImage::Format_RGB32);
    part.fill(Qt::white);
    window->render(&part);
    painter.drawImage(window->geometry().topLeft(), part);
    painter.end();
    image.save(g_folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Each language loop uses the second member as the file-name suffix, for example "-nl".
const QList<std::pair<QLocale::Language, const char*>> kLanguages = {{QLocale::English, "en"}, {QLocale::Dutch, "nl"}};

// A screen of 800 × 600 with a panel across its top.
const QRect kSmallScreen(0, 0, 800, 600);
// The free area starts 24 pixels down and is 576 tall, the 600-pixel screen minus the panel strip.
const QRect kSmallScreenFree(0, 24, 800, 576);

// A labelled row of widgets on one white card.
QWidget* card(const QString& title, const QList<QWidget*>& widgets)
{
    // The caller owns the returned widget. The listed widgets become its children through the row
    // layout.
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);
    auto* caption = new QLabel(title);
    gui::setFont(caption, gui::FontEmphasis);
    column->addWidget(caption);
    auto* row = new QHBoxLayout;
    for (QWidget* child : widgets)
        row->addWidget(child);
    row->addStretch();
    column->addLayout(row);
    return w;
}

// Every picture of the registry at its own size, with its name, a few per row.
void pictureSheet()
{
    // Lays the pictures out left to right, wrapping to a new row when the next cell would cross
    // the right margin. A cell is as wide as the wider of its picture and its label. A row
    // advances by its tallest picture plus 30 pixels for the label line.
    const auto& table = gui::resourceTable();
    constexpr int width = 1400, gap = 14;
    // A fixed tall canvas that is cropped to the used height once every picture is placed.
    QImage sheet(width, 6000, QImage::Format_RGB32);
    sheet.fill(QColor(244, 246, 249));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    int x = gap, y = gap, rowHeight = 0;
    for (const gui::ResourceEntry& entry : table) {
        const QPixmap pixmap = gui::pixmap(entry.id);
        const QString label =
            QStringLiteral("%1 %2").arg(entry.id).arg(QString::fromLatin1(entry.name).section('/', 1));
        const int w = qMax(pixmap.width(), painter.fontMetrics().horizontalAdvance(label));
        // With width 1400 and gap 14, a cell 100 wide starting at x 1300 ends at 1400, past 1386,
        // so it starts the next row.
        if (x + w > width - gap) {
            x = gap;
            y += rowHeight + 30;
            rowHeight = 0;
        }
        painter.fillRect(QRect(QPoint(x, y), pixmap.size()), Qt::white);
        painter.drawPixmap(x, y, pixmap);
        painter.setPen(Qt::black);
        // The label baseline sits 14 pixels below the picture, inside the 30 pixels the row step
        // reserves.
        painter.drawText(x, y + pixmap.height() + 14, label);
        x += w + gap;
        rowHeight = qMax(rowHeight, pixmap.height());
    }
    painter.end();
    // The crop keeps the last row, its label and a margin of 40.
    sheet.copy(0, 0, width, y + rowHeight + 40).save(g_folder + QStringLiteral("/pictures.png"));

    // The small icons four times as large, to judge them at pixel level.
    QImage zoom(width, 700, QImage::Format_RGB32);
    zoom.fill(QColor(244, 246, 249));
    QPainter z(&zoom);
    x = gap;
    y = gap;
    for (const gui::ResourceEntry& entry : table) {
        const QPixmap pixmap = gui::pixmap(entry.id);
        // Only pictures at most 36 pixels tall are zoomed. Each zoomed row then advances by 36 × 4
        // = 144 plus the gap, which fits the tallest icon allowed.
        if (pixmap.height() > 36)
            continue;
        const QSize s = pixmap.size() * 4;
        if (x + s.width() > width - gap) {
            x = gap;
            y += 36 * 4 + gap;
        }
        z.fillRect(QRect(QPoint(x, y), s), Qt::white);
        z.drawPixmap(QRect(QPoint(x, y), s), pixmap);
        x += s.width() + gap;
    }
    z.end();
    // The zoom canvas is 700 pixels tall, and the crop ends one full zoomed row below the last
    // row's top.
    zoom.copy(0, 0, width, y + 36 * 4 + gap).save(g_folder + QStringLiteral("/icons-zoomed.png"));
}

// The windows' side of the program: a sit-stand machine of the gallery's own; nothing is run.
class GalleryHost : public gui::dialog::MainHost
{
public:
    // Starts its own state machine with a StateHost, sittingDuration 2700 and standingDuration
    // 900, enables it and registers as the prompt host. The destructor unregisters, so only one
    // host should be alive while prompts are made.
    GalleryHost()
    {
        m_machine.doInitialize(new state::postura::StateHost(&m_machine));
        m_machine.setSittingDuration(2700);
        m_machine.setStandingDuration(900);
        m_machine.setEnabled(true);
        gui::dialog::setPromptHost(this);
    }
    ~GalleryHost() override { gui::dialog::setPromptHost(nullptr); }

    state::postura::MachineInterface& machine() override { return m_machine; }
    desk::Controller_& desk() override { return m_desk; }
    // The shortcut page listens to keys; the gallery's recorder never opens.
    recorder::Listener_& recorder() override { return m_recorder; }
    QMenu* contextMenu() const override { return nullptr; }
    // The requests windows make of their host either do nothing or return fixed answers, so a
    // captured window never opens another window or a wizard.
    void showDialogMainSettings() override {}
    void showDialogMainHistory() override {}
    void hideDialogMain() override {}
    void checkDeskPosition() override {}
    void suspendDeskTracking() override {}
    void resumeDeskTracking() override {}
    int showDialogDeskAutoAdjustNotice() override { return 1; }
    bool showDeskErrorWizard() override { return false; }
    bool showConfigurationWizardForDeskError() override { return false; }
    bool isMonitorOnly() const override { return false; }
    bool isRemoteDesktop() const override { return false; }
    bool isQuitting() const override { return false; }
    void applyStateMachineSettings(const data::Settings&) override {}
    void onDeskPositionChanged() override {}
    bool showDeskAutoAdjustWizard() override { return false; }
    bool runSittingPositionWizard() override { return false; }
    bool runStandingPositionWizard() override { return false; }
    bool runHotkeyWizard() override { return false; }
    bool runCalibrateDeskWizard() override { return false; }
    void persistUsage() override {}
    void setSynchronizationEnabled(bool) override {}
    void connectSynchronization(QObject*) override {}

private:
    state::postura::Machine m_machine;
    desk::Controller_ m_desk;
    // The listener gets a fake input source, so the shortcut page can be built without real key
    // capture.
    recorder::Listener_ m_recorder{std::make_unique<support::FakeInputSource>()};
};

// Every page of the setup wizard, each shown as the wizard's first page.
void wizards()
{
    // A manual desk driver is attached for the whole run, so pages that show the desk have a
    // driver to read.
    GalleryHost host;
    auto driver = std::make_shared<desk::driver::Manual>();
    host.desk().setDriver(driver, QString());
    gui::wizard::Configuration wizard;
    for (const int id : wizard.pageIds()) {
        // Each page is made the start page and the wizard restarted, so the page is captured as
        // the first page.
        wizard.setStartId(id);
        wizard.restart();
        wizard.show();
        // Ids are zero-padded to two digits (page 7 saves as wizard-page-07) so the files sort in
        // page order.
        save(&wizard, QStringLiteral("wizard-page-%1").arg(id, 2, 10, QLatin1Char('0')));
        wizard.hide();
    }
    // The driver is detached before host and driver go out of scope.
    host.desk().setDriver(nullptr, QString());
}

// The status panel, the prompts, the boxes and the hidden game.
void windows()
{
    GalleryHost host;
    state::postura::MachineInterface& machine = host.machine();
    {
        // Each row lists the states to switch through in order, the sitting timer value and the
        // file name. The warning row enters sitting first and then warning.
        const QList<std::tuple<QList<ushort>, quint32, QString>> states = {
            {{state::postura::STATE_SITTING}, 900, QStringLiteral("status-panel-sitting")},
            {{state::postura::STATE_SITTING, state::postura::STATE_WARNING}, 0, QStringLiteral("status-panel-warning")},
            {{state::postura::STATE_ERROR}, 0, QStringLiteral("status-panel-no-desk")}};
        for (const auto& [path, count, name] : states) {
            for (const ushort id : path)
                machine.doSwitchTo(id);
            // Every row sets the desk to the sitting position and the sitting timer before the
            // panel is built, so the panel reads them in updateState().
            machine.setDeskPosition(state::postura::DESK_POSITION_SITTING);
            machine.setTimerValue(state::postura::TIMER_SITTING, count);
            gui::dialog::StatusPanel panel;
            // The panel lives on the stack, so it must not delete itself on close.
            panel.setAttribute(Qt::WA_DeleteOnClose, false);
            panel.updateState();
            save(&panel, name);
        }
    }

    // Both wrong-position pictures are made in the same machine state, with only the desk position
    // changing between them.
    machine.doSwitchTo(state::postura::STATE_WRONG);
    for (const ushort posture : {state::postura::DESK_POSITION_SITTING, state::postura::DESK_POSITION_STANDING}) {
        machine.setDeskPosition(posture);
        gui::dialog::WrongPosition dialog;
        dialog.show();
        save(&dialog, posture == state::postura::DESK_POSITION_SITTING ? QStringLiteral("wrong-position-sitting")
                                                                       : QStringLiteral("wrong-position-standing"));
    }
    {
        gui::dialog::DeskError dialog;
        dialog.show();
        save(&dialog, QStringLiteral("desk-error-dialog"));
    }
    {
        gui::dialog::DeskAutoAdjustNotice dialog;
        dialog.show();
        save(&dialog, QStringLiteral("auto-adjust-notice"));
    }
    {
        gui::dialog::About dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        save(&dialog, QStringLiteral("about"));
    }
    {
        unsigned int next = 0;
        // A fixed number source makes the game repeat the same run each time: 3, 10, 17 and so on,
        // since next is read before it is incremented.
        gui::easteregg::Game game(nullptr, [&next] { return 7 * next++ + 3; });
        // With the game's timer stopped, only the explicit step() calls below advance it, so the
        // running picture is taken after exactly 25 + 8 steps.
        game.timer()->stop();
        save(&game, QStringLiteral("game-start"));
        game.model().press(gui::easteregg::GameModel::KeySpace);
        for (int i = 0; i < 25; ++i)
            game.model().step();
        game.model().press(gui::easteregg::GameModel::KeyDown);
        for (int i = 0; i < 8; ++i)
            game.model().step();
        save(&game, QStringLiteral("game-running"));
        // The paused picture is taken after one more key press, with no step between.
        game.model().press(gui::easteregg::GameModel::KeyOther);
        save(&game, QStringLiteral("game-paused"));
    }
}

// The user sits at a manual desk, as the adjust-workstation dialog opens.
std::shared_ptr<desk::driver::Manual> sitAtAManualDesk(GalleryHost& host)
{
    // Sets up a manual desk with sitting at position 1 and standing at 2, moves it to 1 and puts
    // the machine in sitting at the sitting position. The driver is returned so the caller keeps
    // it alive until it detaches it from the desk.
    auto driver = std::make_shared<desk::driver::Manual>();
    desk::Controller_& desk = host.desk();
    desk.setSittingPosition(1);
    desk.setStandingPosition(2);
    desk.setDriver(driver, QString());
    driver->goTo(1);
    host.machine().doSwitchTo(state::postura::STATE_SITTING);
    host.machine().setDeskPosition(state::postura::DESK_POSITION_SITTING);
    return driver;
}

// The adjust-workstation dialog with its statistics before the first hour of use, in each language,
// on a screen with room and on a small one.
void takingDialogs(const support::TempInstall& install)
{
    GalleryHost host;
    const auto driver = sitAtAManualDesk(host);
    desk::Controller_& desk = host.desk();
    // For each language the dialog is captured twice: on a 1280 × 800 screen with save, and on the
    // small screen with saveScreen so its placement and frame show.
    for (const auto& [language, code] : kLanguages) {
        const support::Language texts(install, language);
        {
            const support::ScreenArea screen(QSize(1280, 800));
            gui::dialog::Taking dialog;
            dialog.setStatisticsWidget(new gui::widget::Statistics);
            dialog.show();
            // Processes pending events after show, so layout and deferred work are done before the
            // grab.
            QCoreApplication::processEvents();
            save(&dialog, QStringLiteral("taking-charts-message-%1").arg(QLatin1String(code)));
        }
        {
            const support::ScreenArea screen(kSmallScreen, kSmallScreenFree);
            gui::dialog::Taking dialog;
            dialog.setStatisticsWidget(new gui::widget::Statistics);
            dialog.show();
            QCoreApplication::processEvents();
            saveScreen(&dialog, QStringLiteral("taking-800x600-%1").arg(QLatin1String(code)));
        }
    }
    // Detaching before the host goes away leaves the controller with no driver bound to it.
    desk.setDriver(nullptr, QString());
}

// The main window on each of its first three tabs on a small screen, in each language.
void mainWindowOnASmallScreen(const support::TempInstall& install)
{
    // One small screen stays in force for the whole function. Each language gets a fresh host,
    // toolbar actions and window.
    const support::ScreenArea screen(kSmallScreen, kSmallScreenFree);
    const QStringList tabs = {QStringLiteral("history"), QStringLiteral("settings"), QStringLiteral("system")};
    for (const auto& [language, code] : kLanguages) {
        const support::Language texts(install, language);
        const support::ToolbarActions actions;
        GalleryHost host;
        auto* window = new gui::dialog::Main(host);
        // Delete-on-close is turned off so close() leaves the window for the explicit delete
        // below.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        for (int tab = 0; tab < tabs.size(); ++tab) {
            window->setCurrentTab(tab);
            QCoreApplication::processEvents();
            // Files are named per tab and language, for example main-800x600-history-en.
            saveScreen(window, QStringLiteral("main-800x600-%1-%2").arg(tabs.at(tab), QLatin1String(code)));
        }
        window->close();
        delete window;
    }
}

// A data file with ten days of use before today and part of today.
void seedDataFile()
{
    // Writes eleven days, from ten days ago through today. Each day gets a 60-second computer use
    // at 09:00, a daily usage row and a breaks row.
    auto db = data::Database::openDataFile();
    const QDate today = QDate::currentDate();
    for (int ago = 10; ago >= 0; --ago) {
        const QDate day = today.addDays(-ago);
        data::record::ComputerUse use;
        use.DateStart = QDateTime(day, QTime(9, 0));
        use.DateStop = use.DateStart.addSecs(60);
        db->insertComputerUse(use);
        data::record::daily::Usage usage;
        usage.Date = day;
        // Past days count 21600 in total and today 9000, so today shows as a part day.
        usage.Total = ago == 0 ? 9000 : 21600;
        // The standing share is 25 + 3 × ago percent, with the total divided by 100 first. Ten
        // days ago gives 21600 / 100 × 55 = 11880; today gives 9000 / 100 × 25 = 2250.
        usage.TotalStanding = usage.Total / 100 * (25 + 3 * ago);
        db->insertDailyUsage(usage);
        data::record::daily::Breaks breaks;
        breaks.Date = day;
        // Both breaks values rise with age, so every day in the charts differs from its
        // neighbours.
        breaks.ChangesAvgTimeBetween = 30 + ago;
        breaks.Calories = 40 + 5 * ago;
        db->insertDailyBreaks(breaks);
    }
}

// The main window on each of its tabs, and the statistics page over each period.
void mainWindow()
{
    seedDataFile();
    // The durations are stored before the window is built, so the window reads them when it loads
    // its settings.
    data::Settings durations = data::settings();
    durations.setSittingDuration(40);
    durations.setStandingDuration(20);
    data::setSettings(durations);
    // On a screen with room for the window's own size.
    const support::ScreenArea screen(QSize(1280, 800));
    GalleryHost host;
    auto* window = new gui::dialog::Main(host);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    const QStringList names = {QStringLiteral("main-history"), QStringLiteral("main-settings"),
                               QStringLiteral("main-system"), QStringLiteral("main-status")};
    // Tab files take their names by index from names; value() returns an empty string past its end
    // instead of failing.
    for (int tab = 0; tab < window->tabs()->count(); ++tab) {
        window->setCurrentTab(tab);
        QCoreApplication::processEvents();
        save(window, names.value(tab));
    }
    // A toolbar wider than the tabs, as with a long translation: the tabs widen with the window.
    {
        // A very long entry is added to the first toolbar, captured, then removed and deleted. The
        // later processEvents lets the removal take effect before any further shot.
        QAction* wide = window->findChild<QToolBar*>()->addAction(
            QStringLiteral("Show status panel, a toolbar entry as long as a long translation makes it"));
        window->setCurrentTab(0);
        QCoreApplication::processEvents();
        save(window, QStringLiteral("main-wider-than-tabs"));
        window->findChild<QToolBar*>()->removeAction(wide);
        delete wide;
        QCoreApplication::processEvents();
    }
    // The settings page's inner tab widget is found by type. Index 0 was already captured as
    // main-settings, so the loop starts at 1 and skips everything when none is found.
    auto* settings = window->settingsPage()->findChild<QTabWidget*>();
    window->setCurrentTab(gui::dialog::Main::TAB_SETTINGS);
    for (int tab = 1; settings && tab < settings->count(); ++tab) {
        settings->setCurrentIndex(tab);
        save(window, tab == 1 ? QStringLiteral("main-settings-advanced") : QStringLiteral("main-settings-preferences"));
    }
    // Each period is stored in the settings before a new statistics page loads its data, so the
    // page reads that period.
    for (const auto& [period, name] : {std::pair{7u, "statistics-7-days"}, {28u, "statistics-4-weeks"}}) {
        data::Settings stored = data::settings();
        stored.setStatisticsDaysToDisplay(period);
        data::setSettings(stored);
        gui::widget::Statistics page;
        page.loadData();
        save(&page, QString::fromLatin1(name));
    }
    window->close();
    delete window;
}

// Lets the window manager frame and place what was shown, and the windows draw.
void settle()
{
    // Runs events in slices of at most 50 ms, with a 20 ms sleep between, for 1.5 s. On a real X
    // server the window manager frames and places windows asynchronously, and grabbing sooner
    // would catch them half drawn.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

// The whole real screen, window manager's frames and all.
void saveRealScreen(const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // grabWindow(0) grabs the whole screen. The screen size is added to the name, so a 1280 × 800
    // screen gives name-1280x800.png.
    screen->grabWindow(0).save(QStringLiteral("%1/%2-%3x%4.png")
                                   .arg(g_folder, name)
                                   .arg(screen->geometry().width())
                                   .arg(screen->geometry().height()));
}

// Real windows on the X server the gallery runs on, in Dutch: the chosen shortcut on the settings
// page, and the adjust-workstation dialog stepped through its periods by its right arrow.
void dutchTextsOnTheScreen(const support::TempInstall& install)
{
    // The Dutch texts are loaded after the data and settings are prepared, and the host is created
    // only after that.
    seedDataFile();
    data::Settings settings = data::settings();
    // Stores a shortcut of the ` key with shortcuts enabled, so the settings page shows the chosen
    // shortcut.
    settings.setHotkey(QStringLiteral("` key"));
    settings.setHotkeyEnabled(true);
    settings.setStatisticsDaysToDisplay(0);
    data::setSettings(settings);
    const support::Language texts(install, QLocale::Dutch);
    GalleryHost host;
    {
        const support::ToolbarActions actions;
        gui::dialog::Main window(host);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.setCurrentTab(gui::dialog::Main::TAB_SETTINGS);
        settle();
        saveRealScreen(QStringLiteral("screen-settings-shortcut-nl"));
    }
    const auto driver = sitAtAManualDesk(host);
    gui::dialog::Taking dialog;
    auto* statistics = new gui::widget::Statistics;
    dialog.setStatisticsWidget(statistics);
    dialog.show();
    settle();
    auto* next = statistics->findChild<QWidget*>(QStringLiteral("nextPeriod"));
    // The screen is grabbed before each click on nextPeriod. The file names therefore follow the
    // dialog's period order: today, then 4 weeks, then 7 days.
    for (const char* period : {"today", "4-weeks", "7-days"}) {
        saveRealScreen(QStringLiteral("screen-taking-%1-nl").arg(QLatin1String(period)));
        // The press and release go straight to the button at its centre, in the button's own
        // coordinates, as a click would.
        const QPointF centre = QRectF(next->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(next, &press);
        QApplication::sendEvent(next, &release);
        settle();
    }
    dialog.hide();
    host.desk().setDriver(nullptr, QString());
}

// Real windows on the X server in each language: the status panel while the desk moves, the
// reminder with a Ctrl+Backspace shortcut, and the main window once the status panel is closed.
void panelAndReminderOnTheScreen(const support::TempInstall& install)
{
    // Each language iteration builds its own host and stores its own settings. The warning-help
    // count of 0 and the Ctrl+Backspace shortcut shape the reminders below.
    for (const auto& [language, code] : kLanguages) {
        const support::Language texts(install, language);
        GalleryHost host;
        state::postura::MachineInterface& machine = host.machine();
        data::Settings settings = data::settings();
        settings.setHotkey(QStringLiteral("Ctrl+Bksp"));
        settings.setHotkeyEnabled(true);
        settings.setWarningHelpDisplayCount(0);
        settings.setDisplayStatusPanel(true);
        data::setSettings(settings);
        const support::ToolbarActions actions;
        {
            gui::dialog::Main window(host);
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            auto* panel = new gui::dialog::StatusPanel;
            panel->setAttribute(Qt::WA_DeleteOnClose, false);
            // The machine passes through sitting into taking, the state the panel shows while the
            // desk moves.
            machine.doSwitchTo(state::postura::STATE_SITTING);
            machine.doSwitchTo(state::postura::STATE_TAKING);
            gui::hideAction(gui::ActionDisplayStatusPanel);
            window.show();
            panel->show();
            settle();
            saveRealScreen(QStringLiteral("screen-panel-desk-moves-%1").arg(QLatin1String(code)));
            // The panel's close button: its action turns up in the toolbar.
            QMetaObject::invokeMethod(panel->closeButton(), "clicked");
            settle();
            saveRealScreen(QStringLiteral("screen-main-panel-closed-%1").arg(QLatin1String(code)));
            // The panel was allocated with delete-on-close off, so it is freed by hand before the
            // window's scope ends.
            delete panel;
        }
        for (const ushort posture : {state::postura::DESK_POSITION_SITTING, state::postura::DESK_POSITION_STANDING}) {
            // Each posture uses its own machine state and desk position. At sitting the file is
            // named for standing up, and at standing for sitting down.
            machine.doSwitchTo(posture == state::postura::DESK_POSITION_SITTING ? state::postura::STATE_SITTING
                                                                                : state::postura::STATE_STANDING);
            machine.setDeskPosition(posture);
            gui::dialog::Warning reminder;
            reminder.show();
            // Settling twice gives the reminder three seconds to appear and be placed before the
            // grab.
            settle();
            settle();
            saveRealScreen(
                QStringLiteral("screen-reminder-ctrl-backspace-%1-%2")
                    .arg(posture == state::postura::DESK_POSITION_SITTING ? "stand" : "sit", QLatin1String(code)));
            reminder.hide();
        }
    }
}

// Real windows on the X server in each language: the setup's height pages while the desk moves,
// the two calibration readings (the second also with the first's number again), the pictured desk
// control, the cable question, the setup's cancel box, the language box, the main window before
// the first save and on its 7-day period, and the about box.
void setupAndHistoryOnTheScreen(const support::TempInstall& install)
{
    for (const auto& [language, code] : kLanguages) {
        const QString suffix = QLatin1Char('-') + QLatin1String(code);
        const support::Language texts(install, language);
        // Removing the data file gives each language a first day with no history.
        QFile::remove(data::Database::dataFilePath());
        GalleryHost host;
        // Unlike the manual desk elsewhere, a fake driver reports raw heights, so the pages can
        // show a desk in motion.
        auto driver = std::make_shared<support::analysis::FakeDeskDriver>(desk::DriverType::Linak, 31);
        desk::Controller_& desk = host.desk();
        desk.setHeightOffset(0);
        desk.addDriver(driver->type(), driver);
        desk.setDriver(driver, QString());
        // Sets the fake height and emits positionChanged by hand, so the controller picks up the
        // new height at once.
        const auto moveDesk = [&driver](int height) {
            driver->setHeight(height);
            emit driver->positionChanged();
        };
        moveDesk(7000);
        data::Settings settings = data::settings();
        settings.setConnectedDesk(true);
        settings.setConfigurationConnectedDesk(true);
        settings.setDeskHasDisplay(true);
        settings.setDeskHasPresets(true);
        settings.setDisplayUnitDesk(0);
        settings.setStatisticsDaysToDisplay(7);
        data::setSettings(settings);
        {
            gui::wizard::Configuration wizard;
            for (const int id :
                 {int(gui::wizard::PAGE_SITTING_POSITION), int(gui::wizard::PAGE_SITTING_POSITION_DESK_CONTROL),
                  int(gui::wizard::PAGE_CONNECT_CABLE)}) {
                // Each page starts with the desk at 7000 and is shown before the desk moves to
                // 8450, so the picture shows the page reacting to a move.
                moveDesk(7000);
                wizard.setStartId(id);
                wizard.restart();
                wizard.show();
                moveDesk(8450);
                settle();
                saveRealScreen(QStringLiteral("screen-setup-page-%1").arg(id) + suffix);
            }
            moveDesk(7000);
            wizard.setStartId(gui::wizard::PAGE_CALIBRATE_DESK_CURRENT_POSITION);
            wizard.restart();
            wizard.show();
            // The first calibration reading is entered as 65 in the page's spin box before it is
            // captured.
            wizard.currentPage()->findChild<QSpinBox*>()->setValue(65);
            settle();
            saveRealScreen(QStringLiteral("screen-setup-first-reading") + suffix);
            wizard.next();
            settle();
            saveRealScreen(QStringLiteral("screen-setup-second-reading-before-move") + suffix);
            // The second reading is captured before and after the desk moves to 8500.
            moveDesk(8500);
            settle();
            saveRealScreen(QStringLiteral("screen-setup-second-reading-after-move") + suffix);
            // The first reading's number again: the row's widest, with the note why Next waits.
            wizard.currentPage()->findChild<QSpinBox*>()->setValue(65);
            settle();
            saveRealScreen(QStringLiteral("screen-setup-second-reading-same-number") + suffix);
            // The timer is queued before reject(). If reject() opens a modal box, that box's event
            // loop runs this callback, which grabs the screen and closes whichever modal widget is
            // active, and reject() can then return.
            QTimer::singleShot(1500, [suffix] {
                saveRealScreen(QStringLiteral("screen-setup-cancel-box") + suffix);
                if (QWidget* box = QApplication::activeModalWidget())
                    box->close();
            });
            wizard.reject();
        }
        const support::ToolbarActions actions;
        gui::dialog::Main window(host);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.setCurrentTab(gui::dialog::Main::TAB_HISTORY);
        settle();
        saveRealScreen(QStringLiteral("screen-main-first-day") + suffix);
        gui::dialog::About about;
        about.setAttribute(Qt::WA_DeleteOnClose, false);
        about.show();
        settle();
        saveRealScreen(QStringLiteral("screen-about-over-main") + suffix);
        about.hide();
        // Same pattern as the cancel box: the callback is queued before the modal question below
        // and closes it after the grab.
        QTimer::singleShot(1500, [suffix] {
            saveRealScreen(QStringLiteral("screen-language-box") + suffix);
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        // The question uses the translation from the Settings widget's context, so the box shows
        // the language-change text in the current language.
        gui::MessageBox::question(&window, QCoreApplication::translate("gui::widget::Settings",
                                                                       "Changing the selected language requires %1 to "
                                                                       "restart. Restart %1 now? Otherwise the new "
                                                                       "language is used from the next start.")
                                               .arg(gui::Application::applicationTitle()));
        window.hide();
        desk.setDriver(nullptr, QString());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is only a default. The screen modes need the caller to set xcb, as the usage lines
    // say.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows remember their places in the settings: those of a folder of the gallery's own.
    QTemporaryDir home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    // The output folder comes from the first argument, or "gallery" when there is none.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(g_folder);
    // Without an installation the settings store works in the current folder: the temporary one.
    g_folder = QDir(g_folder).absolutePath();
    QDir::setCurrent(home.path());
    // The installation's files (presets, configuration) come from the source tree, as a test's do.
    support::TempInstall install;

    // Resources, colours, fonts and pictures are initialised before any widget is built.
    core::Resources_::instance().initialize();
    gui::initializeColors();
    gui::initializeFonts();
    gui::initializeResources();

    // The third argument must match exactly. Any other value falls through to the full offscreen
    // gallery.
    if (argc > 2 && QByteArray(argv[2]) == "--setup-screen") {
        setupAndHistoryOnTheScreen(install);
        std::printf("Screenshots written to %s\n", qPrintable(g_folder));
        return 0;
    }
    if (argc > 2 && QByteArray(argv[2]) == "--screen") {
        dutchTextsOnTheScreen(install);
        panelAndReminderOnTheScreen(install);
        std::printf("Screenshots written to %s\n", qPrintable(g_folder));
        return 0;
    }

    pictureSheet();

    // Buttons in their four states: normal, hover, pressed, disabled (alternate set below).
    {
        QWidget sheet;
        auto* column = new QVBoxLayout(&sheet);
        // Each pair is a picture id and the edge size handed to IconButton.
        const QList<QPair<gui::ResourceId, ushort>> strips = {{100, 16}, {101, 21}, {102, 21}, {103, 21}, {110, 21},
                                                              {111, 21}, {112, 21}, {113, 21}, {114, 21}, {120, 30},
                                                              {121, 30}, {130, 32}, {131, 36}, {132, 16}, {133, 16},
                                                              {134, 36}, {135, 16}, {136, 16}, {137, 16}, {138, 16}};
        // Each row shows the file's last path segment, then eight buttons: the normal set and the
        // alternate set, four frames each.
        for (const auto& [id, edge] : strips) {
            auto* row = new QHBoxLayout;
            auto* name = new QLabel(gui::resourcePath(id).section('/', -1));
            name->setMinimumWidth(230);
            row->addWidget(name);
            for (int set = 0; set < 2; ++set)
                for (int frame = 0; frame < 4; ++frame) {
                    auto* button = new IconButton(nullptr, gui::resourcePath(id), edge);
                    button->setAlternate(set == 1);
                    // Frame 0 is left untouched, frame 1 gets an Enter event, frame 2 an Enter
                    // plus a left press at (2, 2), and frame 3 is disabled.
                    if (frame == 3)
                        button->setEnabled(false);
                    else if (frame > 0) {
                        QEvent enter(QEvent::Enter);
                        QApplication::sendEvent(button, &enter);
                        if (frame == 2) {
                            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                                              Qt::NoModifier);
                            QApplication::sendEvent(button, &press);
                        }
                    }
                    row->addWidget(button);
                }
            row->addStretch();
            column->addLayout(row);
        }
        save(&sheet, QStringLiteral("icon-buttons"));
    }

    {
        // The first toggle is switched on, and a fresh default Toggle passed to the card shows the
        // other state.
        auto* on = new Toggle;
        on->setOn();
        auto* bars = new QWidget;
        auto* barColumn = new QVBoxLayout(bars);
        // Each row gives the primary and secondary values out of 100, the text and whether the bar
        // is enabled. The last row shows a full, disabled bar with a no-desk text.
        const QList<std::tuple<int, int, QString, bool>> states = {{30, 0, ProgressBar::durationText(1530), true},
                                                                   {80, 20, ProgressBar::durationText(45), true},
                                                                   {100, 0, QStringLiteral("No desk"), false}};
        for (const auto& [primary, secondary, text, enabled] : states) {
            auto* bar = new ProgressBar;
            bar->setPrimary(100, primary);
            bar->setSecondary(100, secondary);
            bar->setText(text);
            bar->setEnabled(enabled);
            bar->setFixedWidth(220);
            barColumn->addWidget(bar);
        }
        auto* standing = new RoundIndicator;
        standing->addSegment(gui::color(gui::ColorLightRed), 100);
        standing->addSegment(gui::color(gui::ColorLightGreen), 60);
        standing->addSegment(gui::color(gui::ColorGreen), 42);
        standing->setValueText(QStringLiteral("42%"));
        standing->setCaption(QStringLiteral("standing"));
        auto* empty = new RoundIndicator;
        empty->setValueText(QStringLiteral("-"));
        empty->setCaption(QStringLiteral("between changes"));
        // The card owns every widget given to it, so the unique_ptr frees them all when the block
        // ends.
        std::unique_ptr<QWidget> w(
            card(QStringLiteral("Toggle (on, off), time bars, round gauges"), {on, new Toggle, bars, standing, empty}));
        save(w.get(), QStringLiteral("indicators"));
    }

    {
        auto* slider = new Slider;
        // The value 40 lies inside the recommended band of 25 to 60, within the full range of 1 to
        // 99.
        slider->setRange(1, 99);
        slider->setRecommendedRange(25, 60);
        slider->setRecommendedText(QStringLiteral("recommended"));
        slider->setLeftText(QStringLiteral("0%"));
        slider->setRightText(QStringLiteral("100%"));
        slider->setValue(40);
        slider->setFixedWidth(420);
        auto* options = new RadioButtonOptions;
        options->addOption(1, QStringLiteral("Yes, it has a display"));
        options->addOption(2, QStringLiteral("No display"), new QSpinBox);
        options->addOption(3, QStringLiteral("I don't know"));
        options->setCheckedId(1);
        std::unique_ptr<QWidget> w(card(QStringLiteral("Slider and option list"), {slider, options}));
        save(w.get(), QStringLiteral("slider-options"));
    }

    {
        Banner banner;
        // resize() marks the widget as resized, so save keeps the 700-pixel width instead of
        // calling adjustSize.
        banner.resize(700, banner.minimumHeight());
        save(&banner, QStringLiteral("banner"));
        DeskError error;
        save(&error, QStringLiteral("desk-error"));
    }

    // Balloons: grabbed from their own windows, the masked corners show white.
    {
        // The balloon is grabbed through BalloonTip::current(). save renders it on white, so its
        // masked corners show white.
        BalloonTip::showBalloon(nullptr, gui::ResourceAbout21, QStringLiteral("Postura"),
                                QStringLiteral("Click on arrow or press Ctrl+Alt+P to change your workstation height"),
                                QPoint(900, 600), 0, BalloonTip::PlacementAutomatic);
        save(BalloonTip::current(), QStringLiteral("balloon-automatic"));
        // Builds a new layout on every call, because each showBalloon call is given its own
        // layout.
        const auto keyboardHelp = [] {
            auto* layout = new QHBoxLayout;
            auto* icon = new QLabel;
            icon->setPixmap(gui::pixmap(gui::ResourceAbout21));
            layout->addWidget(icon, 0, Qt::AlignTop);
            auto* column = new QVBoxLayout;
            auto* text = new QLabel(QStringLiteral("Hold down space bar or use arrow keys to move your workstation."));
            text->setWordWrap(true);
            text->setMinimumWidth(350);
            column->addWidget(text);
            auto* keys = new QHBoxLayout;
            auto* arrows = new QVBoxLayout;
            for (gui::ResourceId id : {gui::ResourceKeyUp, gui::ResourceKeyDown}) {
                auto* key = new QLabel;
                key->setPixmap(gui::pixmap(id));
                arrows->addWidget(key);
            }
            auto* space = new QLabel;
            space->setPixmap(gui::pixmap(gui::ResourceKeySpacebar));
            keys->addStretch();
            keys->addLayout(arrows);
            keys->addSpacing(20);
            keys->addWidget(space);
            keys->addStretch();
            column->addLayout(keys);
            layout->addSpacing(15);
            layout->addLayout(column, 1);
            return layout;
        };
        BalloonTip::showBalloon(nullptr, keyboardHelp(), QPoint(700, 500), 0, 6);
        save(BalloonTip::current(), QStringLiteral("balloon-keyboard"));
        BalloonTip::hideBalloon();

        // A dialog at the top of the screen: its help opens below the point instead of above it.
        QWidget dialog(nullptr, Qt::FramelessWindowHint);
        dialog.setStyleSheet(QStringLiteral("background-color: #d0d8e8;"));
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        dialog.setGeometry(free.center().x() - 300, free.top(), 600, 400);
        dialog.show();
        BalloonTip::showBalloon(nullptr, keyboardHelp(), QPoint(dialog.x() + 300, dialog.y() - 5), 0, 6);
        // The screen as a person sees it: both windows drawn where they are.
        QImage screen(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
        screen.fill(QColor(0x40, 0x40, 0x48));
        // The dialog is drawn first and the balloon over it. Each window is rendered with only its
        // children onto a transparent image and clipped to its mask at its screen position, so
        // masked corners keep the backdrop.
        for (QWidget* window : {&dialog, static_cast<QWidget*>(BalloonTip::current())}) {
            QImage part(window->size(), QImage::Format_ARGB32);
            part.fill(Qt::transparent);
            window->render(&part, QPoint(), QRegion(), QWidget::DrawChildren);
            QPainter painter(&screen);
            if (!window->mask().isEmpty())
                painter.setClipRegion(window->mask().translated(window->pos()));
            painter.drawImage(window->pos(), part);
        }
        screen.save(g_folder + QStringLiteral("/balloon-near-top.png"));
        BalloonTip::hideBalloon();
    }

    // Desk widgets on the manual desk (positions 1 sitting, 2 standing).
    {
        auto driver = std::make_shared<desk::driver::Manual>();
        // This block uses the controller singleton, not a host's desk, and detaches the driver
        // again at its end.
        desk::Controller_& controller = desk::Controller_::instance();
        controller.setSittingPosition(1);
        controller.setStandingPosition(2);
        controller.setDriver(driver, QString());
        // The desk is moved to position 2, the standing position set just above.
        driver->goTo(2);
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        auto* gauge = new detail::DeskIndicator_(controller, nullptr);
        gauge->setFixedSize(40, 260);
        layout->addWidget(gauge);
        // Each of the seven indicators calls the show method at its own index, then stop() is
        // called before the row is captured.
        for (int i = 0; i < 7; ++i) {
            auto* direction = new DeskDirectionIndicator;
            const QList<void (DeskDirectionIndicator::*)()> shows = {
                &DeskDirectionIndicator::showMoveUp,   &DeskDirectionIndicator::showMoveDown,
                &DeskDirectionIndicator::showUnknown,  &DeskDirectionIndicator::showSitting,
                &DeskDirectionIndicator::showStanding, &DeskDirectionIndicator::showTooLow,
                &DeskDirectionIndicator::showTooHigh};
            (direction->*shows.at(i))();
            direction->stop();
            layout->addWidget(direction);
        }
        save(&row, QStringLiteral("desk-direction"));

        DeskHeightAdjuster adjuster(controller, true, false);
        adjuster.loadData();
        // The fixed 700 × 420 size survives save because resize() marks the widget as resized.
        adjuster.resize(700, 420);
        save(&adjuster, QStringLiteral("desk-height-adjuster"));
        controller.setDriver(nullptr, QString());
    }

    windows();
    // Before the data file is seeded: no hour of use yet.
    takingDialogs(install);
    wizards();
    mainWindow();
    mainWindowOnASmallScreen(install);

    std::printf("Gallery written to %s\n", qPrintable(QDir(g_folder).absolutePath()));
    return 0;
}
