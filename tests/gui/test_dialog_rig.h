#pragma once

// The reminder and adjust-workstation dialog tests' common ground: a temporary installation, the
// picture and font registries, a fresh sit-stand machine, desk controller and input recorder
// behind a scripted host, and the desk-use events the dialogs record.

#include "analysis/Listener.h"
#include "analysis/Producers.h"
#include "analysis/event/DeskUse.h"
#include "analysis/handler/Base.h"
#include "core/Manager.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "gui/dialog/PromptHost.h"
#include "gui/widget/BalloonTip.h"
#include "recorder/Listener.h"
#include "support/TempInstall.h"
#include "support/recorder/FakeInputSource.h"
#include "support/state/SitStandMachine.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

namespace dialogtest {

// Every desk-use event code the dialogs record, in order.
class DeskEvents : public analysis::handler::Base
{
public:
    void handle(const analysis::EventPtr& event) override
    {
        if (auto* deskUse = dynamic_cast<const analysis::event::DeskUse*>(event.get()))
            codes << deskUse->eventType();
    }
    QList<int> codes;
};

// The controller's side of the dialogs, written down instead of done.
class Host : public gui::dialog::PromptHost
{
public:
    // Without a bus the desk controller reads the system's.
    explicit Host(ushort timerMode = state::postura::TIMER_MODE_COMPUTER_USE,
                  std::shared_ptr<platform::HidBus> bus = nullptr)
        : machineRig(timerMode)
        , deskController(std::move(bus))
        , source(new support::FakeInputSource)
        , listener(std::unique_ptr<platform::InputSource>(source))
    {
        gui::dialog::setPromptHost(this);
    }
    ~Host() override { gui::dialog::setPromptHost(nullptr); }

    state::postura::MachineInterface& machine() override { return machineRig.machine(); }
    desk::Controller_& desk() override { return deskController; }
    recorder::Listener_& recorder() override { return listener; }
    QMenu* contextMenu() const override { return menu; }
    QRect trayIconGeometry() const override { return trayIcon; }
    QRect notificationAreaPanel() const override { return trayPanel; }
    QRect statusPanelFrame() const override { return panelFrame; }
    bool lacksNotificationArea() const override { return noNotificationArea; }
    void showDialogMainSettings() override { calls << QStringLiteral("showDialogMainSettings"); }
    void showDialogMainHistory() override { calls << QStringLiteral("showDialogMainHistory"); }
    void hideDialogMain() override { calls << QStringLiteral("hideDialogMain"); }
    void checkDeskPosition() override { calls << QStringLiteral("checkDeskPosition"); }
    void suspendDeskTracking() override { calls << QStringLiteral("suspendDeskTracking"); }
    void resumeDeskTracking() override { calls << QStringLiteral("resumeDeskTracking"); }
    int showDialogDeskAutoAdjustNotice() override
    {
        calls << QStringLiteral("showDialogDeskAutoAdjustNotice");
        if (whileNoticeShown)
            whileNoticeShown();
        return noticeResult;
    }
    bool showDeskErrorWizard() override
    {
        calls << QStringLiteral("showDeskErrorWizard");
        return wizardResult;
    }
    bool showConfigurationWizardForDeskError() override
    {
        calls << QStringLiteral("showConfigurationWizardForDeskError");
        return wizardResult;
    }

    support::state::SitStandMachine machineRig;
    desk::Controller_ deskController;
    support::FakeInputSource* source;
    recorder::Listener_ listener;
    QMenu* menu = nullptr;
    QRect trayIcon;
    QRect trayPanel;
    // Where the status panel shows; empty while it is hidden.
    QRect panelFrame;
    bool noNotificationArea = false;
    int noticeResult = 1;
    // Runs while the notice would be on the screen.
    std::function<void()> whileNoticeShown;
    bool wizardResult = false;
    QStringList calls;
};

// Routes the recorded desk-use events into a private listener for the fixture's lifetime.
class Recorded
{
public:
    Recorded()
        : events(std::make_shared<DeskEvents>())
    {
        listener.setHandler(int(analysis::event::Type::DeskUse), events);
        analysis::ProducerSources sources;
        sources.listener = &listener;
        analysis::setProducerSources(sources);
    }
    ~Recorded() { analysis::setProducerSources(analysis::ProducerSources()); }

    QList<int> take()
    {
        const QList<int> result = events->codes;
        events->codes.clear();
        return result;
    }

    analysis::Listener_ listener{QDir::temp().filePath(QStringLiteral("unused.pdb"))};
    std::shared_ptr<DeskEvents> events;
};

// The tray actions the dialogs trigger, registered under their ids and counting triggers.
class Actions
{
public:
    Actions()
    {
        for (ushort id : {ushort(10), ushort(11), ushort(12), ushort(5), ushort(100)}) {
            auto* action = new QAction(QStringLiteral("action %1").arg(id), &owner);
            QObject::connect(action, &QAction::triggered, [this, id] { triggered << id; });
            core::Manager<QAction*>::instance().add(id, action);
            menu.addAction(action);
        }
    }
    ~Actions()
    {
        for (ushort id : {ushort(10), ushort(11), ushort(12), ushort(5), ushort(100)})
            core::Manager<QAction*>::instance().add(id, nullptr);
    }

    QObject owner;
    QMenu menu;
    QList<ushort> triggered;
};

// Once per process, before any settings are read: the installation and the registries.
inline support::TempInstall& installation()
{
    static support::TempInstall install;
    static const bool registered = [] {
        gui::initializeColors();
        gui::initializeFonts();
        gui::initializeResources();
        return true;
    }();
    Q_UNUSED(registered)
    return install;
}

inline data::Settings storedSettings()
{
    return data::settings(true);
}

inline void storeSettings(const data::Settings& settings)
{
    data::setSettings(settings, true);
}

// Replaces configuration.ini with the default one plus the given lines, and reads it again.
inline void configure(const QStringList& lines)
{
    QFile file(support::distFolder() + QStringLiteral("configuration.ini"));
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    for (const QString& line : lines) {
        const QString key = line.section(QLatin1Char('='), 0, 0);
        QStringList kept;
        for (const QString& existing : QString::fromUtf8(content).split(QLatin1Char('\n'))) {
            if (existing.section(QLatin1Char('='), 0, 0) != key)
                kept << existing;
        }
        content = (kept.join(QLatin1Char('\n')) + QLatin1Char('\n') + line + QLatin1Char('\n')).toUtf8();
    }
    installation().writeFile(QStringLiteral("configuration.ini"), content);
    data::configuration(true);
}

// The first text of the statistics page that does not show whole inside the column (a label cut
// short, or reaching out of it), or an arrow that does not show there; empty when all do.
inline QString firstOutside(QWidget* statistics, QWidget* column)
{
    const auto inColumn = [column](const QWidget* w) { return QRect(w->mapTo(column, QPoint()), w->size()); };
    const QRect area = column->rect();
    const auto where = [&](const QWidget* w, const QString& what) {
        const QRect r = inColumn(w);
        return QStringLiteral("%1 at %2,%3 %4x%5 in a column %6 wide")
            .arg(what)
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(area.width());
    };
    int texts = 0;
    for (const QLabel* label : statistics->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        ++texts;
        const bool whole = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                             : label->width() >= label->sizeHint().width();
        if (!whole || !area.contains(inColumn(label)))
            return where(label, QLatin1Char('"') + label->text() + QLatin1Char('"'));
    }
    if (texts < 3)
        return QStringLiteral("only %1 texts shown").arg(texts);
    for (const QString& name : {QStringLiteral("previousPeriod"), QStringLiteral("nextPeriod")}) {
        const QWidget* arrow = statistics->findChild<QWidget*>(name);
        if (!arrow)
            return QStringLiteral("no %1 arrow").arg(name);
        if (!arrow->isVisible() || !area.contains(inColumn(arrow)))
            return where(arrow, name);
    }
    return QString();
}

// The first button of the shown window that cannot be reached where it is: not whole inside the
// free area of the screen, or partly hidden (cut off by its page, or by an area that cannot be
// scrolled); or the window itself when its frame reaches out of the free area. Empty when
// everything can be reached.
inline QString firstOutOfReach(QWidget* window)
{
    const QRect free = window->screen()->availableGeometry();
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!free.contains(window->frameGeometry()))
        return QStringLiteral("the window at %1 on a free area %2").arg(text(window->frameGeometry()), text(free));
    // Inside an area that scrolls, the area is what must be in reach: its scroll bars reach the rest.
    const auto scrolled = [](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p))
                return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
        }
        return false;
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool button = qobject_cast<QAbstractButton*>(w) || w->inherits("gui::widget::IconButton") ||
                            w->inherits("gui::widget::FitArea");
        if (!button || !w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")) || scrolled(w))
            continue;
        const QRect onScreen(w->mapToGlobal(QPoint()), w->size());
        if (!free.contains(onScreen) || w->visibleRegion() != QRegion(w->rect())) {
            const auto* b = qobject_cast<QAbstractButton*>(w);
            return QStringLiteral("\"%1\" at %2 (%3 of it shown) on a free area %4")
                .arg(b ? b->text() : w->objectName(), text(onScreen), text(w->visibleRegion().boundingRect()),
                     text(free));
        }
    }
    return QString();
}

// The first and last column where a picture differs from the same picture without something drawn
// on it; right is below left when nothing was drawn.
inline std::pair<int, int> drawnColumns(const QImage& drawn, const QImage& plain)
{
    int left = drawn.width();
    int right = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != plain.pixel(x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return {left, right};
}

// Saves the widget's picture for a person to look at, and returns it.
inline QImage grab(QWidget* widget, const QString& name)
{
    const QImage image = widget->grab().toImage();
    const QString folder = qEnvironmentVariable("POSTURA_SCREENSHOT_DIR", QDir::tempPath());
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    return image;
}

} // namespace dialogtest
