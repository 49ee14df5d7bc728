#include "Startup.h"

#include "analysis/Analysis.h"
#include "core/Core.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "data/Database.h"
#include "data/Initialize.h"
#include "data/SettingsDataStore.h"
#include "desk/Desk.h"
#include "gui/Application.h"
#include "gui/Initialize.h"
#include "gui/PathCheck.h"
#include "recorder/Listener.h"
#include "state/Initialize.h"
#include "surveys/Controller.h"
#include "sync/Initialize.h"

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
    log.system("data=%1", data::Database::dataFilePath());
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
    // Before anything is created under a path the program would read as another folder.
    if (!gui::checkNativePaths())
        return false;
    core::initialize();
    // The log belongs to the instance that runs: a start that hands over to it neither clears it
    // nor writes to it, and lines written by two processes would not keep their order.
    core::Logger_::instance().holdUntilDecided();
    data::initialize();
    log.system("Application startup. Version %1.", QCoreApplication::applicationVersion());

    // A command line that is refused has been told on standard error; nothing is logged or made.
    if (!application.initialize()) {
        core::Logger_::instance().handOver();
        return false;
    }
    // A start that only hands over to the running instance, or ends as there is none, reads no
    // environment.ini, settings or data folder, reaches no share they name and writes nothing.
    if (!application.goesOnToRun()) {
        core::Logger_::instance().handOver();
        return gui::initialize(application);
    }
    core::readLocations();
    core::Logger_::instance().clearPreviousLog();
    // Before anything reads settings.ini or looks into the data folder.
    if (!gui::checkShareLocations())
        return false;
    if (!application.otherInstanceRunning()) {
        // Creates the settings store, which reads settings.ini (and makes the user id on a first run).
        [[maybe_unused]] const data::Settings settings = data::settings();
        logStartupFacts();
    }

    // The services start in a fixed order, whether or not another instance runs.
    sync::initialize();
    desk::initialize();
    recorder::initialize();
    state::initialize();
    analysis::initialize();
    surveys::initialize();

    return gui::initialize(application);
}
