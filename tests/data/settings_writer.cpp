// A second process for the settings tests.
// "write <file> <prefix> <count>": writes the keys <prefix><n>/geometry one by one, and a record
// change after each, through a store of its own; ends with 0 when every write went through, and
// puts the error lines it logged on standard error.
// "hold <file>": holds the settings file's lock and says "held" on standard output, until it is
// killed.
// "quit <file>": the writes of a quit, through a store of its own: the posture ("State/StateMachine"
// = "posture"), a dialog's place ("Quit/geometry" = "place") and a changed record (SittingDuration
// 45), written as the store ends; says "posture", "place" and "record" on standard output after
// each, and puts the error lines it logged on standard error.
#include "data/SettingsDataStore.h"
#include "platform/lock/FileLock.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {
void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("hold")) {
        platform::FileLock lock(arguments.at(2));
        if (!lock.tryLock(10000))
            return 2;
        say("held");
        for (;;)
            QThread::sleep(60);
    }
    const support::LogCapture log(QStringLiteral("ERROR"));
    int failed = 0;
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("quit")) {
        {
            data::SettingsDataStore_ store(arguments.at(2));
            QObject::connect(&store, &data::SettingsDataStore_::notSaved, [&failed] { ++failed; });
            data::Settings settings = store.settings(false);
            settings.setSittingDuration(45);
            store.setSettings(settings, false);
            store.beginQuit();
            store.setStateMachineState("posture");
            say("posture");
            store.setGeometry(QStringLiteral("Quit"), "place");
            say("place");
        }
        say("record");
    } else if (arguments.size() == 5 && arguments.at(1) == QLatin1String("write")) {
        data::SettingsDataStore_ store(arguments.at(2));
        QObject::connect(&store, &data::SettingsDataStore_::notSaved, [&failed] { ++failed; });
        const int count = arguments.at(4).toInt();
        for (int n = 0; n < count; ++n) {
            store.setGeometry(arguments.at(3) + QString::number(n), QByteArray::number(n));
            data::Settings settings = store.settings(true);
            settings.setSittingDuration(1 + n % 100);
            store.setSettings(settings, true);
            // An instance changes its settings now and then, not back to back: a waiting one gets in.
            QThread::msleep(5);
        }
    } else {
        return 3;
    }
    // What went wrong, or what was said of it, for the test.
    if (!log.messages().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(log.messages().join(QLatin1Char('\n'))));
    return failed == 0 ? 0 : 1;
}
