// A second process for the settings tests. "write <file> <prefix> <count>": writes the keys
// <prefix><n>/geometry one by one, and a record change after each, through a store of its own;
// ends with 0 when every write went through, else says why on standard error. "hold <file>": holds the settings file's
// lock and says "held" on standard output, until it is killed.
#include "data/SettingsDataStore.h"
#include "platform/lock/FileLock.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("hold")) {
        platform::FileLock lock(arguments.at(2) + QStringLiteral(".lock"));
        if (!lock.tryLock(10000))
            return 2;
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    if (arguments.size() != 5 || arguments.at(1) != QLatin1String("write"))
        return 3;
    const support::LogCapture log(QStringLiteral("ERROR"));
    data::SettingsDataStore_ store(arguments.at(2));
    int failed = 0;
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
    if (failed == 0)
        return 0;
    // What went wrong, for the test's message.
    std::fprintf(stderr, "%s\n", qPrintable(log.messages().join(QLatin1Char('\n'))));
    return 1;
}
