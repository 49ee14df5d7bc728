// One user on two computers: two runs of the built program, each with a machine id and a host
// name of its own (mount and UTS namespaces) and a home of its own, share the user id (one
// settings location) and push to one collection folder on one share. Neither push drops what the
// other put there, and each computer's history shows the use of both, each row once.
#include "core/Resources.h"
#include "data/Database.h"
#include "program_rig.h"
#include "support/ProcessFaults.h"
#include "support/ProgramHome.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/Inspector.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

namespace {
// The share as the desktop mounts it, in each computer's own runtime folder.
const QString kShareMount = QStringLiteral("gvfs/smb-share:server=srv,share=shr");

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool writeText(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// One computer: a home, the machine id file bound over /etc/machine-id, the host name.
struct Computer
{
    support::ProgramHome home;
    QString machineIdFile;
    QString hostName;
    QString dataFile;
    std::unique_ptr<support::MachineProcess> program;

    std::unique_ptr<support::MachineProcess> process() const
    {
        auto made = std::make_unique<support::MachineProcess>();
        made->hostName = hostName;
        made->machineIdFile = machineIdFile;
        QProcessEnvironment environment = home.environment();
        // A pass every fraction of a second, so that the sixth, which pushes, comes within seconds.
        environment.insert(QStringLiteral("POSTURA_TEST_FOLDER_SYNC_MS"), QStringLiteral("300"));
        environment.insert(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QStringLiteral("1000"));
        made->setProcessEnvironment(environment);
        made->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        return made;
    }
};

QString rows(const QString& file, const QString& sql)
{
    const QString result = support::data::inspectRows(file, sql).join(QLatin1Char(','));
    support::data::closeInspector(file);
    return result;
}
} // namespace

class TestTwoComputers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { core::Resources_::instance().initialize(); }

    void bothComputersKeepTheWholeHistory_data()
    {
        QTest::addColumn<QString>("hostA");
        QTest::addColumn<QString>("hostB");
        QTest::newRow("own host names") << "postura-a"
                                        << "postura-b";
        QTest::newRow("equal host names") << "postura-desk"
                                          << "postura-desk";
    }

    void bothComputersKeepTheWholeHistory()
    {
        QFETCH(QString, hostA);
        QFETCH(QString, hostB);
        if (!support::canNameMachine())
            QSKIP("Two computers need the privilege to make mount and UTS namespaces.");

        // The installation both computers run: the collection folder on the share.
        QTemporaryDir install;
        QVERIFY(install.isValid());
        const QString executable = install.filePath(QStringLiteral("postura"));
        QVERIFY(copyFile(QStringLiteral(POSTURA_EXECUTABLE), executable));
        QVERIFY(QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const char* name : {"ptalog.xml", "presets.xml"})
            QVERIFY(copyFile(support::distFolder() + QLatin1Char('/') + QLatin1String(name),
                             install.filePath(QLatin1String(name))));
        QVERIFY(writeText(install.filePath(QStringLiteral("configuration.ini")),
                          "ForceConfiguration=false\nRemoteDataLocation=//srv/shr/collect/\n"));
        QTemporaryDir share;
        QVERIFY(QDir().mkpath(share.filePath(QStringLiteral("collect"))));

        QTemporaryDir ids;
        Computer a;
        Computer b;
        a.hostName = hostA;
        b.hostName = hostB;
        a.machineIdFile = ids.filePath(QStringLiteral("a"));
        b.machineIdFile = ids.filePath(QStringLiteral("b"));
        QVERIFY(writeText(a.machineIdFile, "0a1b2c3d4e5f60718293a4b5c6d7e8f9\n"));
        QVERIFY(writeText(b.machineIdFile, "f9e8d7c6b5a4039281706f5e4d3c2b1a\n"));
        // One settings location: both have the one user id.
        QVERIFY(copyFile(a.home.settingsFilePath(), b.home.settingsFilePath()));
        const QString userId = a.home.userId();
        a.dataFile = a.home.dataFilePath();
        b.dataFile = b.home.dataFolder() + QLatin1Char('/') + userId + QStringLiteral(".ptad");
        const QString collected = share.filePath(QStringLiteral("collect/%1.ptad").arg(userId));

        // Yesterday: half an hour on computer A in the morning, 45 minutes on B in the afternoon.
        const QDate yesterday = QDate::currentDate().addDays(-1);
        const auto at = [&yesterday](int hour, int minute) { return QDateTime(yesterday, QTime(hour, minute)); };
        const data::record::ComputerUse onA{at(9, 0), at(9, 30), 1};
        const data::record::ComputerUse onB{at(14, 0), at(14, 45), 2};
        for (Computer* computer : {&a, &b}) {
            QVERIFY(QDir().mkpath(computer->home.path() + QStringLiteral("/gvfs")));
            QVERIFY(QFile::link(share.path(), computer->home.path() + QLatin1Char('/') + kShareMount));
            data::Database db(computer->dataFile);
            QVERIFY(db.open());
            QVERIFY(db.insertComputerUse(computer == &a ? onA : onB));
        }

        const auto ended = qScopeGuard([&a, &b] {
            for (Computer* computer : {&a, &b}) {
                if (computer->program) {
                    computer->program->kill();
                    computer->program->waitForFinished(10000);
                }
            }
        });
        for (Computer* computer : {&a, &b}) {
            computer->program = computer->process();
            computer->program->start(executable, QStringList());
            QVERIFY2(computer->program->waitForStarted(apptest::kStepMs), qPrintable(computer->program->errorString()));
        }

        // Each push takes in what the other put there: the two converge on the whole day.
        const QString computerUse =
            QStringLiteral("SELECT DateStart, DateStop, DeskPosition FROM ComputerUse "
                           "WHERE date(DateStart) < date('now', 'localtime') ORDER BY DateStart");
        const auto row = [](const data::record::ComputerUse& use) {
            return QStringLiteral("%1|%2|%3")
                .arg(use.DateStart.toString(Qt::ISODateWithMs), use.DateStop.toString(Qt::ISODateWithMs))
                .arg(use.DeskPosition);
        };
        const QString both = row(onA) + QLatin1Char(',') + row(onB);
        const QString dayTotal =
            QStringLiteral("SELECT Total FROM DailyUsage WHERE Date = '%1'").arg(yesterday.toString(Qt::ISODate));
        const QString whole = QString::number(30 * 60 + 45 * 60);
        // Looked into only once it is there: a look would make an empty file.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(collected), apptest::kStepMs);
        for (const QString& file : {collected, a.dataFile, b.dataFile})
            QTRY_COMPARE_WITH_TIMEOUT(rows(file, computerUse), both, apptest::kStepMs);
        for (const QString& file : {a.dataFile, b.dataFile})
            QTRY_COMPARE_WITH_TIMEOUT(rows(file, dayTotal), whole, apptest::kStepMs);
        // A later push carries the day's figures made from both.
        QTRY_COMPARE_WITH_TIMEOUT(rows(collected, dayTotal), whole, apptest::kStepMs);

        for (Computer* computer : {&a, &b}) {
            const auto quit = computer->process();
            quit->start(executable, {QStringLiteral("-q")});
            QVERIFY(quit->waitForFinished(apptest::kStepMs));
            QCOMPARE(quit->exitCode(), 0);
            QVERIFY(computer->program->waitForFinished(apptest::kStepMs));
            QCOMPARE(computer->program->exitCode(), 0);
        }
        for (const QString& file : {collected, a.dataFile, b.dataFile}) {
            QCOMPARE(rows(file, computerUse), both);
            QCOMPARE(rows(file, dayTotal), whole);
        }
        // Nothing of the pushes is left on the share.
        QCOMPARE(QDir(share.filePath(QStringLiteral("collect"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(collected).fileName()});
    }
};

POSTURA_TEST_CORE_MAIN(TestTwoComputers)
#include "test_two_computers.moc"
