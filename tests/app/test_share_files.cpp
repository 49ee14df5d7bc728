// The built program's settings where they live on a share or a file system without Unix modes:
// chmod refused, every mode shown fixed, a lock that fails, and what a killed save left; run by
// root and by a normal user the test makes.
#include "program_rig.h"
#include "support/FuseView.h"
#include "support/ProcessFaults.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kStarted = QStringLiteral("core: language=");
// What the quit writes in every run: the posture the state machine is in.
const QString kPostureKey = QStringLiteral("State/StateMachine");

enum class View
{
    Plain,
    ChmodRefused,
    ModesFixed
};

// A home for the program, its data folder shown through a view of the case, and the user it runs
// as; the settings file is 0644, so that each save keeps a mode other than the new file's own.
class ShareRig
{
public:
    ShareRig(View view, bool asUser)
    {
        if (asUser) {
            m_user = support::normalUser(m_skip);
            if (!m_user.valid)
                return;
        }
        QVERIFY(::chmod(QFile::encodeName(m_home.settingsFilePath()).constData(), 0644) == 0);
        if (view != View::Plain) {
            const QString source = m_home.path() + QStringLiteral("/share");
            QVERIFY(QDir().rename(m_home.dataFolder(), source));
            QVERIFY(QDir().mkpath(m_home.dataFolder()));
            m_view = std::make_unique<support::FuseView>(
                source, m_home.dataFolder(),
                view == View::ChmodRefused
                    ? QStringList{QStringLiteral("--chmod-deny")}
                    : QStringList{QStringLiteral("--perms=0755"), QStringLiteral("--chmod-ignore")});
            m_skip = m_view->failure();
        }
        if (m_user.valid && ::geteuid() == 0)
            QVERIFY(support::giveTo(m_home.path(), m_user));
        m_ready = true;
    }

    // Empty when the rig is ready.
    QString skipped() const { return m_ready || !m_skip.isEmpty() ? m_skip : QStringLiteral("The rig failed."); }
    const support::ProgramHome& home() const { return m_home; }
    const support::TestUser& user() const { return m_user; }

    // A process of the case's user, in the home's environment.
    std::unique_ptr<support::MachineProcess> process() const
    {
        auto made = std::make_unique<support::MachineProcess>();
        made->user = m_user;
        made->setProcessEnvironment(m_home.environment());
        return made;
    }

    // Starts the program, through strace with the arguments given when there are some; true once it
    // has logged its start.
    bool start(QProcess& program, const QStringList& traced = QStringList()) const
    {
        const int before = m_home.logLines().filter(kStarted).size();
        if (traced.isEmpty())
            program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        else
            program.start(support::strace(), traced + QStringList{QStringLiteral(POSTURA_EXECUTABLE)});
        if (!program.waitForStarted(apptest::kStepMs))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (program.state() == QProcess::Running && waited.elapsed() < apptest::kStepMs &&
               m_home.logLines().filter(kStarted).size() == before)
            program.waitForFinished(100);
        return m_home.logLines().filter(kStarted).size() > before;
    }

    // "postura -q" as the case's user: the running program ends in order.
    void quit(QProcess& program) const
    {
        const auto second = process();
        second->start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
        QVERIFY(second->waitForFinished(apptest::kStepMs));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(program.waitForFinished(apptest::kStepMs));
    }

    // Whether the settings file is that of the user the program ran as, made by its last save.
    bool savedByTheUser() const
    {
        struct stat info;
        return ::stat(QFile::encodeName(m_home.settingsFilePath()).constData(), &info) == 0 &&
               info.st_uid == (m_user.valid ? m_user.uid : ::geteuid());
    }

    QVariant saved(const QString& key) const
    {
        return QSettings(m_home.settingsFilePath(), QSettings::IniFormat).value(key);
    }

    // What a save left beside the settings file.
    QStringList leftovers() const
    {
        return QDir(m_home.dataFolder()).entryList({QStringLiteral("settings.ini.*")}, QDir::AllEntries | QDir::System);
    }

    // The log's lines that say something about the settings file.
    QStringList settingsLines() const { return m_home.logLines().filter(QStringLiteral("data.SettingsDataStore:")); }

private:
    support::ProgramHome m_home;
    support::TestUser m_user;
    std::unique_ptr<support::FuseView> m_view; // unmounted before the home goes
    QString m_skip;
    bool m_ready = false;
};

void addUserRows(const char* name, View view)
{
    QTest::newRow(qPrintable(QStringLiteral("%1, root").arg(QLatin1String(name)))) << view << false;
    QTest::newRow(qPrintable(QStringLiteral("%1, a normal user").arg(QLatin1String(name)))) << view << true;
}
} // namespace

Q_DECLARE_METATYPE(View)

class TestShareFiles : public QObject
{
    Q_OBJECT

private slots:
    // A mode the file system cannot keep is no reason to lose the settings: the quit saves, and
    // no line says that the file could not be written.
    void savesWhereModesCannotBeKept_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<bool>("asUser");
        addUserRows("chmod refused", View::ChmodRefused);
        addUserRows("modes fixed", View::ModesFixed);
    }

    void savesWhereModesCannotBeKept()
    {
        QFETCH(View, view);
        QFETCH(bool, asUser);
        const ShareRig rig(view, asUser);
        if (!rig.skipped().isEmpty())
            QSKIP(qPrintable(rig.skipped()));
        QVERIFY(!rig.saved(kPostureKey).isValid());
        const auto program = rig.process();
        const auto ended = qScopeGuard([&program] {
            program->kill();
            program->waitForFinished(10000);
        });
        QVERIFY2(rig.start(*program), qPrintable(rig.home().logLines().join('\n')));
        rig.quit(*program);
        QVERIFY2(rig.saved(kPostureKey).isValid(), qPrintable(rig.settingsLines().join('\n')));
        QCOMPARE(rig.saved(QStringLiteral("Settings/UserId")).toString(), rig.home().userId());
        QVERIFY(rig.savedByTheUser());
        QVERIFY2(rig.settingsLines().filter(QStringLiteral("could not be written")).isEmpty(),
                 qPrintable(rig.settingsLines().join('\n')));
        QCOMPARE(rig.leftovers(), QStringList());
    }

    // A run killed in the rename of a settings save (the quit's at the latest) leaves nothing that holds a later save
    // back, whatever modes the file system shows: the next run's quit saves, and nothing is left beside the settings
    // file.
    void aKilledQuitSaveHoldsNoLaterSaveBack_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<bool>("asUser");
        addUserRows("modes kept", View::Plain);
        addUserRows("modes fixed", View::ModesFixed);
    }

    void aKilledQuitSaveHoldsNoLaterSaveBack()
    {
        QFETCH(View, view);
        QFETCH(bool, asUser);
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        const ShareRig rig(view, asUser);
        if (!rig.skipped().isEmpty())
            QSKIP(qPrintable(rig.skipped()));
        {
            // Traced from the moment it runs, so that the kill meets a save of its own, the quit's
            // at the latest.
            const auto killed = rig.process();
            const auto ended = qScopeGuard([&killed] {
                killed->kill();
                killed->waitForFinished(10000);
            });
            QVERIFY(rig.start(*killed));
            QProcess tracer;
            tracer.start(support::strace(),
                         {QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                          QStringLiteral("inject=renameat,renameat2,rename:signal=KILL"), QStringLiteral("-p"),
                          QString::number(killed->processId())});
            QVERIFY(tracer.waitForStarted(apptest::kStepMs));
            QByteArray said;
            QElapsedTimer waited;
            waited.start();
            while (!said.contains("attached") && tracer.state() == QProcess::Running &&
                   waited.elapsed() < apptest::kStepMs) {
                tracer.waitForReadyRead(100);
                said += tracer.readAllStandardError();
            }
            QVERIFY2(said.contains("attached"), said.constData());
            rig.quit(*killed);
            QCOMPARE(killed->exitStatus(), QProcess::CrashExit);
            // It ends with the process it traced, and may have been seen to end already.
            QVERIFY(tracer.state() == QProcess::NotRunning || tracer.waitForFinished(apptest::kStepMs));
        }

        const auto next = rig.process();
        const auto ended = qScopeGuard([&next] {
            next->kill();
            next->waitForFinished(10000);
        });
        QVERIFY2(rig.start(*next), qPrintable(rig.home().logLines().join('\n')));
        rig.quit(*next);
        QCOMPARE(next->exitCode(), 0);
        QVERIFY2(rig.saved(kPostureKey).isValid(), qPrintable(rig.settingsLines().join('\n')));
        QCOMPARE(rig.saved(QStringLiteral("Settings/UserId")).toString(), rig.home().userId());
        QVERIFY(rig.savedByTheUser());
        QCOMPARE(rig.leftovers(), QStringList());
    }

    // A lock the file system cannot give (an I/O error, locks not supported) or an odd file at the
    // lock file's old name (a FIFO) stops no save: the quit saves, nothing is left, and the log
    // says it once at most.
    void aLockThatCannotBeHadStopsNoSave_data()
    {
        QTest::addColumn<QString>("error"); // injected into every flock; none when empty
        QTest::addColumn<bool>("fifo");     // a FIFO at "settings.ini.lock"
        QTest::addColumn<bool>("asUser");
        for (const bool asUser : {false, true}) {
            const QString who = asUser ? QStringLiteral("a normal user") : QStringLiteral("root");
            QTest::newRow(qPrintable(QStringLiteral("EIO, %1").arg(who))) << "EIO" << false << asUser;
            QTest::newRow(qPrintable(QStringLiteral("EOPNOTSUPP, %1").arg(who))) << "EOPNOTSUPP" << false << asUser;
            QTest::newRow(qPrintable(QStringLiteral("a FIFO at the lock's name, %1").arg(who)))
                << QString() << true << asUser;
        }
    }

    void aLockThatCannotBeHadStopsNoSave()
    {
        QFETCH(QString, error);
        QFETCH(bool, fifo);
        QFETCH(bool, asUser);
        if (!error.isEmpty() && support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        const ShareRig rig(View::Plain, asUser);
        if (!rig.skipped().isEmpty())
            QSKIP(qPrintable(rig.skipped()));
        const QString lockName = rig.home().settingsFilePath() + QStringLiteral(".lock");
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(lockName).constData(), 0600), 0);
        if (fifo && asUser && ::geteuid() == 0)
            QVERIFY(support::giveTo(lockName, rig.user()));
        const auto program = rig.process();
        const auto ended = qScopeGuard([&program] {
            program->kill();
            program->waitForFinished(10000);
        });
        const QStringList traced =
            fifo ? QStringList()
                 : QStringList{QStringLiteral("-f"), QStringLiteral("-qq"),
                               QStringLiteral("-o"), QStringLiteral("/dev/null"),
                               QStringLiteral("-e"), QStringLiteral("inject=flock:error=%1").arg(error)};
        QVERIFY2(rig.start(*program, traced), qPrintable(rig.home().logLines().join('\n')));
        rig.quit(*program);
        QCOMPARE(program->exitCode(), 0);
        QVERIFY2(rig.saved(kPostureKey).isValid(), qPrintable(rig.settingsLines().join('\n')));
        QVERIFY(rig.savedByTheUser());
        QCOMPARE(rig.leftovers(), fifo ? QStringList{QStringLiteral("settings.ini.lock")} : QStringList());
        if (fifo) {
            struct stat info;
            QCOMPARE(::lstat(QFile::encodeName(lockName).constData(), &info), 0);
            QVERIFY(S_ISFIFO(info.st_mode));
        }
        const QStringList lines = rig.settingsLines().filter(QStringLiteral("lock"));
        QVERIFY2(lines.size() <= 1, qPrintable(lines.join('\n')));
    }
};

POSTURA_TEST_MAIN(TestShareFiles)
#include "test_share_files.moc"
