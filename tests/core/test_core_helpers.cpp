/*
 * Tests small core helpers: whole-number and millimetre unit conversions, the single-shot debounce
 * timer, deferred invocation, text reading from files and resources, a fake clock that stands in
 * for the system time while it exists, and a file check that names a read-only mount as the reason
 * a file cannot be written. The timer tests depend on the event loop that QTest::qWait and
 * QTRY_COMPARE spin, and they record timing through a Receiver slot. The file check test needs
 * root and a working mount command, and skips otherwise.
 */
#include "core/Clock.h"
#include "core/Conversions.h"
#include "core/DebounceTimer.h"
#include "core/FileCheck.h"
#include "core/Resources.h"
#include "support/FakeClock.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <unistd.h>

// Receives timer calls and remembers when they came.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // How often the slot ran; the tests compare it to check how many times a timer fired.
    int calls = 0;
    // The test restarts this right after each start of a timer, so elapsed() at firing time counts
    // from the last start.
    QElapsedTimer sinceLastStart;
    // Milliseconds from the last restart of sinceLastStart to the firing; it stays -1 until the
    // slot runs.
    qint64 firedAfter = -1;

public slots:
    void onFired()
    {
        ++calls;
        firedAfter = sinceLastStart.elapsed();
    }
};

class TestCoreHelpers : public QObject
{
    Q_OBJECT

private slots:
    void unsignedConversions_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<uint>("argument");
        QTest::addColumn<uint>("expected");
        // The length rows expect rounding to the nearest inch. For example, 70 cm is about 27.56
        // in and gives 28, 1 cm is about 0.39 and gives 0, and 2 cm is about 0.79 and gives 1. The
        // weight rows expect truncation: 80 kg is about 176.4 lb and gives 176.
        QTest::newRow("70 cm rounds up to 28 in") << "cmToIn" << 70u << 28u;
        QTest::newRow("1 cm is 0 in") << "cmToIn" << 1u << 0u;
        QTest::newRow("2 cm rounds half up to 1 in") << "cmToIn" << 2u << 1u;
        QTest::newRow("28 in is 71 cm") << "inToCm" << 28u << 71u;
        QTest::newRow("80 kg truncates to 176 lb") << "kgToLb" << 80u << 176u;
        QTest::newRow("176 lb truncates to 79 kg") << "lbToKg" << 176u << 79u;
        QTest::newRow("0 kg") << "kgToLb" << 0u << 0u;
    }

    void unsignedConversions()
    {
        QFETCH(QString, function);
        QFETCH(uint, argument);
        QFETCH(uint, expected);
        uint result = 0;
        // Dispatches on the row's function name; any name that does not match falls through to
        // poundsToKilograms.
        if (function == QLatin1String("cmToIn"))
            result = core::centimetresToInches(argument);
        else if (function == QLatin1String("inToCm"))
            result = core::inchesToCentimetres(argument);
        else if (function == QLatin1String("kgToLb"))
            result = core::kilogramsToPounds(argument);
        else
            result = core::poundsToKilograms(argument);
        QCOMPARE(result, expected);
    }

    void millimetreConversions()
    {
        // Centimetres come back whole and are cut toward zero, so 729 mm gives 72 and -729 gives
        // -72, not 73 or -73.
        QCOMPARE(core::millimetresToCentimetres(729), 72.0);
        QCOMPARE(core::millimetresToCentimetres(-729), -72.0);
        QVERIFY(qAbs(core::millimetresToInches(729) - 28.7008029) < 1e-9);
        QCOMPARE(core::inchesToMillimetres(28.7), 729);
        QCOMPARE(core::inchesToMillimetres(0.0), 0);
    }

    void signalDebounces()
    {
        QObject owner;
        core::DebounceTimer signal(&owner);
        Receiver receiver;
        QVERIFY(signal.connect(&receiver, SLOT(onFired())));
        signal.setInterval(150);
        // Three starts 50 ms apart each restart the 150 ms interval before it runs out, so only
        // the last start may lead to a firing.
        for (int i = 0; i < 3; ++i) {
            signal.start();
            receiver.sinceLastStart.start();
            QTest::qWait(50);
        }
        QTRY_COMPARE_WITH_TIMEOUT(receiver.calls, 1, 2000);
        // The firing must come about 150 ms after the last start, not after the first one; 140
        // leaves room for coarse timers.
        QVERIFY2(receiver.firedAfter >= 140, qPrintable(QString::number(receiver.firedAfter)));
        // Waiting past one more interval shows that no second firing follows.
        QTest::qWait(250);
        QCOMPARE(receiver.calls, 1); // single-shot
    }

    void signalStopCancels()
    {
        QObject owner;
        core::DebounceTimer signal(&owner);
        Receiver receiver;
        signal.connect(&receiver, SLOT(onFired()));
        signal.setInterval(20);
        signal.start();
        // Stopping right after starting must leave nothing pending, which is checked by waiting
        // three intervals.
        signal.stop();
        QVERIFY(!signal.isActive());
        QTest::qWait(60);
        QCOMPARE(receiver.calls, 0);
    }

    void invokeLaterRunsAfterTheCurrentCall()
    {
        Receiver receiver;
        core::invokeLater(&receiver, SLOT(onFired()));
        // Nothing has run yet, so the call was queued rather than made at once; QTRY_COMPARE then
        // spins the event loop until it arrives.
        QCOMPARE(receiver.calls, 0);
        QTRY_COMPARE(receiver.calls, 1);
    }

    void readText()
    {
        // initialize() must run before readText can find the bundled resource that is read below.
        core::Resources_::instance().initialize();
        QVERIFY(core::Resources_::instance().readText(QStringLiteral("/no/such/file")).isEmpty());
        QVERIFY(core::Resources_::instance().readText(QStringLiteral(":/icons/postura.svg")).startsWith("<svg"));
        QTemporaryFile file;
        QVERIFY(file.open());
        // The same non-ASCII literal is written as raw bytes and then compared as a string, so the
        // comparison holds only if readText decodes the bytes the way the compiler encoded this
        // source.
        file.write("Grüße\nzwei Zeilen\n");
        file.close();
        QCOMPARE(core::Resources_::instance().readText(file.fileName()), QStringLiteral("Grüße\nzwei Zeilen\n"));
    }

    void fakeClockReplacesTheSystemClock()
    {
        const QDateTime start(QDate(2026, 12, 31), QTime(23, 59, 30));
        {
            // While the fake exists, core::Clock reports its time. It starts 30 seconds before
            // midnight, so advancing 45 seconds must move the date to the next day.
            support::FakeClock clock(start);
            QCOMPARE(core::Clock::currentDateTime(), start);
            clock.advanceSeconds(45);
            QCOMPARE(core::Clock::currentDate(), QDate(2027, 1, 1));
        }
        // Once the fake is destroyed at the end of the block, the clock must be back within 5
        // seconds of the system time.
        QVERIFY(qAbs(core::Clock::currentDateTime().secsTo(QDateTime::currentDateTime())) < 5);
    }

    // A file that cannot be written because its disk is mounted read-only says so, not that the
    // user lacks the right: every user is refused alike there.
    void readOnlyDiskIsNamedAsTheReason()
    {
        if (::geteuid() != 0)
            QSKIP("Only root may mount the read-only file system this needs.");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Runs mount with the given arguments. It returns true only when the process finishes
        // within 5 seconds, exits normally and returns code 0.
        const auto run = [](const QStringList& arguments) {
            QProcess process;
            process.start(QStringLiteral("mount"), arguments);
            return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
                   process.exitCode() == 0;
        };
        if (!run({"-t", "tmpfs", "-o", "size=1m", "tmpfs", folder.path()}))
            QSKIP("A file system cannot be mounted here.");
        // Lazily unmounts the folder however the test ends, so that the temporary folder can be
        // removed afterwards.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {"-l", folder.path()}); });
        QFile file(folder.filePath(QStringLiteral("settings.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("[General]\n") > 0);
        file.close();
        // The file is checked while the disk is still writable, so the later refusal comes from
        // the remount alone.
        QVERIFY(core::FileCheck(file.fileName(), 1024, true).isUsable());
        QVERIFY(run({"-o", "remount,ro", folder.path()}));

        // Passing true asks whether the file can be written. The last check passes false and still
        // succeeds on the read-only disk.
        const core::FileCheck check(file.fileName(), 1024, true);
        QVERIFY(check.isUnusable());
        QCOMPARE(check.reason(), QStringLiteral("it lies on a disk that is mounted read-only"));
        // Reading it is still fine.
        QVERIFY(core::FileCheck(file.fileName(), 1024, false).isUsable());
    }
};

// The moc include after this line is needed because Q_OBJECT classes are declared in this source
// file.
POSTURA_TEST_MAIN(TestCoreHelpers)
#include "test_core_helpers.moc"
