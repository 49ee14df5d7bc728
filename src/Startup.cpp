#include "Startup.h"

#include "core/Core.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "gui/Application.h"

#ifdef HAVE_POSTURA_DATA
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#endif

#ifdef HAVE_POSTURA_DESK
#include "desk/Desk.h"
#endif
#ifdef HAVE_POSTURA_RECORDER
#include "recorder/Listener.h"
#endif
#ifdef HAVE_POSTURA_STATE
#include "state/Initialize.h"
#endif

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>

namespace {
const core::Log log("core");

void logStartupFacts()
{
    const core::Environment_& environment = core::Environment_::instance();
    log.system("user=%1", environment.userHash());
    log.system("bin=%1", environment.installFolder());
#ifdef HAVE_POSTURA_DATA
    log.system("data=%1", data::Database::dataFilePath());
#endif
    log.system("config=%1", environment.configurationFilePath());
    log.system("presets=%1", environment.presetsFilePath());
    log.system("settings=%1", environment.settingsFilePath());
    log.system("system=%1, %2, %3, %4", QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
               QSysInfo::kernelVersion(), QSysInfo::machineHostName());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect();
    log.system("screen=%1x%2, %3 screen(s)", geometry.width(), geometry.height(), QGuiApplication::screens().size());
    log.system("language=%1", QLocale::system().name());
    core::Logger_::instance().flush();
}
} // namespace

bool startup(gui::Application& application)
{
    core::initialize();
    log.system("Application startup. Version %1.", QCoreApplication::applicationVersion());

    application.initialize();
    if (!application.otherInstanceRunning()) {
#ifdef HAVE_POSTURA_DATA
        // Creates the settings store, which reads settings.ini (and makes the user id on a first run).
        [[maybe_unused]] const data::Settings settings = data::settings();
#endif
        logStartupFacts();
    }

    // The services start in a fixed order, whether or not another instance runs.
#ifdef HAVE_POSTURA_DESK
    desk::initialize();
#endif
#ifdef HAVE_POSTURA_RECORDER
    recorder::initialize();
#endif
#ifdef HAVE_POSTURA_STATE
    state::initialize();
#endif

    // Until the tray controller exists, an end-of-session request simply ends the event loop.
    QObject::connect(&core::Environment_::instance(), &core::Environment_::shutdown, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    return true;
}
