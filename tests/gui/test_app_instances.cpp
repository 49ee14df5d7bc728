/*
 * Starts real copies of the helper program under a chosen USER on the offscreen platform and reads
 * what they print line by line, to see which became the first instance, which messages reach it
 * and how an unknown option ends. start keeps each QProcess in m_running, and cleanup, which QTest
 * runs after every test function, kills whatever still runs, so the next test never meets a
 * leftover first instance.
 */
#include "support/TestMain.h"

#include <QProcess>
#include <memory>

// Real processes of one user: the instance check and the messages between them.
class TestAppInstances : public QObject
{
    Q_OBJECT

private:
    // Owns every process started in the current test function until cleanup clears it.
    std::vector<std::unique_ptr<QProcess>> m_running;

    // USER is what tells two users apart in otherUserNamesGetTheirOwnServer; offscreen lets the
    // helper run with no display.
    static QProcessEnvironment environment(const QString& user = QStringLiteral("tester"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("USER"), user);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }

    QProcess* start(const QStringList& arguments, const QString& user = QStringLiteral("tester"))
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment(user));
        process->start(QStringLiteral(POSTURA_APP_HELPER), arguments);
        process->waitForStarted(5000);
        m_running.push_back(std::move(process));
        return m_running.back().get();
    }

    // Polls in 100 ms steps for up to 10 s. On timeout it returns whatever partial line there is,
    // often empty, so the comparison fails instead of hanging.
    static QString waitForLine(QProcess* process)
    {
        QElapsedTimer timer;
        timer.start();
        while (!process->canReadLine() && timer.elapsed() < 10000)
            process->waitForReadyRead(100);
        return QString::fromUtf8(process->readLine()).trimmed();
    }

    static int finish(QProcess* process)
    {
        if (!process->waitForFinished(10000))
            return -1;
        // -1 means the process did not end within 10 s and -2 that it crashed, so neither can pass
        // for a real exit code.
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
    }

private slots:
    void cleanup()
    {
        for (auto& process : m_running) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        m_running.clear();
    }

    void secondInstanceEndsAndQuitReachesTheFirst()
    {
        QProcess* first = start({});
        QCOMPARE(waitForLine(first), QStringLiteral("first"));

        QProcess* plain = start({});
        QCOMPARE(waitForLine(plain), QStringLiteral("second"));
        QCOMPARE(finish(plain), 0);

        QProcess* uninstall = start({QStringLiteral("--uninstall")});
        QCOMPARE(waitForLine(uninstall), QStringLiteral("second"));
        QCOMPARE(finish(uninstall), 0);
        // The first instance reports the uninstall request as message 2. The -q start below gives
        // message 1 and makes the first instance end with exit code 0.
        QCOMPARE(waitForLine(first), QStringLiteral("message 2"));

        QProcess* quit = start({QStringLiteral("-q")});
        QCOMPARE(waitForLine(quit), QStringLiteral("second"));
        QCOMPARE(finish(quit), 0);
        QCOMPARE(waitForLine(first), QStringLiteral("message 1"));
        QCOMPARE(finish(first), 0);
    }

    void otherUserNamesGetTheirOwnServer()
    {
        QProcess* first = start({}, QStringLiteral("tester"));
        QCOMPARE(waitForLine(first), QStringLiteral("first"));
        QProcess* other = start({}, QStringLiteral("colleague"));
        QCOMPARE(waitForLine(other), QStringLiteral("first"));
    }

    void crashedInstanceDoesNotBlockTheNextStart()
    {
        QProcess* crashed = start({});
        QCOMPARE(waitForLine(crashed), QStringLiteral("first"));
        // A kill allows no orderly shutdown, so whatever the dead instance left behind must not
        // stop the next start from becoming first.
        crashed->kill();
        crashed->waitForFinished(5000);

        QProcess* next = start({});
        QCOMPARE(waitForLine(next), QStringLiteral("first"));
    }

    void unknownOptionEndsWithExitCodeOne()
    {
        QProcess* process = start({QStringLiteral("--bogus")});
        QCOMPARE(finish(process), 1);
        const QString error = QString::fromUtf8(process->readAllStandardError());
        QVERIFY2(error.startsWith(QStringLiteral("Unknown option 'bogus'.")), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("--quit, -q")));
        QVERIFY(process->readAllStandardOutput().isEmpty());
    }
};

POSTURA_TEST_CORE_MAIN(TestAppInstances)
#include "test_app_instances.moc"
