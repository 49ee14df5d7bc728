// The push of the data file to a collection folder in a process of its own: under an address-space
// limit, with one of its system calls failing, and killed on the way.
#include "data/Database.h"
#include "support/ProcessFaults.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cstring>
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

    // Which of its calls of the kind the pusher makes on the collected file's temporary.
    int callOnTheTemporary(const QString& call)
    {
        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace"));
        QProcess traced;
        push(traced, {strace(), QStringLiteral("-f"), QStringLiteral("-y"), QStringLiteral("-qq"), QStringLiteral("-e"),
                      QStringLiteral("trace=") + call, QStringLiteral("-o"), trace});
        return support::tracedCallNumber(trace, "." + m_id.toLatin1() + ".ptad.");
    }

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
    // nothing is left of it on the share.
    void aFailedCallGivesItsOwnError_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("error");
        QTest::newRow("close") << "close" << EIO;
        QTest::newRow("fsync") << "fsync" << EIO;
        QTest::newRow("write") << "write" << ENOSPC;
        QTest::newRow("rename") << "renameat" << EACCES;
    }

    void aFailedCallGivesItsOwnError()
    {
        QFETCH(QString, call);
        QFETCH(int, error);
        if (strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        const int at = callOnTheTemporary(call);
        QVERIFY2(at > 0, qPrintable(call));
        QVERIFY(QFile::remove(target()));
        QProcess failing;
        const QString output = push(failing, {strace(), QStringLiteral("-f"), QStringLiteral("-qq"),
                                              QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                              QStringLiteral("inject=%1:error=%2:when=%3")
                                                  .arg(call, QString::fromLatin1(strerrorname_np(error)))
                                                  .arg(at)});
        QCOMPARE(failing.exitCode(), 1);
        QVERIFY2(output.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(output));
        QCOMPARE(namesIn(m_share), QStringList());
    }

    // A push killed while it writes leaves its temporary file on the share and its snapshot in the
    // data folder, both private; the next push takes them away.
    void theNextPushRemovesWhatAKilledOneLeft()
    {
        if (strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        const int at = callOnTheTemporary(QStringLiteral("fsync"));
        QVERIFY(at > 0);
        QVERIFY(QFile::remove(target()));
        const QStringList before = namesIn(m_dataFolder);
        QProcess killed;
        push(killed,
             {strace(), QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
              QStringLiteral("-e"), QStringLiteral("inject=fsync:signal=KILL:when=%1").arg(at)});
        QStringList left = namesIn(m_share);
        for (const QString& name : namesIn(m_dataFolder)) {
            if (!before.contains(name))
                left << m_dataFolder + QLatin1Char('/') + name;
        }
        QCOMPARE(left.size(), 2);
        QVERIFY2(left.first().startsWith(QLatin1Char('.') + m_id + QStringLiteral(".ptad.")), qPrintable(left.first()));
        for (const QString& name : left) {
            struct stat info;
            const QString path = name.startsWith(QLatin1Char('/')) ? name : m_share + QLatin1Char('/') + name;
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 07777), 0600);
        }

        QProcess next;
        const QString output = push(next);
        QVERIFY2(next.exitCode() == 0, qPrintable(output));
        QCOMPARE(namesIn(m_share), QStringList{QFileInfo(target()).fileName()});
        QCOMPARE(namesIn(m_dataFolder), before);
    }
};

POSTURA_TEST_CORE_MAIN(TestDataPush)
#include "test_data_push.moc"
