// The push of the data file to a collection folder in a process of its own: under an address-space
// limit, with one of its system calls failing, and killed on the way.
#include "data/Database.h"
#include "program_rig.h"
#include "support/ProcessFaults.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/data/Inspector.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {
using support::strace;

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
} // namespace

class TestDataPush : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_id;
    QString m_dataFolder;
    QString m_share;

    QString dataFile() const { return m_dataFolder + QLatin1Char('/') + m_id + QStringLiteral(".ptad"); }
    QString target() const { return m_share + QLatin1Char('/') + m_id + QStringLiteral(".ptad"); }

    // The pusher's run, through the program given first (strace) when there is one; its output.
    QString push(QProcess& process, const QStringList& through = QStringList())
    {
        const QStringList arguments = {QStringLiteral(POSTURA_DATA_PUSHER), dataFile(), target()};
        if (through.isEmpty())
            process.start(arguments.first(), arguments.mid(1));
        else
            process.start(through.first(), through.mid(1) + arguments);
        if (!process.waitForFinished(60000))
            process.kill();
        process.waitForFinished(10000);
        return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    }

    // A pusher process; one on whose file systems no file can be made without a name, unless
    // unnamedFiles.
    static std::unique_ptr<QProcess> pusher(bool unnamedFiles)
    {
        auto made = std::make_unique<support::MachineProcess>();
        made->unnamedFiles = unnamedFiles;
        return made;
    }

    // Which of its calls of the kind the pusher makes on the collected file's temporary: on the
    // file in the share, with or without its name, or else on its name.
    int callOnTheTemporary(const QString& call, bool unnamedFiles)
    {
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace"));
        push(*pusher(unnamedFiles),
             {strace(), QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"), QStringLiteral("-e"),
              QStringLiteral("trace=") + call, QStringLiteral("-o"), trace});
        const int onTheFile = support::tracedCallNumber(trace, QFile::encodeName(m_share) + "/");
        return onTheFile > 0 ? onTheFile : support::tracedCallNumber(trace, "." + m_id.toLatin1() + ".ptad.");
    }

    static bool skipsWithout(bool unnamedFiles) { return !unnamedFiles && !support::canRefuseUnnamedFiles(); }

private slots:
    void init()
    {
        m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_dataFolder = m_root.filePath(m_id + QStringLiteral("-data"));
        m_share = m_root.filePath(m_id + QStringLiteral("-share"));
        QVERIFY(QDir().mkpath(m_dataFolder));
        QVERIFY(QDir().mkpath(m_share));
        data::Database db(dataFile());
        QVERIFY(db.open());
        QVERIFY(db.insertUserInformation({m_id, QStringLiteral("Ada"), QString(), QStringLiteral("token-1")}));
        db.close();
    }

    // A few hundred MiB above what the pusher takes before it pushes are plenty for a data file of
    // a few KiB: the push reserves no more than the file holds.
    void aPushFitsInALimitedAddressSpace()
    {
        QProcess measured;
        const QString first = push(measured);
        QCOMPARE(measured.exitCode(), 0);
        QVERIFY2(first.contains(QStringLiteral("pushed")), qPrintable(first));
        const qint64 usual = first.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 1).toLongLong();
        QVERIFY2(usual > 0, qPrintable(first));
        QVERIFY(QFile::remove(target()));

        support::LimitedProcess limited;
        limited.limit = rlim_t(usual + (qint64(300) << 20));
        const QString output = push(limited);
        QVERIFY2(limited.exitStatus() == QProcess::NormalExit && limited.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("pushed")), qPrintable(output));
        QVERIFY(QFileInfo(target()).isFile());
    }

    // Started with descriptors 0, 1 and 2 closed, the pusher's first database open would get one of
    // them: SQLite holds it with /dev/null and opens the database all the same.
    void aPushRunsWithoutStandardDescriptors()
    {
        QProcess pusher;
        push(pusher,
             {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" <&- >&- 2>&-")});
        QCOMPARE(pusher.exitCode(), 0);
        QVERIFY(QFileInfo(target()).isFile());
    }

    // The write of the collected file fails at one call: the push says that call's error, and
    // nothing is left of it on the share, with a file made without a name or with one.
    void aFailedCallGivesItsOwnError_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("unnamedFiles");
        for (const bool unnamedFiles : {true, false}) {
            const char* kind = unnamedFiles ? "unnamed" : "named";
            QTest::addRow("close, %s", kind) << "close" << EIO << unnamedFiles;
            QTest::addRow("fsync, %s", kind) << "fsync" << EIO << unnamedFiles;
            QTest::addRow("write, %s", kind) << "write" << ENOSPC << unnamedFiles;
            QTest::addRow("rename, %s", kind) << "renameat" << EACCES << unnamedFiles;
        }
    }

    void aFailedCallGivesItsOwnError()
    {
        QFETCH(QString, call);
        QFETCH(int, error);
        QFETCH(bool, unnamedFiles);
        if (strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        if (skipsWithout(unnamedFiles))
            QSKIP("Files without a name cannot be refused on this architecture.");
        const int at = callOnTheTemporary(call, unnamedFiles);
        QVERIFY2(at > 0, qPrintable(call));
        QVERIFY(QFile::remove(target()));
        const std::unique_ptr<QProcess> failing = pusher(unnamedFiles);
        const QString output = push(*failing, {strace(), QStringLiteral("-f"), QStringLiteral("-qq"),
                                               QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                               QStringLiteral("inject=%1:error=%2:when=%3")
                                                   .arg(call, QString::fromLatin1(strerrorname_np(error)))
                                                   .arg(at)});
        QCOMPARE(failing->exitCode(), 1);
        QVERIFY2(output.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(output));
        QCOMPARE(namesIn(m_share), QStringList());
    }

    // Where a file without a name cannot be given one (no /proc, no privilege to link a
    // descriptor), the push writes a named file as where there are none.
    void aPushWhoseFileCannotBeLinkedWritesANamedOne()
    {
        if (strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        QProcess linkless;
        const QString output = push(linkless, {strace(), QStringLiteral("-f"), QStringLiteral("-qq"),
                                               QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                               QStringLiteral("inject=linkat:error=EPERM")});
        QVERIFY2(linkless.exitCode() == 0, qPrintable(output));
        QCOMPARE(namesIn(m_share), QStringList{QFileInfo(target()).fileName()});
        data::Database db(target());
        QVERIFY(db.open());
        QVERIFY(db.integrityCheck());
    }

    // Files in the share and beside the data file that the pusher did not make stay, whatever their
    // names look like: another computer's push writing at the same time among them.
    void aPushLeavesWhatItDidNotMake_data()
    {
        // In the names: %1 the user id, %2 a process of this computer that has ended.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inTheShare");
        QTest::newRow("a copy with a year") << ".%1.ptad.2024.bak" << true;
        QTest::newRow("a copy with a number") << ".%1.ptad.99999.orig" << true;
        QTest::newRow("another computer's push") << ".%1.ptad.~postura~desk-17~%2~k3j9" << true;
        QTest::newRow("another computer's push, named as before") << ".%1.ptad.%2.k3j9" << true;
        QTest::newRow("a snapshot with a year") << ".snapshot.ptad.2024.bak" << false;
        QTest::newRow("another computer's snapshot") << ".snapshot.ptad.~postura~desk-17~%2~k3j9" << false;
    }

    void aPushLeavesWhatItDidNotMake()
    {
        QFETCH(QString, name);
        QFETCH(bool, inTheShare);
        const qint64 ended = support::endedProcessId();
        QVERIFY(ended > 0);
        name.replace(QLatin1String("%1"), m_id).replace(QLatin1String("%2"), QString::number(ended));
        const QString path = (inTheShare ? m_share : m_dataFolder) + QLatin1Char('/') + name;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("mine\n") == 5);
        }
        QProcess pushed;
        const QString output = push(pushed);
        QVERIFY2(pushed.exitCode() == 0, qPrintable(output));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QCOMPARE(file.readAll(), QByteArray("mine\n"));
    }

    // A push killed while it writes leaves its snapshot in the data folder and, where files cannot
    // be made without a name, its temporary file on the share, all private and named after this
    // computer; the next push takes them away.
    void theNextPushRemovesWhatAKilledOneLeft_data()
    {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::newRow("unnamed files") << true;
        QTest::newRow("no unnamed files") << false;
    }

    void theNextPushRemovesWhatAKilledOneLeft()
    {
        QFETCH(bool, unnamedFiles);
        if (strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        if (skipsWithout(unnamedFiles))
            QSKIP("Files without a name cannot be refused on this architecture.");
        const int at = callOnTheTemporary(QStringLiteral("fsync"), unnamedFiles);
        QVERIFY(at > 0);
        QVERIFY(QFile::remove(target()));
        const QStringList before = namesIn(m_dataFolder);
        push(*pusher(unnamedFiles),
             {strace(), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
              QStringLiteral("-e"), QStringLiteral("inject=fsync:signal=KILL:when=%1").arg(at)});
        QStringList left;
        for (const QString& name : namesIn(m_share))
            left << m_share + QLatin1Char('/') + name;
        for (const QString& name : namesIn(m_dataFolder)) {
            if (!before.contains(name))
                left << m_dataFolder + QLatin1Char('/') + name;
        }
        const QString computer = QStringLiteral(".ptad.~postura~%1~").arg(support::computerInFileNames());
        QStringList expected = {m_dataFolder + QStringLiteral("/.snapshot") + computer};
        if (!unnamedFiles)
            expected.prepend(m_share + QStringLiteral("/.") + m_id + computer);
        QCOMPARE(left.size(), expected.size());
        for (int i = 0; i < left.size(); ++i) {
            QVERIFY2(left.at(i).startsWith(expected.at(i)), qPrintable(left.join('\n')));
            struct stat info;
            QCOMPARE(::lstat(QFile::encodeName(left.at(i)).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 07777), 0600);
        }

        QProcess next;
        const QString output = push(next);
        QVERIFY2(next.exitCode() == 0, qPrintable(output));
        QCOMPARE(namesIn(m_share), QStringList{QFileInfo(target()).fileName()});
        QCOMPARE(namesIn(m_dataFolder), before);
    }

    // A push killed right after it took another computer's rows into the data file, at the removal
    // of its copy of the collected file, before any figures were made from them: the program's
    // next start makes the figures of the day those rows belong to from all of its rows.
    void rowsTakenInBeforeAKillHaveTheirFiguresAtTheNextStart()
    {
        if (strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        support::ProgramHome home;
        m_id = home.userId();
        m_dataFolder = home.dataFolder();
        const QDate yesterday = QDate::currentDate().addDays(-1);
        const auto at = [&yesterday](int hour, int minute) { return QDateTime(yesterday, QTime(hour, minute)); };
        {
            // Ten minutes of yesterday on this computer, with their figures.
            data::Database db(dataFile());
            QVERIFY(db.open());
            QVERIFY(db.transaction());
            QVERIFY(db.insertComputerUse({at(9, 0), at(9, 10), 1}));
            data::record::daily::Usage usage;
            usage.Date = yesterday;
            usage.ManualSitting = usage.TotalSitting = usage.Total = 600;
            QVERIFY(db.insertDailyUsage(usage));
            data::record::daily::Breaks breaks;
            breaks.Date = yesterday;
            QVERIFY(db.insertDailyBreaks(breaks));
            QVERIFY(db.markFiguresMade());
            QVERIFY(db.commit());
            // An hour of yesterday on the other computer, in the collection folder.
            data::Database other(target());
            QVERIFY(other.open());
            QVERIFY(other.insertUserInformation({m_id, QStringLiteral("Ada"), QString(), QString()}));
            QVERIFY(other.insertComputerUse({at(13, 0), at(14, 0), 1}));
        }
        const QString pristine = m_root.filePath(m_id + QStringLiteral("-pristine"));
        QVERIFY(QFile::copy(dataFile(), pristine));

        // Which unlink removes the copy, found by a run that is not killed, on a copy of the files.
        int number = -1;
        QString call;
        for (const QString& kind : {QStringLiteral("unlink"), QStringLiteral("unlinkat")}) {
            QTemporaryDir folder;
            const QString trace = folder.filePath(QStringLiteral("trace"));
            const QString collected = m_root.filePath(m_id + QStringLiteral("-collected"));
            QFile::remove(collected);
            QVERIFY(QFile::copy(target(), collected));
            QProcess traced;
            push(traced, {strace(), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                          QStringLiteral("trace=") + kind, QStringLiteral("-o"), trace});
            QFile::remove(dataFile());
            QVERIFY(QFile::copy(pristine, dataFile()));
            QFile::remove(target());
            QVERIFY(QFile::rename(collected, target()));
            number = support::tracedCallNumber(trace, ".collected.ptad");
            if (number > 0) {
                call = kind;
                break;
            }
        }
        QVERIFY(number > 0);
        QProcess killed;
        push(killed,
             {strace(), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
              QStringLiteral("-e"), QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(number)});
        const QString figures =
            QStringLiteral("SELECT Total FROM DailyUsage WHERE Date = '%1'").arg(yesterday.toString(Qt::ISODate));
        const auto stored = [this](const QString& sql) {
            const QString rows = support::data::inspectRows(dataFile(), sql).join(QLatin1Char(','));
            support::data::closeInspector(dataFile());
            return rows;
        };
        // The rows are in, their figures are not.
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM ComputerUse")), QStringLiteral("2"));
        QCOMPARE(stored(figures), QStringLiteral("600"));

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto ended = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(10000);
            }
        });
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(stored(figures), QStringLiteral("4200"), apptest::kStepMs);
        apptest::quit(home.environment(), program);
        QCOMPARE(stored(figures), QStringLiteral("4200"));
    }
};

POSTURA_TEST_CORE_MAIN(TestDataPush)
#include "test_data_push.moc"
