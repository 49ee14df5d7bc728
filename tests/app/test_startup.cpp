#include "core/FileCheck.h"
#include "core/Resources.h"
#include "data/Database.h"
#include "data/StoreBase.h"
#include "program_rig.h"
#include "support/FuseView.h"
#include "support/ProcessFaults.h"
#include "support/ProgramHome.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"
#include "support/data/Inspector.h"
#include "support/recorder/PrivateDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Every file and folder under the root with its kind, size and time, names in their own bytes.
QByteArray treeListing(const QString& root)
{
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-printf"), QStringLiteral("%p\t%y\t%s\t%T@\n")});
    return find.waitForFinished(10000) && find.exitCode() == 0 ? find.readAllStandardOutput() : QByteArray("failed");
}

// A copy of the program's folder, so that the files beside the executable can be the test's own.
QString copyProgram(const QTemporaryDir& folder)
{
    const QString executable = QStringLiteral(POSTURA_EXECUTABLE);
    const QDir bin = QFileInfo(executable).dir();
    for (const QString& name : bin.entryList(QDir::Files)) {
        if (!QFile::copy(bin.filePath(name), folder.filePath(name)))
            return QString();
    }
    return folder.filePath(QFileInfo(executable).fileName());
}

// Puts a file of the given kind at the path, in place of whatever was there.
bool makeUnusable(const QString& path, const QString& kind)
{
    QFile::remove(path);
    if (kind == QLatin1String("FIFO"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("directory"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("dangling link"))
        return QFile::link(path + QStringLiteral(".gone"), path);
    if (kind == QLatin1String("link to /dev/zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (kind == QLatin1String("unreadable"))
        return file.write("x\n") == 2 && file.setPermissions(QFileDevice::Permissions());
    // Sparse: no disk is spent, but every byte reads as a zero.
    return file.resize(path.endsWith(QLatin1String(".ptad")) ? qint64(64) << 30 : qint64(64) << 20);
}

// "postura -q" of the executable until the program has ended: a quit message sent while the
// program is still starting finds nobody listening yet. False when it runs on.
bool quitSoonAfterTheStart(const QProcessEnvironment& environment, const QString& executable, QProcess& program)
{
    for (int attempt = 0; attempt < 4 && program.state() != QProcess::NotRunning; ++attempt) {
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(executable, {QStringLiteral("-q")});
        if (!second.waitForFinished(10000))
            return false;
        program.waitForFinished(5000);
    }
    return program.state() == QProcess::NotRunning;
}

// The file's text; empty for anything but a regular file (the log itself may be a FIFO here).
QString textOf(const QString& path)
{
    core::FileCheck file = core::FileCheck::openForReading(path, qint64(64) << 20);
    QByteArray content;
    return file.isUsable() && file.readAll(content) ? QString::fromUtf8(content) : QString();
}

// settings.ini without its user id: the program looks for the user's data file in the data folder.
bool dropUserId(const QString& settingsPath)
{
    QFile file(settingsPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    const int at = text.indexOf("UserId=");
    if (at < 0)
        return false;
    text.remove(at, text.indexOf('\n', at) - at + 1);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A copy of the program's folder whose log configuration is the program's own with one text
// replaced: the configuration lies beside the executable. Returns the copied executable.
QString programWithLogConfiguration(const QTemporaryDir& folder, const QByteArray& from, const QByteArray& to)
{
    const QString executable = copyProgram(folder);
    QFile configuration(folder.filePath(QStringLiteral("ptalog.xml")));
    if (executable.isEmpty() || !configuration.open(QIODevice::ReadWrite))
        return QString();
    const QByteArray text = configuration.readAll().replace(from, to);
    configuration.resize(0);
    configuration.write(text);
    return executable;
}
// A file's bytes with its inode and modification time: a file written again, or replaced by a new
// one, differs even where its bytes are the same.
QByteArray fileState(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    return support::data::readFile(path) + QByteArray::number(qulonglong(info.st_ino)) + ' ' +
           QByteArray::number(qlonglong(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

// True once the program has ended; an end the event loop has seen already counts as well.
bool ended(QProcess& program, int timeoutMs)
{
    return program.state() == QProcess::NotRunning || program.waitForFinished(timeoutMs);
}

// Another program's hold on a data file: taken at construction, let go by release() or at the end.
class DataFileHold
{
public:
    explicit DataFileHold(const QString& path)
    {
        m_holder.start(QStringLiteral(POSTURA_DATA_FILE_HOLDER), {path});
        m_held = m_holder.waitForReadyRead(5000) && m_holder.readLine() == "held\n";
    }
    ~DataFileHold() { release(); }
    DataFileHold(const DataFileHold&) = delete;
    DataFileHold& operator=(const DataFileHold&) = delete;

    bool isHeld() const { return m_held; }
    QString failure() { return QString::fromLocal8Bit(m_holder.readAllStandardError()); }
    // True once the holder has let go and ended in order.
    bool release()
    {
        if (m_holder.state() != QProcess::NotRunning) {
            m_holder.closeWriteChannel();
            m_holder.waitForFinished(10000);
        }
        return m_holder.exitStatus() == QProcess::NormalExit && m_holder.exitCode() == 0;
    }

private:
    QProcess m_holder;
    bool m_held = false;
};

// The program of a home whose data file exists, saving its usage every half second, started
// through the programs given first (strace) when there are any. What it said is its log and its
// standard error together: where the log cannot be written, standard error has the lines. It
// does not outlive the test.
class UsageWriter
{
public:
    explicit UsageWriter(support::ProgramHome& home)
        : m_home(home)
    {
        core::Resources_::instance().initialize();
        m_ready = data::Database(home.dataFilePath()).open();
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QStringLiteral("500"));
    }
    ~UsageWriter()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        apptest::askToQuit(m_home.environment());
        if (!m_program.waitForFinished(20000))
            m_program.kill();
    }
    UsageWriter(const UsageWriter&) = delete;
    UsageWriter& operator=(const UsageWriter&) = delete;

    bool start(QStringList through = {})
    {
        if (!m_ready)
            return false;
        m_program.setProcessEnvironment(m_home.environment());
        through << QStringLiteral(POSTURA_EXECUTABLE);
        m_program.start(through.takeFirst(), through);
        return m_program.waitForStarted(5000);
    }
    QProcess& program() { return m_program; }
    QString said()
    {
        m_standardError += QString::fromLocal8Bit(m_program.readAllStandardError());
        return m_home.logLines().join(QLatin1Char('\n')) + QLatin1Char('\n') + m_standardError;
    }
    // Waits until it has said the text, or has ended.
    bool waitFor(const QString& text, int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (!said().contains(text) && m_program.state() == QProcess::Running && waited.elapsed() < timeoutMs)
            QTest::qWait(50);
        return said().contains(text);
    }

private:
    support::ProgramHome& m_home;
    bool m_ready = false;
    QProcess m_program;
    QString m_standardError;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsLogsAndEndsInOrderOnSigterm_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("SYSTEM") << "SYSTEM";
        // Services stopped by static destructors log at trace level.
        QTest::newRow("TRACE") << "TRACE";
    }

    void startsLogsAndEndsInOrderOnSigterm()
    {
        QFETCH(QString, level);
        const support::ProgramHome home;
        // The log configuration lies beside the executable: a copy of the program's folder with its own.
        QTemporaryDir folder;
        const QString executable =
            programWithLogConfiguration(folder, "level=\"SYSTEM\"", "level=\"" + level.toLatin1() + '"');
        QVERIFY(!executable.isEmpty());
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProgram(executable);
        program.start();
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

        QTRY_VERIFY_WITH_TIMEOUT(home.logLines().join('\n').contains(QStringLiteral("core: language=")), 10000);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QStringList lines = home.logLines();
        QVERIFY2(lines.size() >= 11, qPrintable(lines.join('\n')));
        static const QRegularExpression systemLine(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d \\[SYSTEM\\] core: (.*)$"));
        QStringList messages;
        for (const QString& line : lines) {
            const auto match = systemLine.match(line);
            messages << (match.hasMatch() ? match.captured(1) : line);
        }
        QVERIFY(
            messages.contains(QStringLiteral("Application startup. Version %1.").arg(QStringLiteral(POSTURA_VERSION))));
        const QStringList facts = {QStringLiteral("user="),    QStringLiteral("bin="),      QStringLiteral("config="),
                                   QStringLiteral("presets="), QStringLiteral("settings="), QStringLiteral("system="),
                                   QStringLiteral("screen="),  QStringLiteral("language=")};
        int previous = 0;
        for (const QString& fact : facts) {
            const int index = messages.indexOf(
                QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(fact) + QStringLiteral(".*")));
            QVERIFY2(index > previous, qPrintable(fact + QLatin1Char('\n') + messages.join(QLatin1Char('\n'))));
            previous = index;
        }
        QVERIFY(messages.indexOf(QRegularExpression(QStringLiteral("^screen=\\d+x\\d+, 1 screen\\(s\\)$"))) > 0);
        QCOMPARE(messages.at(messages.size() - 2), QStringLiteral("Application shutdown."));
        QCOMPARE(messages.last(), QString());
    }

    // The log is the running program's: a start that only hands over to it or ends at once leaves
    // it whole; a start that goes on to run begins a fresh one.
    void onlyAProcessThatRunsClearsTheLog_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("second start") << QStringList() << false;
        QTest::newRow("quit") << QStringList{"-q"} << false;
        QTest::newRow("uninstall") << QStringList{"-u"} << false;
        QTest::newRow("multiple instances") << QStringList{"-m"} << true;
    }

    void onlyAProcessThatRunsClearsTheLog()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, cleared);
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = programWithLogConfiguration(folder, "autoclear=\"no\"", "autoclear=\"yes\"");
        QVERIFY(!executable.isEmpty());
        QFile previous(home.logFilePath());
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous run\n");
        previous.close();

        QProcess first;
        first.setProcessEnvironment(home.environment());
        first.start(executable, QStringList());
        QVERIFY2(first.waitForStarted(5000), qPrintable(first.errorString()));
        const QString running = QStringLiteral("core: language=");
        QTRY_VERIFY_WITH_TIMEOUT(home.logLines().join('\n').contains(running), 10000);
        QVERIFY(!home.logLines().contains(QStringLiteral("previous run")));

        QProcess second;
        second.setProcessEnvironment(home.environment());
        second.start(executable, arguments);
        QVERIFY(second.waitForStarted(5000));
        if (cleared) {
            QTRY_VERIFY_WITH_TIMEOUT(home.logLines().filter(running).isEmpty(), 10000);
            ::kill(static_cast<pid_t>(second.processId()), SIGTERM);
        }
        QVERIFY(second.waitForFinished(10000));
        if (first.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(10000));

        const QStringList lines = home.logLines();
        QCOMPARE(lines.filter(running).size(), cleared ? 0 : 1);
        // A start that only hands over writes nothing to the running instance's log.
        QCOMPARE(lines.filter(QStringLiteral("core: Application startup.")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("core: Application shutdown.")).size(), cleared ? 2 : 1);
    }

    // A file that is no plain readable file neither hangs the start nor passes in silence: the
    // program names it, and either runs on its defaults or refuses with a box where it cannot
    // start without the file. "postura -q" ends at once in every case.
    void unusableFileIsNamedAndBlocksNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("needed"); // the start is refused with a box
        const QList<QPair<QString, bool>> files = {
            {"settings.ini", true}, {"configuration.ini", true},    {"presets.xml", false}, {"ptalog.xml", true},
            {"surveys.xml", false}, {"environment.ini", false},     {"data file", true},    {"log file", false},
            {"pta.qrc", false},     {"recovered data file", false}, {"pta.qm", false}};
        for (const auto& file : files) {
            for (const char* kind :
                 {"FIFO", "directory", "unreadable", "oversized", "dangling link", "link to /dev/zero"}) {
                // The log only grows: a large one is appended to.
                if (file.first == QLatin1String("log file") && qstrcmp(kind, "oversized") == 0)
                    continue;
                // A link to no file is no custom translation: the installation's languages stand.
                if (file.first == QLatin1String("pta.qm") && qstrcmp(kind, "dangling link") == 0)
                    continue;
                QTest::newRow(qPrintable(file.first + QStringLiteral(", ") + QLatin1String(kind)))
                    << file.first << QString::fromLatin1(kind) << file.second;
            }
        }
    }

    void unusableFileIsNamedAndBlocksNothing()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(bool, needed);
        if (kind == QLatin1String("unreadable") && ::geteuid() == 0)
            QSKIP("As root a file of mode 000 is still readable; this row needs an ordinary user.");
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = copyProgram(folder);
        QVERIFY(!executable.isEmpty());
        const bool recovered = file == QLatin1String("recovered data file");
        const QString path = file == QLatin1String("settings.ini")             ? home.settingsFilePath()
                             : file == QLatin1String("data file") || recovered ? home.dataFilePath()
                             : file == QLatin1String("log file")               ? home.logFilePath()
                                                                               : folder.filePath(file);
        QVERIFY(makeUnusable(path, kind));
        if (recovered)
            QVERIFY(dropUserId(home.settingsFilePath()));
        // Not read when it is the unusable file: a FIFO would hold the test.
        const bool settingsUsable = file != QLatin1String("settings.ini");
        const QByteArray settingsBefore = settingsUsable ? fileState(home.settingsFilePath()) : QByteArray();

        QProcess quitting;
        quitting.setProcessEnvironment(home.environment());
        quitting.start(executable, {QStringLiteral("-q")});
        QVERIFY2(quitting.waitForFinished(10000), "postura -q did not end");
        QCOMPARE(quitting.exitCode(), 0);

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        // An error line of the log names the file; where the log itself cannot be set up, standard
        // error does.
        QString errors;
        const auto named = [&]() {
            errors += QString::fromLocal8Bit(program.readAllStandardError());
            if (file == QLatin1String("ptalog.xml") || file == QLatin1String("log file"))
                return errors.contains(path);
            const QStringList lines = textOf(home.logFilePath()).split(QLatin1Char('\n'));
            return !lines.filter(QStringLiteral("[ERROR]")).filter(path).isEmpty();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(named(), qPrintable(textOf(home.logFilePath()) + errors), 10000);
        // A refused start says so in the log whatever the log configuration, then waits for the box.
        const auto refused = [&]() { return textOf(home.logFilePath()).contains(QStringLiteral("Start refused: ")); };
        if (needed)
            QTRY_VERIFY_WITH_TIMEOUT(refused(), 10000);
        QCOMPARE(program.state(), QProcess::Running);
        if (needed) {
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
            QVERIFY(program.waitForFinished(10000));
        } else {
            QVERIFY2(quitSoonAfterTheStart(home.environment(), executable, program),
                     "postura -q did not end the running program");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(refused(), needed);
        // A refused start stores nothing, not even the language it chose.
        if (needed && settingsUsable)
            QCOMPARE(fileState(home.settingsFilePath()), settingsBefore);
        if (kind == QLatin1String("FIFO") || kind == QLatin1String("directory")) {
            const QFileInfo after(path);
            QVERIFY2(kind == QLatin1String("FIFO") ? !after.isFile() && after.exists() : after.isDir(),
                     "the file was replaced");
        }
        if (kind == QLatin1String("link to /dev/zero"))
            QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/zero"));
    }

    // The new data file holds the account token: it is the owner's alone whatever the umask, and
    // when it cannot be given its name (the rename refused) the start is refused with the
    // system's reason rather than made good with a copy that would take the umask's mode.
    void newDataFileIsPrivateAndAFailedRenameIsTold_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("renameRefused");
        QTest::newRow("umask 000") << 0000 << false;
        QTest::newRow("umask 022") << 0022 << false;
        QTest::newRow("rename refused, umask 022") << 0022 << true;
    }

    void newDataFileIsPrivateAndAFailedRenameIsTold()
    {
        QFETCH(int, mask);
        QFETCH(bool, renameRefused);
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        const support::ProgramHome home;
        const QString path = home.dataFilePath();
        const QString made = path + data::Database::kCreationSuffix;
        QStringList arguments = {QStringLiteral("-f"), QStringLiteral("-qq"),
                                 QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                 QStringLiteral("-e"), QStringLiteral("trace=rename,renameat,renameat2"),
                                 QStringLiteral("-P"), made};
        if (renameRefused)
            arguments << QStringLiteral("-e") << QStringLiteral("inject=rename,renameat,renameat2:error=EACCES");
        arguments << QStringLiteral(POSTURA_EXECUTABLE);

        QProcess program;
        program.setProcessEnvironment(home.environment());
        const mode_t previous = ::umask(mode_t(mask));
        program.start(strace, arguments);
        const bool started = program.waitForStarted(5000);
        ::umask(previous);
        QVERIFY2(started, qPrintable(program.errorString()));
        // The program is strace's child; whatever the test's end, it does not stay behind.
        const auto child = [&program]() {
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(program.processId()));
            return children.open(QIODevice::ReadOnly) ? pid_t(children.readAll().trimmed().toLongLong()) : pid_t(0);
        };
        const auto ended = qScopeGuard([&]() {
            if (program.state() != QProcess::Running)
                return;
            if (const pid_t pid = child())
                ::kill(pid, SIGTERM);
            program.waitForFinished(10000);
        });
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        if (!renameRefused) {
            QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(path), qPrintable(log()), 10000);
            apptest::quit(home.environment(), program);
            QCOMPARE(QFileInfo(path).permissions(),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
            return;
        }
        const QString refused = QStringLiteral("Start refused: the data file %1 cannot be opened: ").arg(path);
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(refused), qPrintable(log()), 10000);
        QVERIFY2(log().contains(refused + QStringLiteral("The new data file could not be given its name: %1.")
                                              .arg(QString::fromLocal8Bit(std::strerror(EACCES)))),
                 qPrintable(log()));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(made));
        // The box waits for its answer.
        const pid_t pid = child();
        QVERIFY(pid > 0);
        ::kill(pid, SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitCode(), 0);
    }

    // The program killed at each of its writes while it starts on a new user: whatever the kill
    // left, the next start opens the data file (as its start-up check does) and no left-over of
    // the creation stays beside it.
    void aKillAtAnyWriteOfTheFirstStartLeavesAFileTheNextStartOpens()
    {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        core::Resources_::instance().initialize();
        const support::ProgramHome home;
        const QString dataFileName = QFileInfo(home.dataFilePath()).fileName();
        const auto dataFiles = [&]() {
            return QDir(home.dataFolder()).entryList({dataFileName + QLatin1Char('*')}, QDir::Files);
        };
        // The writes to the data file and the files made on the way to it: write and pwrite64.
        QStringList traced = {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=write,pwrite64")};
        for (const QString& name : {home.dataFilePath(), home.dataFilePath() + data::Database::kCreationSuffix}) {
            for (const QString& path : {name, name + QStringLiteral("-journal")})
                traced << QStringLiteral("-P") << path;
        }
        const auto start = [&](QProcess& program, const QStringList& arguments) {
            program.setProcessEnvironment(home.environment());
            program.start(strace, traced + arguments + QStringList{QStringLiteral(POSTURA_EXECUTABLE)});
            return program.waitForStarted(5000);
        };
        // Past its start-up the program waits for input: a second start ends it (its quit
        // persists once more). True when it ran to its end unkilled.
        const auto runToItsEnd = [&](QProcess& program) {
            QElapsedTimer started;
            started.start();
            while (program.state() == QProcess::Running && started.elapsed() < 20000 &&
                   home.logLines().filter(QStringLiteral("core: language=")).isEmpty())
                program.waitForFinished(100);
            if (!program.waitForFinished(1000)) {
                QProcess quit;
                quit.setProcessEnvironment(home.environment());
                quit.start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
                quit.waitForFinished(10000);
                program.waitForFinished(10000);
            }
            return program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
        };

        // One whole run counts the writes.
        QTemporaryDir traceFolder;
        const QString tracePath = traceFolder.filePath(QStringLiteral("writes"));
        QProcess counted;
        QVERIFY(start(counted, {QStringLiteral("-o"), tracePath}));
        QVERIFY(runToItsEnd(counted));
        QFile trace(tracePath);
        QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
        int writes = 0;
        for (const QByteArray& line : trace.readAll().split('\n'))
            writes += line.contains(" write(") || line.contains(" pwrite64(") ? 1 : 0;
        QVERIFY2(writes > 10, qPrintable(QString::number(writes)));

        int kills = 0;
        for (int k = 1; k <= writes; ++k) {
            for (const QString& name : dataFiles())
                QVERIFY(QFile::remove(QDir(home.dataFolder()).filePath(name)));
            QFile::remove(home.logFilePath());
            QProcess program;
            QVERIFY(start(program, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                    QStringLiteral("inject=write,pwrite64:signal=KILL:when=%1").arg(k)}));
            kills += runToItsEnd(program) ? 0 : 1;
            const QString before = dataFiles().join(QLatin1Char(' '));
            data::Database next(home.dataFilePath());
            QVERIFY2(next.open(),
                     qPrintable(
                         QStringLiteral("killed at write %1, leaving %2: %3").arg(k).arg(before, next.openFailure())));
            QVERIFY(next.integrityCheck());
            QCOMPARE(next.selectVersion(), data::Database::kVersion);
            next.close();
            // Beside the file at most SQLite's own journal of it, which it reads or replaces itself.
            QStringList others = dataFiles();
            others.removeAll(dataFileName);
            others.removeAll(dataFileName + QStringLiteral("-journal"));
            QVERIFY2(others.isEmpty(),
                     qPrintable(QStringLiteral("killed at write %1: %2").arg(k).arg(others.join(' '))));
        }
        QVERIFY(kills > 0);
    }

    // Wherever the socket of the instance check has to go, a second start of the same user ends
    // at once and "postura -q" reaches the first; where no socket can be made at all, both run
    // and each says why in the log, once.
    void instanceCheckHoldsWhereverItsSocketGoes_data()
    {
        QTest::addColumn<QString>("runtime");  // "private", "unset" or "name taken"
        QTest::addColumn<QString>("homeKind"); // "plain", "read-only" or "long" (no socket path there fits)
        QTest::addColumn<QString>("tmp"); // the temporary folder's place: "free", "open to others", "another user's"
        QTest::addColumn<QString>("refused"); // "" when the check holds, else what the log names
        QTest::newRow("no runtime folder, read-only home") << "unset"
                                                           << "read-only"
                                                           << "free" << QString();
        QTest::newRow("no runtime folder, long home") << "unset"
                                                      << "long"
                                                      << "free" << QString();
        QTest::newRow("a folder holds the socket's name") << "name taken"
                                                          << "plain"
                                                          << "free" << QString();
        QTest::newRow("no runtime folder, read-only home, temporary place open to others")
            << "unset"
            << "read-only"
            << "open to others"
            << "%1: its mode is 0777, not 0700";
        QTest::newRow("no runtime folder, read-only home, temporary place another user's")
            << "unset"
            << "read-only"
            << "another user's"
            << "%1: it belongs to user id 65534";
    }

    void instanceCheckHoldsWhereverItsSocketGoes()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, homeKind);
        QFETCH(QString, tmp);
        QFETCH(QString, refused);
        if (tmp == QLatin1String("another user's") && ::geteuid() != 0)
            QSKIP("Giving a folder to another user needs root.");
        support::ProgramHome home;
        QTemporaryDir places;
        const QString userHome = places.filePath(homeKind == QLatin1String("long") ? QString(100, QLatin1Char('h'))
                                                                                   : QStringLiteral("home"));
        const QString temporary = places.filePath(QStringLiteral("tmp"));
        const QString temporaryPlace = QStringLiteral("%1/postura-%2").arg(temporary).arg(::getuid());
        QVERIFY(QDir().mkpath(userHome));
        QVERIFY(QDir().mkpath(temporary));
        home.setEnvironmentValue(QStringLiteral("HOME"), userHome);
        home.setEnvironmentValue(QStringLiteral("TMPDIR"), temporary);
        home.setEnvironmentValue(QStringLiteral("USERNAME"), QStringLiteral("tester"));
        QProcessEnvironment environment = home.environment();
        environment.remove(QStringLiteral("USERDOMAIN"));
        if (runtime == QLatin1String("unset"))
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (runtime == QLatin1String("name taken"))
            QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/{6b1e0c3f-27a4-4d95-8c60-f2a9e4713b58}.tester")));
        if (tmp != QLatin1String("free")) {
            QVERIFY(QDir().mkpath(temporaryPlace));
            const QByteArray native = QFile::encodeName(temporaryPlace);
            QCOMPARE(::chmod(native.constData(), tmp == QLatin1String("open to others") ? 0777 : 0700), 0);
            if (tmp == QLatin1String("another user's"))
                QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        }
        std::unique_ptr<support::ReadOnlyFolder> readOnly;
        if (homeKind == QLatin1String("read-only")) {
            readOnly = std::make_unique<support::ReadOnlyFolder>(userHome);
            if (!readOnly->failure().isEmpty())
                QSKIP(qPrintable(readOnly->failure()));
        }
        const auto logged = [&](const QString& text) { return home.logLines().filter(text).size(); };
        const QString off = QStringLiteral("gui.Application: No instance check: ");
        const QString running = QStringLiteral("core: language=");

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(first.waitForStarted(5000), qPrintable(first.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(logged(running), 1, 10000);
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(second.waitForStarted(5000));

        if (refused.isEmpty()) {
            QVERIFY2(second.waitForFinished(10000), "the second start runs beside the first");
            QCOMPARE(second.exitCode(), 0);
            QCOMPARE(first.state(), QProcess::Running);
            apptest::quit(environment, first);
            QCOMPARE(logged(off), 0);
            // The socket went to the temporary folder, whose place is ours alone.
            if (homeKind != QLatin1String("plain")) {
                struct stat info = {};
                QCOMPARE(::lstat(QFile::encodeName(temporaryPlace).constData(), &info), 0);
                QVERIFY(S_ISDIR(info.st_mode));
                QCOMPARE(info.st_mode & 07777, static_cast<mode_t>(0700));
            }
            return;
        }
        // Each instance says it once, naming the places it passed over.
        QTRY_COMPARE_WITH_TIMEOUT(logged(running), 2, 10000);
        const QStringList lines = home.logLines().filter(off);
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines) {
            QVERIFY2(line.contains(refused.arg(temporaryPlace)), qPrintable(line));
            QVERIFY2(line.contains(QStringLiteral("it cannot be made: ")), qPrintable(line));
        }
        for (QProcess* program : {&first, &second}) {
            QCOMPARE(program->state(), QProcess::Running);
            ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
            QVERIFY(program->waitForFinished(10000));
            QCOMPARE(program->exitCode(), 0);
        }
        QCOMPARE(logged(off), 2);
    }

    // A path whose bytes the locale's encoding cannot read would be taken for another folder: the
    // start says so in a box and ends, writing nothing anywhere, neither in the real folder nor in
    // one of the name it would read.
    void unreadablePathEndsTheStartWritingNothing_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::newRow("HOME, no XDG folders") << "HOME";
        QTest::newRow("XDG_DATA_HOME") << "XDG_DATA_HOME";
        QTest::newRow("TMPDIR") << "TMPDIR";
    }

    void unreadablePathEndsTheStartWritingNothing()
    {
        QFETCH(QString, variable);
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is needed (scripts/deps.sh installs it).");
        support::PrivateDisplay display;
        QString reason;
        if (!display.start(&reason))
            QSKIP(qPrintable(reason));
        const support::ProgramHome home(QStringLiteral("xcb"));
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_CTYPE"));
        if (variable == QLatin1String("HOME")) {
            for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
                environment.remove(QLatin1String(name));
        }
        // The real folder, with the user's file in it; its name is no UTF-8.
        const QByteArray folder = QFile::encodeName(home.path()) + "/bad\xff\xfe";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        // The temporary folder's own clean-up cannot name it (nor a sibling made by mistake).
        const auto removeFolders = qScopeGuard([&home]() {
            QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("rm -rf \"$1\"/bad*"),
                                                          QStringLiteral("sh"), home.path()});
        });
        FILE* kept = std::fopen((folder + "/settings.ini").constData(), "w");
        QVERIFY(kept);
        std::fputs("[Settings]\n", kept);
        std::fclose(kept);
        const QByteArray before = treeListing(home.path());

        // Only a shell gives the program the bytes themselves: QProcess takes text.
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("export \"$1=$(printf '%s/bad\\377\\376' \"$2\")\"; exec \"$3\""),
                       QStringLiteral("sh"), variable, home.path(), QStringLiteral(POSTURA_EXECUTABLE)});
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
        onDisplay.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        const auto xdotool = [&onDisplay](const QStringList& arguments) {
            QProcess tool;
            tool.setProcessEnvironment(onDisplay);
            tool.start(QStringLiteral("xdotool"), arguments);
            tool.waitForFinished(10000);
            return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
        };
        const auto box = [&]() {
            return xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Korvane Postura$")});
        };
        QTRY_VERIFY_WITH_TIMEOUT(!box().isEmpty() || program.state() == QProcess::NotRunning, 20000);
        const QString window = box().section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(!window.isEmpty(), qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
        QCOMPARE(program.state(), QProcess::Running);
        // OK ends the program.
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QStringLiteral("--window"), window, QStringLiteral("Return")});
        if (!program.waitForFinished(10000)) {
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
            QVERIFY(program.waitForFinished(10000));
            QFAIL("the box's OK did not end the program");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(treeListing(home.path()), before);
    }

    // A data or settings location on a share that no mount holds here is not found: the start
    // ends with one box naming the location as environment.ini writes it, and nothing is read,
    // made or written in its place: neither in a local folder of the same spelling (Linux reads
    // "//server/share" as "/server/share") nor in the standard folder.
    void unmountedShareLocationEndsTheStart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");   // the box's and the log line's name of what the folder holds
        QTest::addColumn<bool>("lookAlike"); // a local folder of the share's spelling, and the standard one
        for (const auto& location : {qMakePair(QStringLiteral("DataLocation"), QStringLiteral("data file")),
                                     qMakePair(QStringLiteral("SettingsLocation"), QStringLiteral("settings file"))}) {
            QTest::newRow(qPrintable(location.first + QStringLiteral(", a local folder of its spelling")))
                << location.first << location.second << true;
            QTest::newRow(qPrintable(location.first + QStringLiteral(", no folder of its spelling, no standard one")))
                << location.first << location.second << false;
        }
    }

    void unmountedShareLocationEndsTheStart()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(bool, lookAlike);
        core::Resources_::instance().initialize();
        const support::ProgramHome home;
        // The log lies beside the executable, so that the standard folder can be missing.
        QTemporaryDir folder;
        const QString logFile = folder.filePath(QStringLiteral("pta.log"));
        const QString executable = programWithLogConfiguration(folder, "$AppData/pta.log", QFile::encodeName(logFile));
        QVERIFY(!executable.isEmpty());
        // A share path that Linux reads as a folder of this test's: "//tmp/<name>/location".
        QTemporaryDir server;
        const QString local = server.filePath(QStringLiteral("location"));
        const QString share = QLatin1Char('/') + local;
        QVERIFY2(share.startsWith(QLatin1String("//")) && !share.startsWith(QLatin1String("///")), qPrintable(share));
        QFile environmentIni(folder.filePath(QStringLiteral("environment.ini")));
        QVERIFY(environmentIni.open(QIODevice::WriteOnly));
        environmentIni.write(QStringLiteral("%1=%2\n").arg(key, share).toUtf8());
        environmentIni.close();
        const QString standard = home.path() + QStringLiteral("/.local");
        if (lookAlike) {
            // The user's settings and history in the standard folder, another user's in the look-alike.
            QVERIFY(data::Database(home.dataFilePath()).open());
            QVERIFY(QDir().mkpath(local));
            QFile other(local + QStringLiteral("/settings.ini"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("[Settings]\nUserId=4a1c9e02-5b7d-4e3f-9a18-2c6d0b7e5f31\nDeskControllerId=1\n[State]\n"
                        "ConfigurationProgress=100\nConfigurationVersion=2\n");
            other.close();
        } else {
            QVERIFY(QDir(standard).removeRecursively());
        }
        const QByteArray standardBefore = treeListing(standard);
        const QByteArray serverBefore = treeListing(server.path());

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const auto log = [&logFile]() { return textOf(logFile); };
        const QString refused = QStringLiteral("Start refused: ");
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(refused) || program.state() == QProcess::NotRunning, qPrintable(log()),
                                  30000);
        const QStringList lines = log().split(QLatin1Char('\n')).filter(refused);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(
            lines.first().endsWith(
                QStringLiteral("Start refused: the network folder %1 of the %2 cannot be reached.").arg(share, file)),
            qPrintable(lines.first()));
        // The box waits for its answer.
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(ended(program, 10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(treeListing(server.path()), serverBefore);
        QCOMPARE(treeListing(standard), standardBefore);
        QCOMPARE(QFileInfo::exists(local), lookAlike);
        QCOMPARE(QFileInfo::exists(standard), lookAlike);
    }

    // A share that goes away while the program runs: "postura -q" and a second start only hand over
    // to the running instance, which reads nothing from the share, so they end at once without
    // the box the first start of such a setup gets.
    void aHandOverToTheRunningInstanceIgnoresAShareThatWentAway_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("postura -q") << QStringList{QStringLiteral("-q")};
        QTest::newRow("a second start") << QStringList();
    }

    void aHandOverToTheRunningInstanceIgnoresAShareThatWentAway()
    {
        QFETCH(QStringList, arguments);
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = copyProgram(folder);
        QVERIFY(!executable.isEmpty());
        QProcess first;
        first.setProcessEnvironment(home.environment());
        first.start(executable, QStringList());
        QVERIFY2(first.waitForStarted(5000), qPrintable(first.errorString()));
        const auto running = [&home]() { return home.logLines().filter(QStringLiteral("core: language=")).size(); };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, 60000);

        QTemporaryDir server;
        QFile environmentIni(folder.filePath(QStringLiteral("environment.ini")));
        QVERIFY(environmentIni.open(QIODevice::WriteOnly));
        environmentIni.write("DataLocation=/" + QFile::encodeName(server.filePath(QStringLiteral("location"))) + '\n');
        environmentIni.close();
        QProcess second;
        second.setProcessEnvironment(home.environment());
        second.start(executable, arguments);
        QVERIFY(ended(second, 60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(home.logLines().filter(QStringLiteral("Start refused: ")).isEmpty());
        if (arguments.isEmpty()) {
            QCOMPARE(first.state(), QProcess::Running);
            ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
        }
        QVERIFY(ended(first, 60000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
    }

    // Another program holds the data file while the program starts (a backup or synchronisation
    // tool, the instance before a restart writing its last usage): a hold of a few seconds is
    // waited out and the program runs; one that outlasts the wait refuses the start as a file in
    // use, never as a damaged one. While it waits, a SIGTERM or "postura -q" ends it before its
    // wait is over, and it writes nothing. The wait is said in one line; an error line comes only
    // when the wait ends without the file.
    void dataFileHeldAtTheStart_data()
    {
        QTest::addColumn<QString>("ending"); // "let go", "outlasts the wait", "SIGTERM" or "postura -q"
        QTest::newRow("held for 2 s") << "let go";
        QTest::newRow("held past the wait") << "outlasts the wait";
        QTest::newRow("SIGTERM while held") << "SIGTERM";
        QTest::newRow("postura -q while held") << "postura -q";
    }

    void dataFileHeldAtTheStart()
    {
        QFETCH(QString, ending);
        core::Resources_::instance().initialize();
        const support::ProgramHome home;
        const QString path = home.dataFilePath();
        QVERIFY(data::Database(path).open());
        const QByteArray before = fileState(path);
        const QByteArray settingsBefore = fileState(home.settingsFilePath());

        DataFileHold hold(path);
        QVERIFY2(hold.isHeld(), qPrintable(hold.failure()));
        QElapsedTimer held;
        held.start();

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        const QString waits = QStringLiteral("gui.Controller: The data file %1 is in use by another program; the "
                                             "start waits up to 10 s for it.")
                                  .arg(path);
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(waits), qPrintable(log()), 10000);
        const QString refused = QStringLiteral("Start refused: ");
        // Error lines about the data file or from the data layer (the recorder has one of its own
        // without an X display).
        const auto errorLines = [&home, &path]() {
            QStringList lines;
            for (const QString& line : home.logLines().filter(QStringLiteral("[ERROR]"))) {
                if (line.contains(path) || line.contains(QStringLiteral("data.Database")))
                    lines << line;
            }
            return lines;
        };
        if (ending == QLatin1String("let go")) {
            QTest::qWait(int(qMax<qint64>(0, 2000 - held.elapsed())));
            QVERIFY(hold.release());
            apptest::quit(home.environment(), program);
            QVERIFY2(!log().contains(refused), qPrintable(log().right(3000)));
            QCOMPARE(
                support::data::inspectRows(path, QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE EventType = 110")),
                QStringList{"1"});
            support::data::closeInspector(path);
            QCOMPARE(errorLines(), QStringList());
            QCOMPARE(home.logLines().filter(waits).size(), 1);
            return;
        }
        if (ending == QLatin1String("outlasts the wait")) {
            QTRY_VERIFY2_WITH_TIMEOUT(log().contains(refused), qPrintable(log()), 20000);
            const QStringList lines = errorLines();
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().endsWith(
                         QStringLiteral("Start refused: the data file %1 is in use by another program.").arg(path)),
                     qPrintable(lines.first()));
            // The box waits for its answer.
            QCOMPARE(program.state(), QProcess::Running);
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        } else if (ending == QLatin1String("SIGTERM")) {
            ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        } else {
            apptest::askToQuit(home.environment());
        }
        // The holder lets go only once the program has ended: one asked to end during the wait
        // ends before the wait is over, with no refusal of its own.
        QVERIFY(ended(program, 30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(hold.release());
        if (ending != QLatin1String("outlasts the wait")) {
            QVERIFY2(!log().contains(refused), qPrintable(log().right(3000)));
            QCOMPARE(errorLines(), QStringList());
        }
        QCOMPARE(home.logLines().filter(waits).size(), 1);
        QCOMPARE(fileState(path), before);
        QCOMPARE(fileState(home.settingsFilePath()), settingsBefore);
    }

    // A quit while another program holds the data file (a backup tool, or the other instance
    // writing its own last usage): a hold of a few seconds is waited out and the run's usage is
    // written; a hold that outlasts the wait loses it, and the log says how many rows are lost
    // rather than promising a later write.
    void quitWhileTheDataFileIsHeld_data()
    {
        QTest::addColumn<QString>("ending"); // "postura -q" or "SIGTERM"
        QTest::addColumn<int>("instances");
        QTest::addColumn<bool>("outlastsTheWait");
        QTest::newRow("postura -q, held for 3 s") << "postura -q" << 1 << false;
        QTest::newRow("SIGTERM, held for 3 s") << "SIGTERM" << 1 << false;
        QTest::newRow("SIGTERM to two instances, held for 3 s") << "SIGTERM" << 2 << false;
        QTest::newRow("postura -q, held past the wait") << "postura -q" << 1 << true;
    }

    void quitWhileTheDataFileIsHeld()
    {
        QFETCH(QString, ending);
        QFETCH(int, instances);
        QFETCH(bool, outlastsTheWait);
        core::Resources_::instance().initialize();
        const support::ProgramHome home;
        const QString path = home.dataFilePath();
        const auto eventCount = [&path](int type) {
            const QStringList rows = support::data::inspectRows(
                path, QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE EventType = %1").arg(type));
            support::data::closeInspector(path);
            return rows.value(0).toInt();
        };
        const auto logged = [&home](const QString& text) { return home.logLines().filter(text).size(); };
        // Past its start the program has passed the look at the data file and runs.
        QTemporaryDir folder;
        const QString executable = programWithLogConfiguration(folder, "level=\"SYSTEM\"", "level=\"TRACE\"");
        QVERIFY(!executable.isEmpty());
        const QString running = QStringLiteral("gui.Controller: Leaving onStartComplete.");
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < instances; ++i) {
            auto program = std::make_unique<QProcess>();
            program->setProcessEnvironment(home.environment());
            program->start(executable, i == 0 ? QStringList() : QStringList{QStringLiteral("-m")});
            QVERIFY2(program->waitForStarted(5000), qPrintable(program->errorString()));
            QTRY_COMPARE_WITH_TIMEOUT(logged(running), i + 1, 20000);
            programs.push_back(std::move(program));
        }
        // The start's own rows are written when its main window is made; the end's wait for the quit.
        const int quitEvent = ending == QLatin1String("SIGTERM") ? 100 : 101;
        QCOMPARE(eventCount(110), instances);
        QCOMPARE(eventCount(quitEvent), 0);

        DataFileHold hold(path);
        QVERIFY2(hold.isHeld(), qPrintable(hold.failure()));
        QElapsedTimer held;
        held.start();
        if (ending == QLatin1String("SIGTERM")) {
            for (const auto& program : programs)
                ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        } else {
            apptest::askToQuit(home.environment());
        }
        if (!outlastsTheWait) {
            QTest::qWait(int(qMax<qint64>(0, 3000 - held.elapsed())));
            QVERIFY(hold.release());
        }
        for (const auto& program : programs) {
            QVERIFY(ended(*program, 60000));
            QCOMPARE(program->exitStatus(), QProcess::NormalExit);
            QCOMPARE(program->exitCode(), 0);
        }
        QVERIFY(hold.release());

        const QString lost = QStringLiteral("rows are lost.");
        if (!outlastsTheWait) {
            QCOMPARE(eventCount(quitEvent), instances);
            QCOMPARE(logged(lost), 0);
            return;
        }
        QCOMPARE(logged(QStringLiteral("kept and written at the next persist")), 0);
        QCOMPARE(eventCount(quitEvent), 0);
        const QStringList lines = home.logLines().filter(lost);
        QCOMPARE(lines.size(), 1);
        static const QRegularExpression line(QStringLiteral("\\[ERROR\\] analysis.Listener: The usage data could not "
                                                            "be written to (.*) \\((.*)\\); (\\d+) rows are lost\\.$"));
        const QRegularExpressionMatch match = line.match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        QCOMPARE(match.captured(1), path);
        // At least the end of the run and the completed start.
        QVERIFY2(match.captured(3).toInt() >= 2, qPrintable(lines.first()));
    }

    // Where the file system gives no lock, the running program saves its settings as it did
    // before it had a lock: what the start and the quit change is in settings.ini afterwards, and
    // one line says once that it is written without the lock.
    void settingsAreSavedWhereFileLocksAreMissing_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("ENOLCK") << "ENOLCK";
        QTest::newRow("EOPNOTSUPP") << "EOPNOTSUPP";
        QTest::newRow("ENOSYS") << "ENOSYS";
        QTest::newRow("EIO") << "EIO";
    }

    void settingsAreSavedWhereFileLocksAreMissing()
    {
        QFETCH(QString, error);
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        const support::ProgramHome home;
        const QString settings = home.settingsFilePath();
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(support::strace(),
                      {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                       QStringLiteral("-e"), QStringLiteral("inject=flock:error=%1").arg(error),
                       QStringLiteral(POSTURA_EXECUTABLE)});
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("core: language=")), qPrintable(log()), 60000);
        QCOMPARE(QSettings(settings, QSettings::IniFormat).value("State/StateMachine").toByteArray(), QByteArray());
        apptest::askToQuit(home.environment());
        QVERIFY(ended(program, 60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QSettings ini(settings, QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/UserId").toString(), home.userId());
        // The record the start completed from the configuration, and the posture of the quit.
        QVERIFY2(ini.contains("Settings/SittingDuration"), support::data::readFile(settings).constData());
        QVERIFY2(!ini.value("State/StateMachine").toByteArray().isEmpty(),
                 support::data::readFile(settings).constData());
        QCOMPARE(home.logLines().filter(QStringLiteral("is written without a lock: ")).size(), 1);
        QVERIFY(!QFileInfo::exists(settings + QStringLiteral(".lock")));
    }

    // A quit while a second instance holds the settings lock and does not let go (stopped): the
    // lock is waited for once, not at each write of the quit, and the posture is stored all the same.
    void quitWhileTheSettingsLockIsHeldStoresThePosture()
    {
        const support::ProgramHome home;
        const QString settings = home.settingsFilePath();
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("core: language=")), qPrintable(log()), 60000);
        const support::StoppedLockHolder holder(QStringLiteral(POSTURA_SETTINGS_WRITER), settings, home.environment());
        QVERIFY(holder.isHolding());
        QCOMPARE(QSettings(settings, QSettings::IniFormat).value("State/StateMachine").toByteArray(), QByteArray());

        apptest::askToQuit(home.environment());
        QVERIFY(ended(program, 60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QSettings ini(settings, QSettings::IniFormat);
        QVERIFY2(!ini.value("State/StateMachine").toByteArray().isEmpty(),
                 support::data::readFile(settings).constData());
        QCOMPARE(ini.value("Settings/UserId").toString(), home.userId());
        QVERIFY2(home.logLines().filter(QStringLiteral("is written without its lock at the quit: ")).size() == 1,
                 qPrintable(log()));
    }

    // Another program edits settings.ini while the program runs, just after the start has first
    // saved it; the program then saves its own changes: the start's, and past the settings' cache
    // expiry the quit's (record and posture). What the other program wrote, and the program did not
    // change, stays beside the program's own changes.
    void anOutsideEditOfTheSettingsStays_data()
    {
        QTest::addColumn<bool>("terminated");
        QTest::newRow("quit by a second start") << false;
        QTest::newRow("ended by SIGTERM") << true;
    }

    void anOutsideEditOfTheSettingsStays()
    {
        QFETCH(bool, terminated);
        const support::ProgramHome home;
        const QString settings = home.settingsFilePath();
        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("core: language=")), qPrintable(log()), 60000);
        // The start completes the record from the configuration and writes it.
        QTRY_VERIFY_WITH_TIMEOUT(QSettings(settings, QSettings::IniFormat).contains("Settings/SittingDuration"),
                                 apptest::kStepMs);
        {
            // Keys the program leaves as they are.
            QSettings other(settings, QSettings::IniFormat);
            QCOMPARE(other.value("Settings/UserWeight").toUInt(), 75U);
            QCOMPARE(other.value("Settings/HotkeyEnabled").toBool(), false);
            other.setValue("Settings/UserWeight", 99);
            other.setValue("Settings/HotkeyEnabled", true);
            other.setValue("Other/Key", QStringLiteral("kept"));
        }
        // Past the cache's expiry, so that the program's next access finds the file changed.
        QTest::qWait(data::StoreBase::kLoadExpiryMs + 2000);
        if (terminated)
            QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
        else
            apptest::askToQuit(home.environment());
        QVERIFY(ended(program, apptest::kStepMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QSettings ini(settings, QSettings::IniFormat);
        const QByteArray text = support::data::readFile(settings);
        QCOMPARE(ini.value("Settings/UserWeight").toUInt(), 99U);
        QCOMPARE(ini.value("Settings/HotkeyEnabled").toBool(), true);
        QCOMPARE(ini.value("Other/Key").toString(), QStringLiteral("kept"));
        // The program's own: the configuration's durations and the posture of the quit.
        const QSettings configuration(QFileInfo(QStringLiteral(POSTURA_EXECUTABLE)).dir().filePath("configuration.ini"),
                                      QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), configuration.value("SittingDuration").toUInt());
        QVERIFY2(!ini.value("State/StateMachine").toByteArray().isEmpty(), text.constData());
        QCOMPARE(ini.value("Settings/UserId").toString(), home.userId());
    }

    // An environment file saved by a Windows editor (a byte order mark, a comment, then the data
    // location): the data file is made where it says, not in the standard folder.
    void environmentFileWithAByteOrderMarkPlacesTheDataFile()
    {
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = copyProgram(folder);
        QVERIFY(!executable.isEmpty());
        const QString location = folder.filePath(QStringLiteral("history"));
        QFile environment(folder.filePath(QStringLiteral("environment.ini")));
        QVERIFY(environment.open(QIODevice::WriteOnly));
        environment.write("\xEF\xBB\xBF; where the history is kept\r\nDataLocation=" + QFile::encodeName(location) +
                          "\r\n");
        environment.close();
        const QString dataFile = QStringLiteral("%1/%2.ptad").arg(location, home.userId());

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(dataFile) || QFile::exists(home.dataFilePath()),
                                  qPrintable(home.logLines().join(QLatin1Char('\n'))), 20000);
        QVERIFY2(quitSoonAfterTheStart(home.environment(), executable, program),
                 "postura -q did not end the running program");
        QVERIFY2(QFile::exists(dataFile), qPrintable(dataFile));
        QVERIFY(!QFile::exists(home.dataFilePath()));
    }

    // A data folder that takes no new file, holding a data file this user may write: the start goes
    // on, and the usage that cannot be written (SQLite makes no journal there) is kept while the
    // program runs, said once, and counted as lost at the quit.
    void dataFolderWithoutNewFilesStartsTheProgram()
    {
        support::ProgramHome home;
        UsageWriter writer(home);
        // As an earlier run left it, so that the log can be written.
        QFile log(home.logFilePath());
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        const support::ReadOnlyFolder noNewFiles(home.dataFolder(), support::ReadOnlyFolder::Contents::KeptWritable);
        if (!noNewFiles.failure().isEmpty())
            QSKIP(qPrintable(noNewFiles.failure()));

        QVERIFY(writer.start());
        const QString failure = QStringLiteral("The usage data could not be written to %1 (This user may not make a "
                                               "new file in its folder %2.); ")
                                    .arg(home.dataFilePath(), home.dataFolder());
        QVERIFY2(writer.waitFor(failure, 20000), qPrintable(writer.said().right(3000)));
        const QStringList refused = writer.said().split(QLatin1Char('\n')).filter(QStringLiteral("Start refused: "));
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
        QCOMPARE(writer.program().state(), QProcess::Running);
        apptest::quit(home.environment(), writer.program());
        const QString all = writer.said();
        static const QRegularExpression kept(QStringLiteral("\\d+ rows are kept and written at the next persist\\."));
        static const QRegularExpression lost(QStringLiteral("\\d+ rows are lost\\."));
        QStringList failures;
        for (const QString& line : all.split(QLatin1Char('\n'))) {
            // In the log, or on standard error where the log could not take it: never both.
            if (line.contains(failure))
                failures << line.mid(line.indexOf(failure) + failure.size());
        }
        QVERIFY2(failures.size() == 2, qPrintable(all.right(4000)));
        QVERIFY2(kept.match(failures.first()).hasMatch(), qPrintable(failures.first()));
        QVERIFY2(lost.match(failures.last()).hasMatch(), qPrintable(failures.last()));
    }

    // Usage that cannot be written because of the disk: the line names what the disk said, not a
    // held or damaged file.
    void usageThatCannotBeWrittenNamesTheDisksReason_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason"); // %1, where it stands, is the data folder
        const QString full = QStringLiteral("The disk that holds the folder %1 is full.");
        const QString quota = QStringLiteral("This user's disk quota on the disk that holds the folder %1 is used up.");
        const QString failed =
            QStringLiteral("The disk reported an error while the file was written: ") + qt_error_string(EIO) + '.';
        for (const char* call : {"pwrite64", "fdatasync"}) {
            const QString name = QLatin1String(call);
            QTest::newRow(qPrintable(name + QStringLiteral(", disk full"))) << name << "ENOSPC" << full;
            QTest::newRow(qPrintable(name + QStringLiteral(", quota reached"))) << name << "EDQUOT" << quota;
            QTest::newRow(qPrintable(name + QStringLiteral(", I/O error"))) << name << "EIO" << failed;
        }
    }

    void usageThatCannotBeWrittenNamesTheDisksReason()
    {
        QFETCH(QString, call);
        QFETCH(QString, error);
        QFETCH(QString, reason);
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        support::ProgramHome home;
        UsageWriter writer(home);
        QVERIFY(writer.start({support::strace(), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                              QStringLiteral("/dev/null"), QStringLiteral("-e"),
                              QStringLiteral("inject=%1:error=%2").arg(call, error)}));
        const QString failure = QStringLiteral("The usage data could not be written to %1 (").arg(home.dataFilePath());
        QVERIFY2(writer.waitFor(failure, 30000), qPrintable(writer.said().right(3000)));
        const QString all = writer.said();
        const int start = all.indexOf(failure) + failure.size();
        QCOMPARE(all.mid(start, all.indexOf(QStringLiteral("); "), start) - start),
                 QString(reason).replace(QStringLiteral("%1"), QDir::toNativeSeparators(home.dataFolder())));
    }

    // A hand-over ("postura -q", a second start) reads and writes no settings, and with nothing
    // to hand over to, "postura -q" ends at once: with the settings on a share that is not
    // mounted, no folder of the share's spelling is made (Linux reads "//server/share" as
    // "/server/share"), and every folder stays as it was. "postura -q" ends a start whose box is
    // up, as the end of the session does.
    void aHandOverMakesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("boxUp"); // a first start shows its box about the share meanwhile
        QTest::newRow("postura -q, nothing running") << QStringList{QStringLiteral("-q")} << false;
        QTest::newRow("postura -q while the start's box is up") << QStringList{QStringLiteral("-q")} << true;
        QTest::newRow("a second start while the start's box is up") << QStringList() << true;
    }

    void aHandOverMakesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, boxUp);
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = copyProgram(folder);
        QVERIFY(!executable.isEmpty());
        // A share path that Linux reads as a folder of this test's: "//tmp/<name>/p".
        QTemporaryDir server;
        const QString share = QLatin1Char('/') + server.filePath(QStringLiteral("p"));
        QVERIFY2(share.startsWith(QLatin1String("//")) && !share.startsWith(QLatin1String("///")), qPrintable(share));
        QVERIFY(support::data::writeFile(folder.filePath(QStringLiteral("environment.ini")),
                                         "SettingsLocation=" + QFile::encodeName(share) + '\n'));

        QProcess first;
        const auto stopFirst = qScopeGuard([&first]() {
            if (first.state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
                first.waitForFinished(apptest::kStepMs);
            }
        });
        if (boxUp) {
            first.setProcessEnvironment(home.environment());
            first.start(executable, QStringList());
            QVERIFY2(first.waitForStarted(apptest::kStepMs), qPrintable(first.errorString()));
            const auto refused = [&home]() {
                return !home.logLines().filter(QStringLiteral("Start refused: ")).isEmpty();
            };
            QTRY_VERIFY_WITH_TIMEOUT(refused() || first.state() == QProcess::NotRunning, apptest::kStepMs);
            QCOMPARE(first.state(), QProcess::Running);
        }
        // A second start takes the instance lock beside the running one's socket for a moment, as
        // two starts at once must not both run; "postura -q" makes nothing there either.
        const QString homeTree = arguments.isEmpty() ? home.path() + QStringLiteral("/.local") : home.path();
        const QByteArray homeBefore = treeListing(homeTree);
        const QByteArray serverBefore = treeListing(server.path());
        const QByteArray installBefore = treeListing(folder.path());

        QProcess second;
        second.setProcessEnvironment(home.environment());
        second.start(executable, arguments);
        QVERIFY2(second.waitForStarted(apptest::kStepMs), qPrintable(second.errorString()));
        const bool endedAlone = second.waitForFinished(apptest::kStepMs);
        if (!endedAlone) {
            ::kill(static_cast<pid_t>(second.processId()), SIGTERM);
            second.waitForFinished(apptest::kStepMs);
        }
        QVERIFY2(endedAlone, "it waited, as for the answer to a box");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const bool quitAsked = boxUp && arguments.contains(QStringLiteral("-q"));
        if (quitAsked) {
            QVERIFY2(first.waitForFinished(apptest::kStepMs), "the box stayed up");
            QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        }
        QCOMPARE(treeListing(server.path()), serverBefore);
        // The start that ends says so in its log and takes its instance socket with it.
        if (!quitAsked)
            QCOMPARE(treeListing(homeTree), homeBefore);
        QCOMPARE(treeListing(folder.path()), installBefore);
        if (boxUp && !quitAsked)
            QCOMPARE(first.state(), QProcess::Running);
    }

    // With nothing of the program's in the home (no data folder, no runtime folder, so the instance
    // socket would lie under ~/.cache): "postura -q" and "postura -u" find nothing to hand over to
    // and end, and a command line that is refused prints the usage and ends; none of them makes a
    // folder or writes a log.
    void aStartThatEndsAtOnceLeavesABareHomeBare_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("postura -q") << QStringList{QStringLiteral("-q")} << 0;
        QTest::newRow("postura -u") << QStringList{QStringLiteral("-u")} << 0;
        QTest::newRow("an unknown option") << QStringList{QStringLiteral("--no-such-option")} << 1;
    }

    void aStartThatEndsAtOnceLeavesABareHomeBare()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const support::ProgramHome home;
        QVERIFY(QDir(home.path() + QStringLiteral("/.local")).removeRecursively());
        QProcessEnvironment environment = home.environment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QByteArray before = treeListing(home.path());

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), arguments);
        QVERIFY(program.waitForFinished(apptest::kStepMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QCOMPARE(treeListing(home.path()), before);
        if (exitCode != 0)
            QVERIFY(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("--quit, -q")));
    }

    // The settings, the data or the collection folder on a share whose server has stopped
    // answering: a start that hands over to the running instance, or finds none to hand over to,
    // reaches none of it and ends.
    void aHandOverReachesNoShare_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("running"); // an instance runs, started while the share answered
        for (const char* key : {"SettingsLocation", "DataLocation"}) {
            const QString name = QLatin1String(key);
            QTest::newRow(qPrintable(name + QStringLiteral(", postura -q, nothing running")))
                << QByteArray(key) << QStringList{QStringLiteral("-q")} << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", postura -u, nothing running")))
                << QByteArray(key) << QStringList{QStringLiteral("-u")} << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", a second start")))
                << QByteArray(key) << QStringList() << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", postura -u while running")))
                << QByteArray(key) << QStringList{QStringLiteral("-u")} << true;
        }
        QTest::newRow("RemoteDataLocation, postura -q, nothing running")
            << QByteArray("RemoteDataLocation") << QStringList{QStringLiteral("-q")} << false;
        QTest::newRow("RemoteDataLocation, a second start")
            << QByteArray("RemoteDataLocation") << QStringList() << true;
    }

    void aHandOverReachesNoShare()
    {
        QFETCH(QByteArray, key);
        QFETCH(QStringList, arguments);
        QFETCH(bool, running);
        if (::geteuid() != 0)
            QSKIP("bindfs in the foreground with a view for every user needs root here.");
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = copyProgram(folder);
        QVERIFY(!executable.isEmpty());
        QTemporaryDir server;
        const QString mount = home.path() + QStringLiteral("/gvfs/smb-share:server=srv,share=pub");
        QVERIFY(QDir().mkpath(mount));
        QVERIFY(QDir().mkpath(server.filePath(QStringLiteral("p"))));
        if (key == "SettingsLocation")
            QVERIFY(QFile::rename(home.settingsFilePath(), server.filePath(QStringLiteral("p/settings.ini"))));
        if (key == "RemoteDataLocation") {
            QFile configuration(folder.filePath(QStringLiteral("configuration.ini")));
            QVERIFY(configuration.open(QIODevice::Append));
            configuration.write("\nRemoteDataLocation=//srv/pub/p\n");
        } else {
            QVERIFY(
                support::data::writeFile(folder.filePath(QStringLiteral("environment.ini")), key + "=//srv/pub/p\n"));
        }
        support::FuseView share(server.path(), mount);
        if (!share.failure().isEmpty())
            QSKIP(qPrintable(share.failure()));

        QProcess first;
        const auto stopFirst = qScopeGuard([&first, &share]() {
            share.resume();
            if (first.state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
                first.waitForFinished(apptest::kStepMs);
            }
        });
        if (running) {
            first.setProcessEnvironment(home.environment());
            first.start(executable, QStringList());
            QVERIFY2(first.waitForStarted(apptest::kStepMs), qPrintable(first.errorString()));
            const auto started = [&home]() {
                return !home.logLines().filter(QStringLiteral("core: language=")).isEmpty();
            };
            QTRY_VERIFY_WITH_TIMEOUT(started() || first.state() == QProcess::NotRunning, apptest::kStepMs);
            QVERIFY2(first.state() == QProcess::Running, qPrintable(home.logLines().join(QLatin1Char('\n'))));
        }
        QVERIFY(share.stop());

        QProcess second;
        second.setProcessEnvironment(home.environment());
        second.start(executable, arguments);
        QVERIFY2(second.waitForStarted(apptest::kStepMs), qPrintable(second.errorString()));
        const bool endedAlone = second.waitForFinished(apptest::kStepMs);
        if (!endedAlone) {
            share.resume();
            second.waitForFinished(apptest::kStepMs);
        }
        QVERIFY2(endedAlone, "it waited for the share");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    // A fault of the data file while the program runs is said once, when it first happens, however
    // many persists meet it again: neither its knock-ons (a savepoint, a rollback) nor its return
    // at the next persist add a line.
    void aFaultOfTheDataFileIsSaidOnce_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("full disk") << "full disk";
        QTest::newRow("made read-only while running") << "read-only";
    }

    void aFaultOfTheDataFileIsSaidOnce()
    {
        QFETCH(QString, fault);
        const bool full = fault == QLatin1String("full disk");
        if (full && support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        core::Resources_::instance().initialize();
        support::ProgramHome home;
        QTemporaryDir folder;
        // "failed again" is a DEBUG line: it counts the persists that met the fault.
        const QString executable = programWithLogConfiguration(folder, "level=\"SYSTEM\"", "level=\"DEBUG\"");
        QVERIFY(!executable.isEmpty());
        // Beside the log, not with it: a read-only data folder leaves the log writable.
        const QString dataFolder = home.path() + QStringLiteral("/history");
        QVERIFY(QDir().mkpath(dataFolder));
        QVERIFY(support::data::writeFile(folder.filePath(QStringLiteral("environment.ini")),
                                         "DataLocation=" + QFile::encodeName(dataFolder) + '\n'));
        const QString dataFile = QStringLiteral("%1/%2.ptad").arg(dataFolder, home.userId());
        QVERIFY(data::Database(dataFile).open());
        data::Database(dataFile).close();
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QStringLiteral("300"));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        QStringList command{executable};
        if (full)
            command = QStringList{support::strace(),
                                  QStringLiteral("-f"),
                                  QStringLiteral("-qq"),
                                  QStringLiteral("-o"),
                                  QStringLiteral("/dev/null"),
                                  QStringLiteral("-e"),
                                  QStringLiteral("inject=pwrite64:error=ENOSPC"),
                                  executable};
        program.start(command.takeFirst(), command);
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        // Told to quit as a user would: a SIGTERM would reach strace, not the program it runs.
        const auto stop = qScopeGuard([&program, &home]() {
            if (program.state() == QProcess::NotRunning)
                return;
            QProcess quitting;
            quitting.setProcessEnvironment(home.environment());
            quitting.start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
            quitting.waitForFinished(apptest::kStepMs);
            if (!program.waitForFinished(apptest::kStepMs))
                program.kill();
        });
        QString standardError;
        const auto said = [&]() {
            standardError += QString::fromLocal8Bit(program.readAllStandardError());
            return home.logLines().join(QLatin1Char('\n')) + QLatin1Char('\n') + standardError;
        };
        std::unique_ptr<support::ReadOnlyFolder> readOnly;
        if (!full) {
            // Written once as it should be, then the folder goes read-only under the program.
            const auto persisted = [&]() { return said().contains(QStringLiteral("Persisting daily usage")); };
            QTRY_VERIFY2_WITH_TIMEOUT(persisted(), qPrintable(said().right(3000)), apptest::kStepMs);
            readOnly = std::make_unique<support::ReadOnlyFolder>(dataFolder,
                                                                 support::ReadOnlyFolder::Contents::KeptUnwritable);
            if (!readOnly->failure().isEmpty())
                QSKIP(qPrintable(readOnly->failure()));
        }
        const auto again = [&]() { return said().count(QStringLiteral("failed again;")); };
        QTRY_VERIFY2_WITH_TIMEOUT(again() >= 5 || program.state() == QProcess::NotRunning,
                                  qPrintable(said().right(3000)), apptest::kStepMs);
        QVERIFY2(again() >= 5, qPrintable(said().right(3000)));
        QStringList errors = said().split(QLatin1Char('\n')).filter(QStringLiteral("[ERROR]"));
        // Only the data file's own layers count: a copied program without a display or translations
        // says so too.
        errors = errors.filter(QRegularExpression(QStringLiteral("\\[ERROR\\] (data|analysis|gui\\.widget)\\.")));
        QVERIFY2(errors.size() == 1, qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY2(errors.first().contains(QStringLiteral("The usage data could not be written to %1 (").arg(dataFile)),
                 qPrintable(errors.first()));
    }

    // A start refused at its checks writes nothing to the data file while its box waits, and says
    // nothing about usage it would keep: it has recorded none.
    void aRefusedStartWritesNothingToTheDataFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("configuration.ini missing") << "configuration.ini";
        QTest::newRow("ptalog.xml missing") << "ptalog.xml";
        QTest::newRow("data file on a read-only disk") << "read-only";
    }

    void aRefusedStartWritesNothingToTheDataFile()
    {
        QFETCH(QString, cause);
        core::Resources_::instance().initialize();
        support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = copyProgram(folder);
        QVERIFY(!executable.isEmpty());
        const QString dataFolder = home.path() + QStringLiteral("/history");
        QVERIFY(QDir().mkpath(dataFolder));
        QVERIFY(support::data::writeFile(folder.filePath(QStringLiteral("environment.ini")),
                                         "DataLocation=" + QFile::encodeName(dataFolder) + '\n'));
        const QString dataFile = QStringLiteral("%1/%2.ptad").arg(dataFolder, home.userId());
        QVERIFY(data::Database(dataFile).open());
        data::Database(dataFile).close();
        std::unique_ptr<support::ReadOnlyFolder> readOnly;
        if (cause == QLatin1String("read-only")) {
            readOnly = std::make_unique<support::ReadOnlyFolder>(dataFolder,
                                                                 support::ReadOnlyFolder::Contents::KeptUnwritable);
            if (!readOnly->failure().isEmpty())
                QSKIP(qPrintable(readOnly->failure()));
        } else {
            QVERIFY(QFile::remove(folder.filePath(cause)));
        }
        const QByteArray before = fileState(dataFile);
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QStringLiteral("200"));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto stop = qScopeGuard([&program]() {
            if (program.state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
                program.waitForFinished(apptest::kStepMs);
            }
        });
        const auto refused = [&home]() { return !home.logLines().filter(QStringLiteral("Start refused: ")).isEmpty(); };
        QTRY_VERIFY2_WITH_TIMEOUT(refused(), qPrintable(home.logLines().join(QLatin1Char('\n'))), apptest::kStepMs);
        // The box waits: some twenty-five persist intervals pass meanwhile.
        QTest::qWait(5000);
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(apptest::kStepMs));
        const QString said =
            home.logLines().join(QLatin1Char('\n')) + QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(!said.contains(QStringLiteral("rows are")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("The usage data could not be written")), qPrintable(said));
        readOnly.reset();
        QCOMPARE(fileState(dataFile), before);
    }

    // A hand-over to the running instance writes nothing to its log, and the log's lines stay in
    // the order they were written: one start and one end of the one instance that ran.
    void aHandOverWritesNothingToTheLog_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("postura -q") << QStringList{QStringLiteral("-q")};
        QTest::newRow("a second start") << QStringList();
        QTest::newRow("postura -u") << QStringList{QStringLiteral("-u")};
    }

    void aHandOverWritesNothingToTheLog()
    {
        QFETCH(QStringList, arguments);
        const support::ProgramHome home;
        QTemporaryDir folder;
        // Every line of the running instance, so that it has lines waiting in memory.
        const QString executable = programWithLogConfiguration(folder, "level=\"SYSTEM\"", "level=\"TRACE\"");
        QVERIFY(!executable.isEmpty());
        QProcess first;
        first.setProcessEnvironment(home.environment());
        first.start(executable, QStringList());
        QVERIFY2(first.waitForStarted(apptest::kStepMs), qPrintable(first.errorString()));
        const auto running = [&home]() { return home.logLines().filter(QStringLiteral("core: language=")).size(); };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, apptest::kStepMs);

        QProcess second;
        second.setProcessEnvironment(home.environment());
        second.start(executable, arguments);
        QVERIFY(second.waitForFinished(apptest::kStepMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        if (first.state() != QProcess::NotRunning)
            apptest::quit(home.environment(), first);
        QVERIFY(ended(first, apptest::kStepMs));
        QCOMPARE(first.exitCode(), 0);

        const QStringList lines = home.logLines();
        QCOMPARE(lines.filter(QStringLiteral("core: Application startup.")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("core: Application shutdown.")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("core: language=")).size(), 1);
        // Lines with a time: "2026-12-16T22:13:30 [SYSTEM] core: ...".
        QString previous;
        for (const QString& line : lines) {
            if (line.isEmpty())
                continue;
            const QString time = line.left(19);
            QVERIFY2(time >= previous, qPrintable(lines.join(QLatin1Char('\n'))));
            previous = time;
        }
    }

    // The settings on a share that goes away while the program runs (its mount point folder stays
    // or goes; here the desktop's mount of it, which goes): nothing is made where the share was,
    // the changes wait in memory, one line says why, and once the share is back they are saved.
    void aSettingsShareThatGoesAwayGetsNoLocalCopy()
    {
        core::Resources_::instance().initialize();
        const support::ProgramHome home;
        QTemporaryDir folder;
        // The saves' lines, to tell when the start's change has been tried.
        const QString executable = programWithLogConfiguration(folder, "level=\"SYSTEM\"", "level=\"DEBUG\"");
        QVERIFY(!executable.isEmpty());
        // The desktop's mount of //srv/pub, found in the runtime folder as gvfs makes it.
        const QString gvfs = home.path() + QStringLiteral("/gvfs");
        const QString mount = gvfs + QStringLiteral("/smb-share:server=srv,share=pub");
        const QString away = home.path() + QStringLiteral("/unmounted");
        const QString settingsPath = mount + QStringLiteral("/p/settings.ini");
        QVERIFY(QDir().mkpath(mount + QStringLiteral("/p")));
        QVERIFY(QFile::rename(home.settingsFilePath(), settingsPath));
        QVERIFY(support::data::writeFile(folder.filePath(QStringLiteral("environment.ini")),
                                         "SettingsLocation=//srv/pub/p\n"));
        // The start waits for a data file another program holds: the share goes meanwhile, before
        // the start makes its changes (the installation's durations for a new desk user).
        QVERIFY(data::Database(home.dataFilePath()).open());
        DataFileHold hold(home.dataFilePath());
        QVERIFY2(hold.isHeld(), qPrintable(hold.failure()));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto stop = qScopeGuard([&program]() {
            if (program.state() != QProcess::NotRunning) {
                ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
                program.waitForFinished(apptest::kStepMs);
            }
        });
        const auto log = [&home]() { return home.logLines().join(QLatin1Char('\n')); };
        QTRY_VERIFY2_WITH_TIMEOUT(log().contains(QStringLiteral("is in use by another program")), qPrintable(log()),
                                  apptest::kStepMs);
        QVERIFY(QFile::rename(mount, away));
        QVERIFY(hold.release());
        const QString gone = QStringLiteral("the network folder //srv/pub/p/ cannot be reached");
        const auto made = [&gvfs]() { return QDir(gvfs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); };
        // The start's change is written 5 s after it was made, which the controller's start follows.
        const auto changeTried = [&home]() {
            const QStringList lines = home.logLines();
            const int started =
                lines.indexOf(QRegularExpression(QStringLiteral(".*Applying settings to the state machine.*")));
            return started >= 0 &&
                   lines.indexOf(QRegularExpression(QStringLiteral(".*Saving settings\\.$")), started) > started;
        };
        // The log is written in batches: second starts, each a few lines of the running instance's,
        // bring the lines out.
        for (int poke = 0; poke < 200 && !changeTried() && program.state() == QProcess::Running; ++poke) {
            QProcess second;
            second.setProcessEnvironment(home.environment());
            second.start(executable, QStringList());
            QVERIFY(second.waitForFinished(apptest::kStepMs));
            if (!changeTried())
                QTest::qWait(500);
        }
        QVERIFY2(changeTried(), qPrintable(log()));
        QCOMPARE(made(), QStringList());
        QCOMPARE(program.state(), QProcess::Running);

        // Back again: the quit saves what waited.
        QVERIFY(QFile::rename(away, mount));
        apptest::quit(home.environment(), program);
        const QSettings saved(settingsPath, QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Settings/UserId")).toString(), home.userId());
        QCOMPARE(saved.value(QStringLiteral("Settings/DeskControllerId")).toString(), QStringLiteral("1"));
        QVERIFY(!saved.value(QStringLiteral("State/StateMachine")).toByteArray().isEmpty());
        QCOMPARE(home.logLines().filter(gone).size(), 1);
    }

    // A settings.ini prepared without a user id (by an administrator) whose saves fail where it
    // lies (a file system that refuses chmod): the start, its reloads and the next starts keep
    // one copy of it at most, and its values stay the user's.
    void aPreparedSettingsFileIsCopiedOnceAtMost()
    {
        const QString strace = support::strace();
        if (strace.isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        const support::ProgramHome home;
        QVERIFY(support::data::writeFile(home.settingsFilePath(),
                                         "[Settings]\nDeskControllerId=1\nSittingDuration=33\n[State]\n"
                                         "ConfigurationProgress=100\nConfigurationVersion=2\n"));
        QVERIFY(QFile::setPermissions(home.settingsFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const auto copies = [&home]() {
            return QDir(home.dataFolder()).entryList({QStringLiteral("settings.damaged-*")}, QDir::Files);
        };
        const QStringList refuseChmod = {QStringLiteral("-f"), QStringLiteral("-qq"),
                                         QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                         QStringLiteral("-e"), QStringLiteral("trace=fchmod"),
                                         QStringLiteral("-e"), QStringLiteral("inject=fchmod:error=EPERM")};
        // Two runs where chmod is refused, then one where it is not.
        for (const bool refused : {true, true, false}) {
            QProcess program;
            program.setProcessEnvironment(home.environment());
            if (refused)
                program.start(strace, refuseChmod + QStringList{QStringLiteral(POSTURA_EXECUTABLE)});
            else
                program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
            QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
            const auto running = [&home]() { return home.logLines().filter(QStringLiteral("core: language=")); };
            const int before = running().size();
            QTRY_VERIFY_WITH_TIMEOUT(running().size() > before || program.state() == QProcess::NotRunning,
                                     apptest::kStepMs);
            apptest::askToQuit(home.environment());
            QVERIFY(ended(program, apptest::kStepMs));
            QCOMPARE(program.exitCode(), 0);
            QVERIFY2(copies().size() <= 1, qPrintable(copies().join(QLatin1Char(' '))));
        }
        const QSettings saved(home.settingsFilePath(), QSettings::IniFormat);
        const QStringList dataFiles = QDir(home.dataFolder()).entryList({QStringLiteral("*.ptad")}, QDir::Files);
        QCOMPARE(dataFiles.size(), 1);
        QCOMPARE(saved.value(QStringLiteral("Settings/UserId")).toString() + QStringLiteral(".ptad"),
                 dataFiles.first());
        QCOMPARE(saved.value(QStringLiteral("Settings/SittingDuration")).toString(), QStringLiteral("33"));
    }

    // A settings.ini or configuration.ini saved by an editor that puts a byte order mark first, on
    // a line of its own before a section or a comment: no damaged copy, no line that calls it
    // unreadable or invalid, and every value is read.
    void aByteOrderMarkIsNoDamage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("before"); // what follows the mark up to the first key
        const QByteArray mark("\xEF\xBB\xBF");
        for (const char* file : {"settings.ini", "configuration.ini"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, before a section").arg(QLatin1String(file))))
                << QString::fromLatin1(file) << mark + "\r\n";
            QTest::newRow(qPrintable(QStringLiteral("%1, before a comment").arg(QLatin1String(file))))
                << QString::fromLatin1(file) << mark + "; saved by the administrator\r\n";
        }
    }

    void aByteOrderMarkIsNoDamage()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, before);
        const support::ProgramHome home;
        QTemporaryDir folder;
        const QString executable = copyProgram(folder);
        QVERIFY(!executable.isEmpty());
        const bool settings = file == QLatin1String("settings.ini");
        const QString path = settings ? home.settingsFilePath() : folder.filePath(file);
        QByteArray text = support::data::readFile(path);
        QVERIFY(!text.isEmpty());
        // The settings keep their own durations; without a desk id they take the configuration's.
        if (settings)
            text.replace("[Settings]\n", "[Settings]\nDeskControllerId=1\nSittingDuration=33\nStandingDuration=22\n");
        else
            text = QByteArray(text).replace("SittingDuration=", "SittingDuration=33\nIgnored=") +
                   "\nStandingDuration=22\n";
        if (!settings || !text.startsWith('['))
            text.prepend("[General]\n");
        QVERIFY(support::data::writeFile(path, before + text));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.start(executable, QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto running = [&home]() { return home.logLines().filter(QStringLiteral("core: language=")).size(); };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 1, apptest::kStepMs);
        apptest::quit(home.environment(), program);

        const QStringList lines = home.logLines();
        QCOMPARE(lines.filter(QStringLiteral("could not be read")), QStringList());
        QCOMPARE(lines.filter(QStringLiteral("not a valid INI file")), QStringList());
        QCOMPARE(QDir(home.dataFolder()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files), QStringList());
        const QSettings saved(home.settingsFilePath(), QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Settings/UserId")).toString(), home.userId());
        QCOMPARE(saved.value(QStringLiteral("Settings/SittingDuration")).toString(), QStringLiteral("33"));
        QCOMPARE(saved.value(QStringLiteral("Settings/StandingDuration")).toString(), QStringLiteral("22"));
        QCOMPARE(saved.value(QStringLiteral("State/ConfigurationProgress")).toString(), QStringLiteral("100"));
    }

    // Without TZ the C library looks at the system's zone file at every local time it gives (each log
    // line has one); the program names that file in TZ as it starts, so a run reads it but once.
    void theSystemZoneFileIsReadOnce()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        if (!QFileInfo(QStringLiteral("/etc/localtime")).isFile())
            QSKIP("The system has no /etc/localtime.");
        const support::ProgramHome home;
        QProcessEnvironment environment = home.environment();
        environment.remove(QStringLiteral("TZ"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString trace = folder.filePath(QStringLiteral("trace"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral("strace"),
                      {QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=%file"), QStringLiteral("-o"),
                       trace, QStringLiteral(POSTURA_EXECUTABLE)});
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        const auto started = [&home]() { return !home.logLines().filter(QStringLiteral("core: language=")).isEmpty(); };
        QTRY_VERIFY_WITH_TIMEOUT(started() || program.state() == QProcess::NotRunning, apptest::kStepMs);
        apptest::quit(environment, program);

        QFile file(trace);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> calls = file.readAll().split('\n');
        QStringList zoneCalls;
        for (const QByteArray& call : calls) {
            if (call.contains("\"/etc/localtime\""))
                zoneCalls << QString::fromLocal8Bit(call);
        }
        const int logged = home.logLines().size();
        QVERIFY2(logged > 10, qPrintable(QString::number(logged)));
        // The program looks whether it is there and the C library reads it: nothing after that.
        QVERIFY2(zoneCalls.size() <= 3, qPrintable(zoneCalls.join(QLatin1Char('\n'))));
    }

    // Qt would abort inside the application object; the program says why and ends by itself.
    void withoutADisplayOneLineAndAnExitCode_data()
    {
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM, empty: unset
        QTest::addColumn<QString>("display");  // DISPLAY, empty: unset
        QTest::addColumn<QString>("session");  // XDG_SESSION_TYPE, empty: unset
        QTest::addColumn<QString>("line");     // after "postura: "; $XDG_RUNTIME_DIR: the home's runtime folder
        const QString notGraphical = QStringLiteral("; it runs only in a graphical desktop session.\n");
        QTest::newRow("no DISPLAY") << QString() << QString() << QString()
                                    << "no graphical display (DISPLAY is not set)" + notGraphical;
        QTest::newRow("unreachable DISPLAY")
            << QString() << ":4711" << QString() << "the graphical display :4711 cannot be reached" + notGraphical;
        QTest::newRow("xcb asked for") << "xcb" << QString() << QString()
                                       << "no graphical display (DISPLAY is not set)" + notGraphical;
        QTest::newRow("Wayland without its socket")
            << "wayland" << QString() << "wayland"
            << "no Wayland display ($XDG_RUNTIME_DIR/wayland-0 does not exist)" + notGraphical;
        QTest::newRow("Wayland session without Xwayland")
            << QString() << QString() << "wayland"
            << "this Wayland session has no Xwayland (DISPLAY is not set); it runs through Xwayland, which the desktop "
               "starts when it is installed (Debian's package \"xwayland\").\n";
    }

    void withoutADisplayOneLineAndAnExitCode()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, session);
        QFETCH(QString, line);
        const support::ProgramHome home;
        QProcessEnvironment environment = home.environment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            environment.remove(QLatin1String(name));
        if (!platform.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        if (!session.isEmpty())
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), session);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()),
                 "postura: " + line.replace(QStringLiteral("$XDG_RUNTIME_DIR"), home.path()));
        QVERIFY(program.readAllStandardOutput().isEmpty());
    }
};

POSTURA_TEST_CORE_MAIN(TestStartup)
#include "test_startup.moc"
