// The installation as a session meets it: the build installed into a staging folder with the usual
// /usr/local prefix must hold an autostart entry in the one folder sessions read, /etc/xdg/autostart,
// that starts the installed program; a real autostart runner starts it, and passes it over once the
// user has switched it off the way desktops' startup settings do.
#include "support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), m_stage.path());
        const Run install =
            run(QStringLiteral(POSTURA_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(POSTURA_BUILD_DIR), QStringLiteral("--prefix"), kPrefix},
                environment);
        QVERIFY2(install.exitCode == 0, install.output + install.errors);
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
        QVERIFY2(!validate.output.contains("error:"), validate.output);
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
