#include "Startup.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "core/Version.h"
#include "gui/Application.h"
#include "gui/MessageBox.h"
#include "platform/display/Display.h"
#include "platform/time/LocalTimeZone.h"

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    platform::settleLocalTimeZone();
    // Nothing in the program draws with OpenGL; without this the X11 platform loads the whole GL
    // stack (software rasteriser and LLVM, some 50 MB) when the first window appears.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Qt ends the process inside the application object when it cannot open the display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // In a Wayland session Qt would take its Wayland platform wherever it is installed, where no
    // window may place itself or stay on top; through XWayland everything works. Only for Qt's
    // choice: the programs started from here choose their own.
    const bool chooseX11 = !platform::isPlatformNamed(arguments);
    if (chooseX11)
        qputenv("QT_QPA_PLATFORM", "xcb");
    platform::DisplayCheck display(arguments);
    if (!display.reached()) {
        const QString line =
            (display.needsXwayland()
                 ? QCoreApplication::translate("main", "postura: %1; it runs through Xwayland, which the desktop "
                                                       "starts when it is installed (Debian's package \"xwayland\").\n")
                 : QCoreApplication::translate("main", "postura: %1; it runs only in a graphical desktop session.\n"))
                .arg(display.reason());
        std::fputs(line.toLocal8Bit().constData(), stderr);
        return gui::Application::kNoDisplayExitCode;
    }
    gui::Application application(argc, argv);
    display.release(); // Qt's own connection is open now
    if (chooseX11)
        qunsetenv("QT_QPA_PLATFORM");
    QCoreApplication::setOrganizationName(QString::fromLatin1(core::kOrganizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(core::kOrganizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(core::kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(core::kVersion));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    int result = 0;
    try {
        if (startup(application))
            result = QCoreApplication::exec();
        else if (!application.commandLineError().isEmpty())
            result = gui::Application::kCommandLineExitCode;
    } catch (const std::exception& e) {
        gui::MessageBox::critical(nullptr,
                                  QCoreApplication::translate("main", "%1").arg(QString::fromLocal8Bit(e.what())),
                                  QMessageBox::Ok, QMessageBox::NoButton);
        result = 0;
    } catch (...) {
        gui::MessageBox::critical(nullptr, QCoreApplication::translate("main", "Unknown error!"), QMessageBox::Ok,
                                  QMessageBox::NoButton);
        result = 0;
    }

    const core::Log log("core");
    log.system("Application shutdown.");
    log.write(core::LogLevel::System, QString());
    // The application object and the services' static destructors still stop things; those two
    // lines stay the last of the run.
    core::Logger_::instance().close();
    return result;
}
