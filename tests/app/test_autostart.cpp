// The installation as a session meets it: the build installed into a staging folder with the usual
// /usr/local prefix must hold an autostart entry in the system's folder sessions read,
// /etc/xdg/autostart, that starts the installed program, and the desk's udev rule where udev reads it;
// a real autostart runner starts it, and passes it over once the user has switched it off the way
// desktops' startup settings do. Installed into a home, by its owner without root, it writes nothing
// but its prefix. Every install runs with the whole file system read-only but the folder it may write.
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kBoundMs = 120000;
const QString kPrefix = QStringLiteral("/usr/local");
const QString kAutostartEntry = QStringLiteral("etc/xdg/autostart/postura.desktop");
const QString kMenuEntry = QStringLiteral("usr/local/share/applications/postura.desktop");

struct Run
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(kBoundMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.errors = "did not end: " + process.readAllStandardError();
        return result;
    }
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

// `cmake --install` of the build with the given prefix in a sandbox where only `writable` may be
// written (an install that writes anywhere else fails), optionally as the unprivileged user.
Run install(const QString& prefix, const QString& writable, const QString& destdir, const passwd* user = nullptr)
{
    QStringList arguments{QStringLiteral("--ro-bind"),
                          QStringLiteral("/"),
                          QStringLiteral("/"),
                          QStringLiteral("--dev"),
                          QStringLiteral("/dev"),
                          QStringLiteral("--proc"),
                          QStringLiteral("/proc"),
                          QStringLiteral("--bind"),
                          writable,
                          writable};
    if (user)
        arguments << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(user->pw_uid)
                  << QStringLiteral("--regid=%1").arg(user->pw_gid) << QStringLiteral("--clear-groups");
    arguments << QStringLiteral(POSTURA_CMAKE) << QStringLiteral("--install") << QStringLiteral(POSTURA_BUILD_DIR)
              << QStringLiteral("--prefix") << prefix;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (destdir.isEmpty())
        environment.remove(QStringLiteral("DESTDIR"));
    else
        environment.insert(QStringLiteral("DESTDIR"), destdir);
    environment.insert(QStringLiteral("HOME"), user ? writable : environment.value(QStringLiteral("HOME")));
    return run(QStringLiteral("bwrap"), arguments, environment);
}

// The Exec key's program, as a desktop entry states it (no arguments, no field codes here).
QString execOf(const QString& entry)
{
    QSettings file(entry, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Desktop Entry"));
    return file.value(QStringLiteral("Exec")).toString();
}

} // namespace

class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_stage.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("bwrap")).isEmpty())
            QSKIP("bwrap is needed (scripts/deps.sh installs it).");
        const Run staged = install(kPrefix, m_stage.path(), m_stage.path());
        QVERIFY2(staged.exitCode == 0, staged.output + staged.errors);
    }

    // The entry lies where sessions look, not below the prefix, and its Exec is the installed
    // program: started there without a display, it answers as the program does.
    void theEntryStartsTheInstalledProgram()
    {
        const QDir stage(m_stage.path());
        QVERIFY2(QFileInfo::exists(stage.filePath(kAutostartEntry)), qPrintable(stage.filePath(kAutostartEntry)));
        QVERIFY(!QFileInfo::exists(stage.filePath(QStringLiteral("usr/local/etc/xdg/autostart/postura.desktop"))));

        const QString exec = execOf(stage.filePath(kAutostartEntry));
        QCOMPARE(exec, QStringLiteral("/usr/local/bin/postura"));
        const QFileInfo installed(m_stage.path() + exec);
        QVERIFY2(installed.isExecutable(), qPrintable(installed.filePath()));
        QCOMPARE(installed.canonicalFilePath(),
                 QFileInfo(stage.filePath(QStringLiteral("usr/local/lib/postura/postura"))).canonicalFilePath());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        const Run program = run(installed.filePath(), {}, environment);
        QCOMPARE(program.exitCode, 2);
        QCOMPARE(program.errors, QByteArray("postura: no graphical display (DISPLAY is not set); it runs only in a "
                                            "graphical desktop session.\n"));
    }

    // udev reads no rules below /usr/local.
    void theDeskRuleLiesWhereUdevReadsIt()
    {
        const QDir stage(m_stage.path());
        QVERIFY(QFileInfo::exists(stage.filePath(QStringLiteral("etc/udev/rules.d/70-postura-desk.rules"))));
        QVERIFY(!QFileInfo::exists(stage.filePath(QStringLiteral("usr/local/lib/udev/rules.d/70-postura-desk.rules"))));
    }

    // A prefix in a home, installed by the home's owner: root, or a user who can write nothing of the
    // build tree nor of the system. It writes only below the prefix, and says how to start at login.
    void aPrefixInAHome_data()
    {
        QTest::addColumn<bool>("unprivileged");
        QTest::newRow("as the user running the tests") << false;
        QTest::newRow("as an unprivileged user") << true;
    }

    void aPrefixInAHome()
    {
        QFETCH(bool, unprivileged);
        const passwd* user = nullptr;
        if (unprivileged) {
            user = getpwnam("nobody");
            if (geteuid() != 0 || !user)
                QSKIP("Switching to the user 'nobody' needs root.");
        }
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(
            QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFile::ExeOther | QFile::ExeGroup));
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkdir(home));
        if (user)
            QCOMPARE(chown(QFile::encodeName(home).constData(), user->pw_uid, user->pw_gid), 0);
        const QString prefix = home + QStringLiteral("/.local");

        const Run installed = install(prefix, home, QString(), user);
        QVERIFY2(installed.exitCode == 0, installed.output + installed.errors);
        QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral(".local")});
        QVERIFY(QFileInfo(prefix + QStringLiteral("/bin/postura")).isExecutable());

        const QString entry = prefix + QStringLiteral("/share/postura/autostart/postura.desktop");
        QCOMPARE(execOf(entry), prefix + QStringLiteral("/bin/postura"));
        const QByteArray advice = "ln -s " + QFile::encodeName(entry) + " ~/.config/autostart/postura.desktop";
        QVERIFY2(installed.output.contains(advice) || installed.errors.contains(advice),
                 installed.output + installed.errors);
    }

    void theEntriesAreValid_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("autostart") << kAutostartEntry;
        QTest::newRow("applications menu") << kMenuEntry;
    }

    void theEntriesAreValid()
    {
        QFETCH(QString, entry);
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is needed (scripts/deps.sh installs it).");
        const Run validate =
            run(validator, {QDir(m_stage.path()).filePath(entry)}, QProcessEnvironment::systemEnvironment());
        QVERIFY2(validate.exitCode == 0, validate.output + validate.errors);
        // Not even a hint (one main category, so the menu lists it once).
        QVERIFY2(validate.output.isEmpty(), validate.output);
    }

    // Each entry speaks the program's languages.
    void theEntriesAreInDutchToo_data() { theEntriesAreValid_data(); }

    void theEntriesAreInDutchToo()
    {
        QFETCH(QString, entry);
        QFile file(QDir(m_stage.path()).filePath(entry));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& key :
             {QByteArray("Name[nl]="), QByteArray("GenericName[nl]="), QByteArray("Comment[nl]=")}) {
            const auto found = std::find_if(lines.cbegin(), lines.cend(), [&key](const QByteArray& line) {
                return line.startsWith(key) && line.size() > key.size();
            });
            QVERIFY2(found != lines.cend(), key.constData());
        }
    }

    // Debian's autostart runner with the staged /etc/xdg as the system's folder and a home of the
    // test's own: it starts the program, unless the user's own entry of the same name hides it.
    void anAutostartRunnerStartsIt_data()
    {
        QTest::addColumn<QByteArray>("userEntry");
        QTest::addColumn<bool>("started");
        QTest::newRow("no entry of the user's") << QByteArray() << true;
        QTest::newRow("switched off in the startup settings")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Korvane Postura\nExec=/usr/local/bin/postura\n"
                          "Hidden=true\n")
            << false;
    }

    void anAutostartRunnerStartsIt()
    {
        QFETCH(QByteArray, userEntry);
        QFETCH(bool, started);
        const QString dex = QStandardPaths::findExecutable(QStringLiteral("dex"));
        if (dex.isEmpty())
            QSKIP("dex is needed (scripts/deps.sh installs it).");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString userFolder = home.filePath(QStringLiteral("config/autostart"));
        QVERIFY(QDir().mkpath(userFolder));
        if (!userEntry.isEmpty()) {
            QFile file(QDir(userFolder).filePath(QStringLiteral("postura.desktop")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(userEntry), qint64(userEntry.size()));
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), QDir(m_stage.path()).filePath(QStringLiteral("etc/xdg")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        const Run runner = run(dex, {QStringLiteral("--autostart"), QStringLiteral("--dry-run")}, environment);
        QVERIFY2(runner.exitCode == 0, runner.output + runner.errors);
        const QByteArray startLine = "Executing command: /usr/local/bin/postura\n";
        QVERIFY2(runner.output.contains(startLine) == started, runner.output + runner.errors);
    }

private:
    QTemporaryDir m_stage;
};

POSTURA_TEST_CORE_MAIN(TestAutostart)
#include "test_autostart.moc"
