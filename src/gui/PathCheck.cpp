/*
 * Start-up checks that end the start before settings or data are touched. Each one returns true
 * when there is nothing to report; otherwise it reports once and returns false. checkNativePaths
 * chooses between a box and standard error depending on the application type. checkShareLocations
 * first prepares a language and the button captions itself. It keeps only two quit routes
 * connected while its box is open, and leaves through refuseStart, which logs the reason before
 * showing the box.
 */
#include "gui/PathCheck.h"

#include "core/Environment.h"
#include "core/Logger.h"
#include "gui/Application.h"
#include "gui/Languages.h"
#include "gui/MessageBox.h"

#include <QApplication>
#include <QScopeGuard>

#include <cstdio>

namespace gui {

bool checkNativePaths(const QList<core::NativePath>& paths)
{
    const QString message = core::unreadablePathsMessage(paths);
    if (message.isEmpty())
        return true;
    // A box needs a QApplication; any other instance gets the message on standard error, flushed
    // at once because the start ends right after.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        MessageBox::critical(nullptr, message);
    } else {
        std::fputs(QStringLiteral("postura: %1\n").arg(message).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    return false;
}

bool refuseStart(const QString& box, const QString& line)
{
    core::Logger_::instance().log(core::LogLevel::Error, QString(), QStringLiteral("Start refused: ") + line);
    // Flushed before the box opens, so the line is written before the modal box waits for the
    // user.
    core::Logger_::instance().flush();
    MessageBox::critical(nullptr, box);
    return false;
}

bool checkShareLocations()
{
    const core::Environment_& environment = core::Environment_::instance();
    if (!environment.hasUnreachableShare())
        return true;
    // The language comes from the system, not the stored setting, which may lie on the unreachable
    // share; English when the system's language cannot be loaded. MessageBox::initialize follows
    // so the captions use that language.
    Languages::initialize();
    if (!Languages::loadLanguage(QLocale::system().language()))
        Languages::loadLanguage(QLocale::English);
    MessageBox::initialize();
    // Nothing else listens yet: a SIGTERM, the end of the session or a quit asked by another start
    // closes the box and ends.
    const QMetaObject::Connection ending =
        QObject::connect(&core::Environment_::instance(), &core::Environment_::shutdown, QCoreApplication::instance(),
                         &QCoreApplication::quit);
    QMetaObject::Connection quitAsked;
    // Only an Application receives messages from other starts; otherwise quitAsked stays an empty
    // connection and its disconnect has no effect.
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance())) {
        quitAsked = QObject::connect(application, &Application::messageReceived, application, [](ushort id) {
            if (id == Application::MessageQuit)
                QCoreApplication::quit();
        });
    }
    // Drops both connections on return, so these quit handlers do not outlive the refused start.
    const auto disconnect = qScopeGuard([&ending, &quitAsked]() {
        QObject::disconnect(ending);
        QObject::disconnect(quitAsked);
    });
    const auto tr = [](const char* text) { return QCoreApplication::translate("gui::PathCheck", text); };
    // When both shares are unreachable, the data share wins: its location is named and the box
    // speaks of the user file.
    const bool data = !environment.unreachableDataShare().isEmpty();
    const QString folder = data ? environment.unreachableDataShare() : environment.unreachableSettingsShare();
    // The translated text goes to the box; the untranslated line goes to the log.
    return refuseStart(
        tr("%1 could not find the specified network folder \"%2\" to keep the %3 in. Ensure you're connected to "
           "the network and this folder is configured correctly with full read/write access for your user. If you "
           "continue to get this error please contact your IT support.\n\nThe software can't start until the "
           "network folder is configured correctly.")
            .arg(Application::applicationTitle(), folder, data ? tr("user file") : tr("settings file")),
        QStringLiteral("the network folder %1 of the %2 cannot be reached.")
            .arg(folder, data ? QStringLiteral("data file") : QStringLiteral("settings file")));
}

} // namespace gui
