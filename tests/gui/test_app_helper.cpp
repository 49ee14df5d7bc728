// A stand-in for the program in the instance tests: the real application object and instance
// check, reporting on standard output what it found and received.
#include "core/Environment.h"
#include "gui/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    gui::Application app(argc, argv);
    core::Environment_::instance().initialize();
    if (!app.initialize())
        return gui::Application::kCommandLineExitCode;

    const auto say = [](const char* text) {
        std::puts(text);
        std::fflush(stdout);
    };
    if (app.otherInstanceRunning()) {
        say("second");
        if (app.testOption(gui::Application::OptionQuit))
            app.sendMessage(gui::Application::MessageQuit);
        else if (app.testOption(gui::Application::OptionUninstall))
            app.sendMessage(gui::Application::MessageUninstall);
        return 0;
    }
    QObject::connect(&app, &gui::Application::messageReceived, &app, [&](ushort id) {
        std::printf("message %u\n", static_cast<unsigned>(id));
        std::fflush(stdout);
        if (id == gui::Application::MessageQuit)
            QCoreApplication::quit();
    });
    say("first");
    return QCoreApplication::exec();
}
