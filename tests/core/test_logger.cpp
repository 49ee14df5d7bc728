/*
 * Tests the file logger against configurations written for each test: the line format, filtering
 * by level and feature, writing in batches, closing, clearing or keeping the previous log, handing
 * over, keeping lines while the file refuses them, routing Qt messages, and escaping. Most tests
 * write ptalog.xml into a temporary folder, with each "LOG" replaced by the log path. They then
 * build a Logger_ of their own on it or reconfigure the process-wide instance that core::Log uses.
 * Lines reach the file on the Log location's thread, so reads of the log first wait for that
 * executor, and messages() then strips the timestamp and level before comparing.
 */
#include "core/Environment.h"
#include "core/Executor.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "support/StandardErrorCapture.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTranslator>
#include <thread>

using core::Logger_;
using core::LogLevel;

class TestLogger : public QObject
{
    Q_OBJECT

private:
    // Holds the log, the configuration and the folder given to the environment in init, for all
    // tests of the class.
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The path that writeConfiguration puts in place of every "LOG" in a configuration.
    QString logPath() const { return path(QStringLiteral("pta.log")); }

    // Every call writes to the same ptalog.xml, truncating the earlier one, so one logger's
    // configuration replaces the last.
    QString writeConfiguration(const QString& xml) const
    {
        const QString configuration = path(QStringLiteral("ptalog.xml"));
        QFile file(configuration);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QString(xml).replace(QStringLiteral("LOG"), logPath()).toUtf8());
        file.close();
        return configuration;
    }

    // A logger of its own on a configuration written for the test.
    std::unique_ptr<Logger_> makeLogger(const QString& xml)
    {
        // configure() reads the configuration just written, and the logger is returned already
        // configured.
        auto logger = std::make_unique<Logger_>(writeConfiguration(xml));
        logger->configure();
        return logger;
    }

    // The process-wide logger, which the core::Log helper goes through.
    void configureInstance(const QString& xml)
    {
        // The instance outlives each test, so each call points it at the new file and reads it
        // again.
        Logger_::instance().setConfigurationFilePath(writeConfiguration(xml));
        Logger_::instance().configure();
    }

    // What the log's thread has written of what it was given so far.
    static void waitForTheLog() { QVERIFY(core::executor(core::Location::Log).waitForDone(120000)); }

    QStringList logLines() const
    {
        // Waits first, so that lines handed to the log's thread are in the file before it is read.
        waitForTheLog();
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // Keeping empty parts lets an empty message show as an empty line, at the cost of one
        // empty element after the final newline.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    }

    // Lines without timestamp and level, the trailing empty split element dropped.
    QStringList messages() const
    {
        QStringList lines = logLines();
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // Strips a leading run of non-spaces, a space, a bracketed upper-case tag and a space, so
        // "<timestamp> [DEBUG] desk: x" becomes "desk: x". A line without that prefix, such as an
        // empty one, stays as it is.
        static const QRegularExpression prefix(QStringLiteral("^\\S+ \\[[A-Z]+\\] "));
        for (QString& line : lines)
            line.remove(prefix);
        return lines;
    }

private slots:
    // Each test starts without a log file and with the environment initialized on the test folder.
    void init()
    {
        QFile::remove(logPath());
        core::Environment_::instance().initialize({}, m_dir.path());
    }

    // Three entries give four split elements: two full lines, the empty line of the empty message,
    // and the empty element after the last newline.
    void lineFormat()
    {
        auto logger =
            makeLogger(QStringLiteral("<c><logging filename=\"LOG\" level=\"DEBUG\"/><feature name=\"desk\"/></c>"));
        logger->log(LogLevel::Debug, QStringLiteral("desk.Controller"), QStringLiteral("Height 7250."));
        // An empty category is written as "system".
        logger->log(LogLevel::System, QString(), QStringLiteral("plain"));
        logger->log(LogLevel::System, QStringLiteral("desk"), QString());
        logger->flush();
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 4);
        // Date and time to the second, a space, the tag in brackets, then "category: message".
        static const QRegularExpression format(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d \\[DEBUG\\] desk\\.Controller: Height 7250\\.$"));
        QVERIFY2(format.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        QVERIFY(lines.at(1).endsWith(QStringLiteral(" [SYSTEM] system: plain")));
        QCOMPARE(lines.at(2), QString()); // an empty message is an empty line, no timestamp or level
    }

    // The level tags stay English under a translation, as the messages beside them do.
    void levelTagsAreNotTranslated()
    {
        // Returns "X" followed by the source for every text, so any tag that went through
        // translation would start with X.
        class Everything : public QTranslator
        {
        public:
            bool isEmpty() const override { return false; }
            QString translate(const char*, const char* source, const char*, int) const override
            {
                return QStringLiteral("X%1").arg(QLatin1String(source));
            }
        } translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        auto logger =
            makeLogger(QStringLiteral("<c><logging filename=\"LOG\" level=\"TRACE\"/><feature name=\"desk\"/></c>"));
        for (LogLevel level : {LogLevel::Error, LogLevel::System, LogLevel::Debug, LogLevel::Trace})
            logger->log(level, QStringLiteral("desk"), QStringLiteral("m"));
        logger->flush();
        // Removed before the lines are read, so no later test runs under the translation.
        QCoreApplication::removeTranslator(&translator);
        QStringList tags;
        // Empty elements are skipped, and each line's tag is its second space-separated field.
        for (const QString& line : logLines()) {
            if (!line.isEmpty())
                tags << line.section(QLatin1Char(' '), 1, 1);
        }
        QCOMPARE(tags, (QStringList{QStringLiteral("[ERROR]"), QStringLiteral("[SYSTEM]"), QStringLiteral("[DEBUG]"),
                                    QStringLiteral("[TRACE]")}));
    }

    void filter_data()
    {
        // An entry is expected in the file when its category starts with a configured feature and
        // its level is within the configured one. An entry without a category passes whatever the
        // level or features.
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("written");

        const QString deskDebug =
            QStringLiteral("<c><logging filename=\"LOG\" level=\"debug\"/><feature name=\"desk\"/></c>");
        const QString noFeatures = QStringLiteral("<c><logging filename=\"LOG\" level=\"trace\"/></c>");
        QTest::newRow("feature is a prefix") << deskDebug << 2 << "desk.Controller" << true;
        QTest::newRow("plain prefix, no dot needed") << deskDebug << 2 << "deskset" << true;
        QTest::newRow("prefix is case-sensitive") << deskDebug << 2 << "Desk.Controller" << false;
        QTest::newRow("above the level") << deskDebug << 3 << "desk.Controller" << false;
        QTest::newRow("lower-case level taken") << deskDebug << 2 << "desk" << true;
        QTest::newRow("no features drops categorised") << noFeatures << 0 << "core" << false;
        QTest::newRow("no features keeps uncategorised at any level") << noFeatures << 3 << "" << true;
        QTest::newRow("uncategorised ignores the level")
            << QStringLiteral("<c><logging filename=\"LOG\" level=\"ERROR\"/></c>") << 3 << "" << true;
        QTest::newRow("unknown level keeps SYSTEM")
            << QStringLiteral("<c><logging filename=\"LOG\" level=\"LOUD\"/><feature name=\"core\"/></c>") << 2
            << "core" << false;
        // The second logging element replaces the file name of the first, and since it has no
        // level, TRACE from the first stays.
        QTest::newRow("later logging element wins, missing level kept")
            << QStringLiteral("<c><logging filename=\"other.log\" level=\"TRACE\"/><x><logging filename=\"LOG\"/></x>"
                              "<feature name=\"core\"/></c>")
            << 3 << "core" << true;
        // An empty name is not taken as a feature, so it does not match every category the way an
        // empty prefix would.
        QTest::newRow("empty feature name ignored")
            << QStringLiteral("<c><logging filename=\"LOG\"/><feature name=\"\"/></c>") << 1 << "core" << false;
        // What was read before the XML error still applies: the DEBUG level and the core feature.
        QTest::newRow("malformed document keeps what was read")
            << QStringLiteral("<c><logging filename=\"LOG\" level=\"DEBUG\"/><feature name=\"core\"/><broken</c>") << 2
            << "core" << true;
    }

    // Writes one entry through a new logger and checks only whether any line reached the file.
    void filter()
    {
        QFETCH(QString, configuration);
        QFETCH(int, level);
        QFETCH(QString, category);
        QFETCH(bool, written);
        auto logger = makeLogger(configuration);
        logger->log(static_cast<LogLevel>(level), category, QStringLiteral("message"));
        logger->flush();
        QCOMPARE(!messages().isEmpty(), written);
    }

    void flushesInBatches_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("batch");
        // The configured level sets how many entries are held before they are written: five at
        // ERROR, rising to twenty at TRACE.
        QTest::newRow("ERROR") << "ERROR" << 5;
        QTest::newRow("SYSTEM") << "SYSTEM" << 10;
        QTest::newRow("DEBUG") << "DEBUG" << 15;
        QTest::newRow("TRACE") << "TRACE" << 20;
    }

    void flushesInBatches()
    {
        QFETCH(QString, level);
        QFETCH(int, batch);
        auto logger = makeLogger(
            QStringLiteral("<c><logging filename=\"LOG\" level=\"%1\"/><feature name=\"core\"/></c>").arg(level));
        // One entry fewer than the batch: nothing has been written yet, even after messages() has
        // waited for the log's thread.
        for (int i = 1; i < batch; ++i)
            logger->log(LogLevel::Error, QStringLiteral("core"), QString::number(i));
        QVERIFY(messages().isEmpty());
        // The entry that completes the batch writes all of them at once, the last one at the end.
        logger->log(LogLevel::Error, QStringLiteral("core"), QString::number(batch));
        QCOMPARE(messages().size(), batch);
        QCOMPARE(messages().last(), QStringLiteral("core: %1").arg(batch));
    }

    void loweringTheLevelKeepsFlushing()
    {
        auto logger =
            makeLogger(QStringLiteral("<c><logging filename=\"LOG\" level=\"TRACE\"/><feature name=\"core\"/></c>"));
        for (int i = 0; i < 12; ++i)
            logger->log(LogLevel::Error, QStringLiteral("core"), QStringLiteral("x"));
        logger->setLevel(LogLevel::Error); // threshold drops to 5, below the 12 already counted
        // Twelve held entries plus this one make thirteen, at least the new batch, so all thirteen
        // are written without waiting for a further entry.
        logger->log(LogLevel::Error, QStringLiteral("core"), QStringLiteral("y"));
        QCOMPARE(messages().size(), 13);
    }

    void destructorFlushes()
    {
        {
            // Two SYSTEM entries stay below the batch of ten, so only destroying the logger writes
            // them.
            auto logger = makeLogger(QStringLiteral("<c><logging filename=\"LOG\"/><feature name=\"core\"/></c>"));
            logger->log(LogLevel::System, QStringLiteral("core"), QStringLiteral("Application shutdown."));
            logger->log(LogLevel::System, QStringLiteral("core"), QString());
        }
        QCOMPARE(messages(), QStringList({QStringLiteral("core: Application shutdown."), QString()}));
    }

    // Once closed, what still runs (static destructors) is not written after the last line.
    void closeWritesAndTakesNothingMore()
    {
        auto logger =
            makeLogger(QStringLiteral("<c><logging filename=\"LOG\" level=\"TRACE\"/><feature name=\"core\"/></c>"));
        logger->log(LogLevel::System, QStringLiteral("core"), QStringLiteral("Application shutdown."));
        logger->log(LogLevel::System, QStringLiteral("core"), QString());
        // close writes the held entries before it stops taking more.
        logger->close();
        QVERIFY(logger->isClosed());
        QCOMPARE(messages(), QStringList({QStringLiteral("core: Application shutdown."), QString()}));
        // After close, no level or category is accepted. Entries logged later, and the logger's
        // destruction, add nothing to the file.
        QVERIFY(!logger->accepts(LogLevel::Error, QLatin1String("core")));
        logger->log(LogLevel::Trace, QStringLiteral("core"), QStringLiteral("Leaving stop."));
        logger->log(LogLevel::Error, QStringLiteral("core"), QStringLiteral("late"));
        logger.reset();
        QCOMPARE(messages(), QStringList({QStringLiteral("core: Application shutdown."), QString()}));
    }

    // Entries of the run that come before the decision (a batch and more) are kept either way.
    void autoclear_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("runs"); // the process goes on to run rather than handing over
        QTest::addColumn<bool>("cleared");
        // Only "yes", in any letter case, clears the old log, and only in a process that goes on
        // to run; "true" does not count.
        QTest::newRow("yes, runs") << "yes" << true << true;
        QTest::newRow("YeS, runs") << "YeS" << true << true;
        QTest::newRow("yes, hands over") << "yes" << false << false;
        QTest::newRow("no, runs") << "no" << true << false;
        QTest::newRow("true is not yes") << "true" << true << false;
    }

    void autoclear()
    {
        QFETCH(QString, value);
        QFETCH(bool, runs);
        QFETCH(bool, cleared);
        QFile old(logPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous run\n");
        old.close();
        // The old file holds one line. The twelve entries that follow are more than one SYSTEM
        // batch of ten, and all are logged before the decision.
        auto logger = makeLogger(
            QStringLiteral("<c><logging filename=\"LOG\" autoclear=\"%1\"/><feature name=\"core\"/></c>").arg(value));
        QStringList written;
        for (int i = 0; i < 12; ++i) {
            logger->log(LogLevel::System, QStringLiteral("core"), QString::number(i));
            written << QStringLiteral("core: %1").arg(i);
        }
        // clearPreviousLog stands for going on to run and empties the old file only when autoclear
        // was yes, while keepPreviousLog appends in every row.
        if (runs)
            logger->clearPreviousLog();
        else
            logger->keepPreviousLog();
        logger->flush();
        if (!cleared)
            written.prepend(QStringLiteral("previous run"));
        QCOMPARE(messages(), written);
    }

    // A process that ends before it knows (a rejected command line) appends.
    void autoclearUndecidedKeepsTheLog()
    {
        QFile old(logPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous run\n");
        old.close();
        {
            // The logger is destroyed before anything is decided, so the old line stays and "last"
            // is added after it.
            auto logger = makeLogger(QStringLiteral("<c><logging filename=\"LOG\" autoclear=\"yes\"/></c>"));
            logger->log(LogLevel::System, QString(), QStringLiteral("last"));
        }
        QCOMPARE(messages(), QStringList({QStringLiteral("previous run"), QStringLiteral("system: last")}));
    }

    // A process that only hands over to the running instance writes nothing to its log, neither
    // what waited for the decision nor what comes after; its errors go to standard error. One that
    // goes on to run writes what waited, in order.
    void handOverWritesNothingToTheLog_data()
    {
        QTest::addColumn<bool>("handsOver");
        QTest::newRow("hands over") << true;
        QTest::newRow("goes on to run") << false;
    }

    void handOverWritesNothingToTheLog()
    {
        QFETCH(bool, handsOver);
        QFile old(logPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("running instance\n");
        old.close();
        // Captures standard error for the rest of the test, so the line that a logger which handed
        // over writes there can be compared.
        support::StandardErrorCapture standardError;
        {
            auto logger = makeLogger(
                QStringLiteral("<c><logging filename=\"LOG\" level=\"ERROR\"/><feature name=\"core\"/></c>"));
            // From here on, entries wait for handOver, keepPreviousLog or clearPreviousLog; a
            // flush before that writes none of them.
            logger->holdUntilDecided();
            // More than one batch waits.
            for (int i = 0; i < 12; ++i)
                logger->log(LogLevel::Error, QStringLiteral("core"), QStringLiteral("before %1").arg(i));
            logger->flush();
            QCOMPARE(messages(), QStringList{QStringLiteral("running instance")});
            // handOver drops the twelve waiting entries and everything later from the file, while
            // keepPreviousLog writes them in their order.
            if (handsOver)
                logger->handOver();
            else
                logger->keepPreviousLog();
            logger->log(LogLevel::System, QString(), QStringLiteral("after"));
            logger->log(LogLevel::Error, QStringLiteral("core"), QStringLiteral("failed"));
            logger->close();
        }
        QStringList expected{QStringLiteral("running instance")};
        if (!handsOver) {
            for (int i = 0; i < 12; ++i)
                expected << QStringLiteral("core: before %1").arg(i);
            expected << QStringLiteral("system: after") << QStringLiteral("core: failed");
        }
        QCOMPARE(messages(), expected);
        // After handOver only the categorised ERROR entry reaches standard error, under the
        // program's prefix, and the SYSTEM entry without a category appears nowhere.
        QCOMPARE(standardError.text(), handsOver ? QByteArray("postura: core: failed\n") : QByteArray());
    }

    // While the log file does not take lines (its folder cannot be made; a share whose write does
    // not return, which holds the log's thread), they are kept, in order, up to a bound; those past
    // it are counted, and the count is written once the file takes lines again. No caller waits.
    void linesAreKeptWhileTheFileDoesNotTakeThem_data()
    {
        QTest::addColumn<bool>("threadHeld");
        QTest::newRow("file refused") << false;
        QTest::newRow("log's thread held") << true;
    }

    void linesAreKeptWhileTheFileDoesNotTakeThem()
    {
        QFETCH(bool, threadHeld);
        // With the file refused, a file named blocker stands where the log's folder has to be
        // made, so the log cannot be opened. With the thread held, blocker is absent and the
        // folder can be made.
        const QString blocker = path(QStringLiteral("blocker"));
        QFile::remove(blocker);
        QDir(blocker).removeRecursively();
        const QString logFile = blocker + QStringLiteral("/pta.log");
        if (!threadHeld) {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("where the log's folder would be") > 0);
        }
        auto logger = makeLogger(
            QStringLiteral("<c><logging filename=\"%1\" level=\"ERROR\"/><feature name=\"core\"/></c>").arg(logFile));
        QSemaphore held;
        // A call that waits on held takes the Log location's one thread, so no write runs until it
        // is released.
        if (threadHeld)
            core::run(core::Location::Log, [&held]() { held.acquire(); });
        // The number of lines the logger keeps; the twelve after them are only counted.
        constexpr int kept = 10000;
        constexpr int past = 12;
        support::StandardErrorCapture standardError;
        for (int i = 1; i <= kept + past; ++i)
            logger->log(LogLevel::Error, QStringLiteral("core"), QString::number(i));
        // With the file refused, flush reports failure. With the thread held, its result is not
        // checked.
        QVERIFY(!logger->flush() || threadHeld);
        if (threadHeld)
            held.release();
        waitForTheLog();
        // While blocker exists, no log file is made and flush keeps failing. Once blocker is
        // removed, the next flush writes the kept lines and the count.
        if (!threadHeld) {
            QVERIFY(!QFile::exists(logFile));
            QVERIFY(!logger->flush());
            QVERIFY(QFile::remove(blocker));
            logger->flush();
            waitForTheLog();
        }
        logger->log(LogLevel::Error, QStringLiteral("core"), QStringLiteral("after"));
        logger->flush();
        waitForTheLog();
        QVERIFY(logger->flush());
        QFile file(logFile);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The kept lines, one line giving the count of lost ones, and "after".
        QCOMPARE(lines.size(), kept + 2);
        QVERIFY(lines.first().endsWith(QLatin1String("[ERROR] core: 1")));
        QVERIFY(lines.at(kept - 1).endsWith(QStringLiteral("[ERROR] core: %1").arg(kept)));
        QVERIFY2(lines.at(kept).endsWith(QStringLiteral("[ERROR] core: %1 log lines could not be written to %2 while "
                                                        "it did not take them; they are lost.")
                                             .arg(past)
                                             .arg(logFile)),
                 qPrintable(lines.at(kept)));
        QVERIFY(lines.last().endsWith(QLatin1String("[ERROR] core: after")));
        // Said once on standard error, not at every write.
        QCOMPARE(standardError.text().count("is not used"), threadHeld ? 0 : 1);
    }

    // Qt's own warnings reach the log under "qt" and their category, once the logger takes them.
    void qtMessagesReachTheLog()
    {
        auto logger =
            makeLogger(QStringLiteral("<c><logging filename=\"LOG\" level=\"DEBUG\"/><feature name=\"qt\"/></c>"));
        // Logged before routeQtMessages, so it does not appear in the log.
        qWarning("before the logger takes them");
        logger->routeQtMessages();
        qWarning("the driver said %d", 7);
        // The name of a Qt category is added after "qt." in the written category.
        qCDebug(QLoggingCategory("sql.test"), "a debug line");
        logger->flush();
        QCOMPARE(messages(),
                 QStringList({QStringLiteral("qt: the driver said 7"), QStringLiteral("qt.sql.test: a debug line")}));
        // A Qt warning is written under the ERROR tag.
        QVERIFY(logLines().first().contains(QLatin1String(" [ERROR] qt: ")));
        // Back to where they went before.
        logger.reset();
        // After the logger is destroyed, Qt messages no longer reach the file, which keeps its two
        // lines.
        qWarning("after the logger is gone");
        QCOMPARE(messages().size(), 2);
    }

    void loggingWithoutFileNameWritesNothing()
    {
        // Without a filename attribute the log path is empty, whatever level and feature are set.
        auto logger = makeLogger(QStringLiteral("<c><logging level=\"TRACE\"/><feature name=\"core\"/></c>"));
        QVERIFY(logger->logFilePath().isEmpty());
        logger->log(LogLevel::System, QString(), QStringLiteral("lost"));
        logger->flush(); // must neither crash nor write anywhere
        QVERIFY(!QFile::exists(logPath()));
    }

    void missingConfigurationGivesDefaults()
    {
        // The configuration path does not exist: the level is SYSTEM, there are no features, and
        // the log path is a default one.
        Logger_ logger(path(QStringLiteral("missing.xml")));
        logger.configure();
        QCOMPARE(logger.level(), LogLevel::System);
        QVERIFY(logger.features().isEmpty());
        QVERIFY(logger.logFilePath().endsWith(QStringLiteral("/Korvane/Postura/pta.log")));
    }

    // Without its configuration the log writes next to nothing, so the user hears of it on the terminal.
    void unreadableConfigurationIsReportedOnStandardError_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("line"); // %1: the configuration file; empty: nothing on standard error
        QTest::addColumn<int>("level");
        // Not XML at all, so nothing is read and the defaults hold.
        QTest::newRow("garbage") << "\x7f"
                                    "ELF binary garbage"
                                 << "postura: the log configuration %1 could not be "
                                    "read (Start tag expected., line 1); logging keeps its "
                                    "defaults (level SYSTEM, no components).\n"
                                 << int(LogLevel::System);
        QTest::newRow("broken after the logging element")
            << "<c>\n<logging filename=\"LOG\" level=\"DEBUG\"/>\n<feature name=\"core\"\n<"
            << "postura: the log configuration %1 could not be read past line 4 (Expected '>' or '/', but got "
               "'<'.); the rest of it is ignored.\n"
            << int(LogLevel::Debug);
        QTest::newRow("valid") << "<c><logging filename=\"LOG\" level=\"TRACE\"/></c>" << QString()
                               << int(LogLevel::Trace);
    }

    // Standard error must hold exactly the expected complaint, with %1 filled by the configuration
    // path, and nothing when the configuration reads cleanly.
    void unreadableConfigurationIsReportedOnStandardError()
    {
        QFETCH(QString, xml);
        QFETCH(QString, line);
        QFETCH(int, level);
        support::StandardErrorCapture standardError;
        const auto logger = makeLogger(xml);
        const QString expected = line.isEmpty() ? QString() : line.arg(path(QStringLiteral("ptalog.xml")));
        QCOMPARE(QString::fromLocal8Bit(standardError.text()), expected);
        QCOMPARE(int(logger->level()), level);
    }

    // The folder is made by the first write, not by the configuration: a start that hands over to
    // the running instance, or ends on its command line, makes nothing.
    void variablesInFileNameAreExpandedAndFolderCreated()
    {
        // $AppData in the file name is expanded when the logger is configured.
        auto logger = makeLogger(QStringLiteral("<c><logging filename=\"$AppData/logs/run.log\"/></c>"));
        QVERIFY(logger->logFilePath().endsWith(QStringLiteral("/Korvane/Postura/logs/run.log")));
        QDir folder = QFileInfo(logger->logFilePath()).dir();
        // The folder is removed and a new logger is made, to show that configuring alone does not
        // create it again.
        QVERIFY(folder.removeRecursively());
        logger = makeLogger(QStringLiteral("<c><logging filename=\"$AppData/logs/run.log\"/></c>"));
        QVERIFY(!folder.exists());
        logger->log(core::LogLevel::Error, QString(), QStringLiteral("first"));
        QVERIFY(logger->flush());
        waitForTheLog();
        // The folder exists only once the log's thread has done the first write.
        QVERIFY(folder.exists());
        QFile file(logger->logFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("first"));
    }

    void concurrentCallersLoseNothing()
    {
        // Two threads each log 2000 DEBUG entries, one from a new thread and one from the test
        // thread, with a flush on every 97th. All 4000 lines must be in the file.
        auto logger =
            makeLogger(QStringLiteral("<c><logging filename=\"LOG\" level=\"DEBUG\"/><feature name=\"desk\"/></c>"));
        constexpr int perThread = 2000;
        const auto work = [&logger](int id) {
            for (int i = 0; i < perThread; ++i) {
                logger->log(LogLevel::Debug, QStringLiteral("desk.driver.Phidgets"),
                            QStringLiteral("t%1 %2").arg(id).arg(i));
                if (i % 97 == 0)
                    logger->flush();
            }
        };
        std::thread other(work, 1);
        work(0);
        other.join();
        logger->flush();
        QCOMPARE(messages().size(), 2 * perThread);
    }

    void logHelperFormatsOnlyWhatIsKept()
    {
        // Reconfigures the process-wide logger, which core::Log writes through.
        configureInstance(QStringLiteral("<c><logging filename=\"LOG\"/><feature name=\"core\"/></c>"));
        const core::Log log("core.Test");
        QVERIFY(log.accepts(LogLevel::System));
        QVERIFY(!log.accepts(LogLevel::Debug));
        // Arguments fill %1 and %2 in order, giving "Height 7250 of desk.".
        log.system("Height %1 of %2.", 7250, QStringLiteral("desk"));
        // DEBUG is not accepted at the default SYSTEM level, so nothing is written for it.
        log.debug("dropped %1", 1);
        Logger_::instance().flush();
        QCOMPARE(messages(), QStringList(QStringLiteral("core.Test: Height 7250 of desk.")));
    }

    // An argument is text, never a format: what it holds is not taken for a later argument's place.
    void argumentsAreSubstitutedInOnePass_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("logged");
        // Chained QString::arg would let an argument holding "%2" be filled by the next argument.
        // Here each argument is put in once and left as it is.
        QTest::newRow("encoded share path") << "/mnt/My%20Share/x%2y"
                                            << "path=/mnt/My%20Share/x%2y size=42";
        QTest::newRow("own place") << "%1"
                                   << "path=%1 size=42";
        QTest::newRow("every place") << "%1%2%3%9"
                                     << "path=%1%2%3%9 size=42";
        QTest::newRow("plain") << "/home/u/data"
                               << "path=/home/u/data size=42";
    }

    void argumentsAreSubstitutedInOnePass()
    {
        QFETCH(QString, argument);
        QFETCH(QString, logged);
        configureInstance(QStringLiteral("<c><logging filename=\"LOG\"/><feature name=\"core\"/></c>"));
        const core::Log log("core");
        log.system("path=%1 size=%2", argument, 42);
        Logger_::instance().flush();
        QCOMPARE(messages(), QStringList(QStringLiteral("core: ") + logged));
    }

    // A text from outside cannot start a line of its own: one entry is one line.
    void controlCharactersAreEscaped_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        QTest::newRow("forged line") << "ok\n2099-01-01T00:00:00 [SYSTEM] core: FORGED LINE"
                                     << "ok\\n2099-01-01T00:00:00 [SYSTEM] core: FORGED LINE";
        QTest::newRow("carriage return") << "a\r\nb"
                                         << "a\\r\\nb";
        QTest::newRow("tab") << "a\tb"
                             << "a\\tb";
        QTest::newRow("other C0 and DEL") << QString::fromLatin1("a\x01\x1b[2Jb\x7f") << "a\\x01\\x1b[2Jb\\x7f";
        QTest::newRow("NUL") << QString(QChar(0)) + "x"
                             << "\\x00x";
        QTest::newRow("next line") << QString::fromUtf8("a\xc2\x85"
                                                        "b")
                                   << "a\\u0085b";
        QTest::newRow("line and paragraph separators") << QString::fromUtf8("a\u2028b\u2029c") << "a\\u2028b\\u2029c";
        // Backslashes, percent signs, quotes and non-ASCII letters stay unchanged, including a
        // literal backslash followed by n.
        const QString ordinary = QString::fromUtf8("C:\\Users\\Jos\u00e9 100% \u20ac \"x\" \\n");
        QTest::newRow("ordinary text unchanged") << ordinary << ordinary;
    }

    void controlCharactersAreEscaped()
    {
        QFETCH(QString, message);
        QFETCH(QString, written);
        auto logger = makeLogger(QStringLiteral("<c><logging filename=\"LOG\"/><feature name=\"core\"/></c>"));
        // Logged with and without a category, so both the categorised line and the "system" line
        // are checked.
        logger->log(LogLevel::System, QStringLiteral("core"), message);
        logger->log(LogLevel::System, QString(), message);
        logger->flush();
        QCOMPARE(messages(), QStringList({QStringLiteral("core: ") + written, QStringLiteral("system: ") + written}));
    }
};

POSTURA_TEST_CORE_MAIN(TestLogger)
#include "test_logger.moc"
