// Every file the program reads or copies, with something in its place that no reader may take:
// a FIFO (whose open would wait for a writer for good), a link to one, a link to a device that
// never ends, a file far too large, and a FIFO put there after the file was looked at. Each
// reader returns within the usual time, takes nothing from it and names the file it refused.
#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "core/Logger.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/PresetsDataStore.h"
#include "data/SettingsDataStore.h"
#include "data/UserId.h"
#include "gui/Languages.h"
#include "gui/Resources.h"
#include "gui/widget/Logs.h"
#include "support/Fakes.h"
#include "support/FifoWatchdog.h"
#include "support/LogCapture.h"
#include "support/RecordingDesktop.h"
#include "support/StandardErrorCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"
#include "surveys/Controller.h"
#include "sync/Controller.h"
#include "sync/FileCopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThreadPool>
#include <QUuid>

#include <functional>
#include <memory>
#include <sys/stat.h>

using support::data::readFile;
using support::data::writeFile;

namespace {
// Far more than any of these reads takes; a reader freed by the watchdog took its 3 s at least.
constexpr qint64 kUsualMs = 2000;

// One preset, so a presets store that holds any preset after the read took it from this file.
const QByteArray kPresets = "<presets><preset name=\"Test\" sit=\"50\" stand=\"10\"/></presets>";
// One survey only: a surveys controller that holds any survey after the read got it from this
// content.
const QByteArray kSurveys = "<surveys><survey id=\"s1\" start=\"2020-01-01\" expire=\"2999-12-31\">"
                            "<title>T</title></survey></surveys>";
// The one value the refusal check looks for: a store that took this file answers 55, and one that
// did not answers 40. It is also the content of the share's own configuration.ini.
const QByteArray kConfiguration = "SittingDuration=55\n";

// Compares absolute paths, so a relative path handed to the check hook still matches the row's
// path. Links are not resolved, so a link and its target count as different files.
bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// mkfifo fails when anything already sits at the path, so callers clear it first.
bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Puts the kind of file at the path; "swapped" leaves the good content, which a hook replaces.
bool putInPlace(const QString& path, const QString& kind, const QByteArray& good, qint64 oversize)
{
    // Clears whatever an earlier row left at this path (a folder, a file or a link) and the FIFO a
    // link row made beside it. Without this, mkfifo, link and mkpath would fail on the leftover.
    QDir(path).removeRecursively();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".fifo"));
    if (kind == QLatin1String("FIFO"))
        return makeFifo(path);
    // The link points at a FIFO named "<path>.fifo". The watchdog also watches that name, so a
    // reader that follows the link can still be freed.
    if (kind == QLatin1String("link to a FIFO"))
        return makeFifo(path + QStringLiteral(".fifo")) && QFile::link(path + QStringLiteral(".fifo"), path);
    if (kind == QLatin1String("link to /dev/zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    // The size is the row's oversize: 64 MiB by default, or one byte past a reader's own limit. A
    // reader that only checks the size still sees the good bytes at the start.
    if (kind == QLatin1String("oversized")) {
        QFile file(path);
        // Sparse: no disk is spent, but every byte past the start reads as a zero.
        return file.open(QIODevice::WriteOnly) && file.write(good) == good.size() && file.resize(oversize);
    }
    // Plain content, both for a control case and for the swapped kind: there the check must first
    // see a regular file, and only the hook puts the FIFO in its place.
    return writeFile(path, good);
}

// Clicks each button whose trimmed label matches, so two buttons with the same label would both
// fire. Then it waits up to a minute for the page to finish, which keeps the row's effect from
// being judged too early.
void press(const gui::widget::Logs& page, const QString& text)
{
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text().trimmed() == text)
            button->click();
    }
    // Its file calls run on the data location's executor, and what follows them back here.
    QTRY_VERIFY_WITH_TIMEOUT(!page.isBusy(), 60000);
}

// What one row reads, and how its effect shows that the file was not taken.
struct Reader
{
    // Where the hostile file is put. Every check in the row is about this path.
    QString path;
    // What a usable file at the path would hold. It is also the start of an oversized file and the
    // file the hook later swaps out.
    QByteArray good;
    // 64 << 20 = 67,108,864 bytes. Readers with a limit of their own replace it with that limit
    // plus one.
    qint64 oversize = qint64(64) << 20;
    // Runs the program's own code once. It must return within kUsualMs.
    std::function<void()> read;
    // True when the reader's observable state shows nothing came from the file.
    std::function<bool()> refused;
    std::function<bool()> named; // a line for the user or the administrator names the file; empty: none
};
} // namespace

// All rows share one fake network share (m_share, mounted as //fileserver/postura), one local
// folder (m_local) and one temporary install. cleanup() puts the install back after each row.
class TestFileOpening : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_share;
    QTemporaryDir m_local;
    std::unique_ptr<support::TempInstall> m_install;
    QByteArray m_environmentIni;

    // Files under config/ on the fake share, the folder that environment.ini names for
    // configuration, presets and surveys.
    QString remote(const QString& name) const { return m_share.filePath(QStringLiteral("config/") + name); }
    // The name is appended straight to the settings location, the local copy that a
    // synchronisation pass refreshes.
    static QString settingsCopy(const QString& name)
    {
        return core::Environment_::instance().settingsLocation() + name;
    }

    // A remote file newer than its local copy: a pass would copy it, were it usable.
    Reader remoteReader(const QString& name, const QByteArray& good, const std::shared_ptr<support::LogCapture>& log)
    {
        // Sets up a reader that runs one synchronisation pass through the controller's timer slot.
        Reader r;
        r.path = remote(name);
        r.good = good;
        const QString local = settingsCopy(name);
        // The local copy gets different content and a modification time a day back, so the remote
        // file is the newer one. Only the remote file's unfitness can then keep the pass from
        // copying.
        r.read = [local, good] {
            writeFile(local, "old " + good);
            QFile file(local);
            file.open(QIODevice::ReadWrite);
            file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
            file.close();
            sync::Controller_ controller;
            controller.onTimerTimeout();
        };
        // The copy still holding "old " plus the good bytes shows the pass left it untouched.
        r.refused = [local, good] { return readFile(local) == "old " + good; };
        r.named = [log, path = r.path] { return !log->messages().filter(path).isEmpty(); };
        return r;
    }

    // Every object a reader needs sits in a shared_ptr captured by the lambdas, so it lives as
    // long as the Reader, that is, for the whole row.
    Reader reader(const QString& file, const std::shared_ptr<support::LogCapture>& log,
                  const std::shared_ptr<support::StandardErrorCapture>& errors)
    {
        const auto logNames = [log](const QString& path) {
            return [log, path] { return !log->messages().filter(path).isEmpty(); };
        };
        Reader r;
        // The logger cannot report its own configuration file through itself, so the name is
        // looked for on standard error. A configured logger would hold the "core" feature named in
        // the good content.
        if (file == QLatin1String("ptalog.xml")) {
            r.path = m_local.filePath(file);
            r.good = "<logging filename=\"" + m_local.filePath(QStringLiteral("x.log")).toUtf8() +
                     "\" level=\"DEBUG\"><feature name=\"core\"/></logging>";
            auto logger = std::make_shared<core::Logger_>(r.path);
            r.read = [logger] { logger->configure(); };
            r.refused = [logger] { return logger->features().isEmpty(); };
            r.named = [errors, path = r.path] { return QString::fromLocal8Bit(errors->text()).contains(path); };
        } else if (file == QLatin1String("log file")) {
            r.path = m_local.filePath(QStringLiteral("pta.log"));
            r.good = "earlier run\n";
            const QString configuration = m_local.filePath(QStringLiteral("ptalog-of-log-file.xml"));
            writeFile(configuration, "<logging filename=\"" + r.path.toUtf8() + "\"/>");
            auto logger = std::make_shared<core::Logger_>(configuration);
            // Holds the result of the second flush, after the log thread has gone idle. A false
            // result is the refusal.
            auto written = std::make_shared<bool>(true);
            r.read = [logger, written] {
                logger->configure();
                logger->log(core::LogLevel::Error, QString(), QStringLiteral("a line"));
                // Written on the log's thread: its answer is there once that thread is idle.
                logger->flush();
                // The wait is long, but the row still fails if the whole read passes kUsualMs.
                core::executor(core::Location::Log).waitForDone(120000);
                *written = logger->flush();
            };
            r.refused = [written] { return !*written; };
            r.named = [errors, path = r.path] { return QString::fromLocal8Bit(errors->text()).contains(path); };
        } else if (file == QLatin1String("environment.ini")) {
            r.path = m_install->filePath(file);
            r.good = m_environmentIni;
            r.read = [this] { m_install->reinitialize(); };
            r.refused = [] { return !core::Environment_::instance().hasRemoteConfigurationLocation(); };
            r.named = [path = r.path] {
                return !core::Environment_::instance().locationFailures().filter(path).isEmpty();
            };
        } else if (file == QLatin1String("configuration.ini")) {
            r.path = m_local.filePath(file);
            r.good = kConfiguration;
            auto store = std::make_shared<data::ConfigurationDataStore_>(r.path);
            r.read = [store] { store->configuration(true); };
            // 55 would mean kConfiguration was taken.
            r.refused = [store] { return store->configuration(false).SittingDuration == 40; };
            r.named = logNames(r.path);
        } else if (file == QLatin1String("presets.xml")) {
            r.path = m_local.filePath(file);
            r.good = kPresets;
            auto store = std::make_shared<data::PresetsDataStore_>(r.path);
            r.read = [store] { store->presets(); };
            r.refused = [store] { return store->presets().isEmpty(); };
            r.named = logNames(r.path);
        } else if (file == QLatin1String("surveys.xml")) {
            r.path = m_local.filePath(file);
            r.good = kSurveys;
            auto controller = std::make_shared<surveys::Controller_>(r.path);
            r.read = [controller] { controller->load(); };
            r.refused = [controller] { return controller->surveys().isEmpty(); };
            r.named = logNames(r.path);
        } else if (file == QLatin1String("settings.ini")) {
            r.path = m_local.filePath(file);
            r.good = "[Settings]\nSittingDuration=33\n";
            auto store = std::make_shared<data::SettingsDataStore_>(r.path);
            r.read = [store] { store->settings(true); };
            // 33 comes only from the good content, so any other value means the file was refused.
            r.refused = [store] { return store->settings(false).SittingDuration != 33; };
            r.named = logNames(r.path);
        } else if (file == QLatin1String("translation file")) {
            QDir().mkpath(m_install->filePath(QStringLiteral("translations")));
            r.path = m_install->filePath(QStringLiteral("translations/Dutch.qm"));
            r.good = readFile(QStringLiteral(POSTURA_TRANSLATIONS_DIR "/Dutch.qm"));
            // One byte past the translation limit makes the oversized row exceed exactly that
            // limit.
            r.oversize = core::kTranslationFileLimit + 1;
            auto loaded = std::make_shared<bool>(false);
            r.read = [loaded] {
                gui::Languages::reset();
                gui::Languages::initialize();
                *loaded = gui::Languages::loadLanguage(QLocale::Dutch);
            };
            // Both have to hold: the load reported failure and the text language did not switch to
            // Dutch anyway.
            r.refused = [loaded] { return !*loaded && gui::Languages::textLanguage() != QLocale::Dutch; };
            r.named = logNames(r.path);
        } else if (file.startsWith(QLatin1String("log on the Logs page"))) {
            // The page reports nothing: where it cannot read the log, the logger cannot write it.
            r.path = m_local.filePath(QStringLiteral("page.log"));
            r.good = "a line of the log\n";
            const QString configuration = m_local.filePath(QStringLiteral("ptalog-of-page.xml"));
            writeFile(configuration, "<logging filename=\"" + r.path.toUtf8() + "\"/>");
            // Until the capture ends, which points the logger back.
            core::Logger_::instance().setConfigurationFilePath(configuration);
            core::Logger_::instance().configure();
            // With the mail program accepting, "Send to support" gets as far as a recorded mail,
            // whose attachment must then be empty.
            auto desktop = std::make_shared<support::RecordingDesktop>();
            desktop->mailProgramAccepts = true;
            auto page = std::make_shared<gui::widget::Logs>();
            // The recording desktop stays for the row: the page's answers come through the event
            // loop, and none may reach the real desktop, whose boxes wait for a click.
            if (file.endsWith(QLatin1String("shown"))) {
                // Every page row leaves named empty, so the final naming check is skipped for it.
                r.read = [page, desktop] { page->loadData(); };
                r.refused = [page] { return page->findChild<QTextEdit*>()->toPlainText().isEmpty(); };
            } else if (file.endsWith(QLatin1String("opened"))) {
                r.read = [page, desktop] { press(*page, QStringLiteral("Open")); };
                r.refused = [] { return readFile(gui::widget::Logs::logCopyPath()).isEmpty(); };
            } else {
                // The sent mail must be exactly one, with an empty attachment: the send went ahead
                // but carried none of the hostile file.
                r.read = [page] { press(*page, QStringLiteral("Send to support")); };
                r.refused = [desktop] {
                    return desktop->mails.size() == 1 && readFile(desktop->mails.first().attachmentPath).isEmpty();
                };
            }
        } else if (file == QLatin1String("pta.qrc")) {
            r.path = m_install->filePath(file);
            // A regular file that is no resource file, as the good content for this reader.
            r.good = "not a resource file, but a regular one";
            r.oversize = core::kResourceFileLimit + 1;
            r.read = [] {
                gui::unloadCustomResources();
                gui::loadCustomResources();
            };
            // No custom resources loaded after an unload and a fresh load means the file was not
            // taken.
            r.refused = [] { return gui::customResources().isEmpty(); };
            r.named = logNames(r.path);
        } else if (file == QLatin1String("data file")) {
            // A fresh name for each row, so no earlier row's database or leftover link gets in the
            // way.
            r.path = m_local.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".ptad"));
            {
                // A real empty database made by the program's own code. Its bytes become the good
                // content, the start of the oversized file.
                data::Database database(r.path);
                database.open();
                database.close();
            }
            r.good = readFile(r.path);
            r.oversize = core::kDataFileLimit + 1;
            auto database = std::make_shared<data::Database>(r.path);
            auto opened = std::make_shared<bool>(false);
            r.read = [database, opened] { *opened = database->open(); };
            r.refused = [opened] { return !*opened; };
            // The failure shows either in the log or in the database's own open-failure text.
            r.named = [database, log, path = r.path] {
                return !log->messages().filter(path).isEmpty() || database->openFailure().contains(path);
            };
        } else if (file == QLatin1String("recovered data file")) {
            // Recovery takes a folder; the file inside is named after a user id and holds a row of
            // user information with that id.
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            const QString folder = m_local.filePath(QStringLiteral("data-") + id);
            QDir().mkpath(folder);
            r.path = folder + QLatin1Char('/') + id + QStringLiteral(".ptad");
            {
                data::Database database(r.path);
                database.open();
                database.insertUserInformation({id, QStringLiteral("Ada"), QString(), QString()});
                database.close();
            }
            r.good = readFile(r.path);
            r.oversize = core::kDataFileLimit + 1;
            auto recovered = std::make_shared<QString>();
            // An empty string back means nothing was recovered from the file.
            r.read = [folder, recovered] { *recovered = data::recoverUserId(folder); };
            r.refused = [recovered] { return recovered->isEmpty(); };
            r.named = logNames(r.path);
        } else if (file == QLatin1String("pushed data file")) {
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            r.path = m_local.filePath(id + QStringLiteral(".ptad"));
            {
                data::Database database(r.path);
                database.open();
                database.close();
            }
            r.good = readFile(r.path);
            r.oversize = core::kDataFileLimit + 1;
            // The target lies under data/ on the fake share. Its absence after the push is the
            // refusal, and the push's error text names it.
            const QString target = m_share.filePath(QStringLiteral("data/") + id + QStringLiteral(".ptad"));
            auto error = std::make_shared<QString>();
            r.read = [source = r.path, target, error] { sync::file::pushDataFile(source, target, *error); };
            r.refused = [target] { return !QFileInfo::exists(target); };
            r.named = [error] { return !error->isEmpty(); };
        } else {
            // Strips the "remote " prefix, seven characters, and picks content by name. For
            // example, "remote presets.xml" becomes "presets.xml" with kPresets, and "remote
            // configuration.ini" gets kConfiguration.
            r = remoteReader(file.mid(int(qstrlen("remote "))),
                             file.endsWith(QLatin1String(".ini"))      ? kConfiguration
                             : file.contains(QLatin1String("presets")) ? kPresets
                                                                       : kSurveys,
                             log);
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        // The config/ and data/ folders back the remote readers and the pushed data file.
        QVERIFY(QDir().mkpath(m_share.filePath(QStringLiteral("config"))));
        QVERIFY(QDir().mkpath(m_share.filePath(QStringLiteral("data"))));
        m_environmentIni =
            "[General]\nConfigurationLocation=//fileserver/postura/config/\n"
            "PresetsLocation=//fileserver/postura/config/\nSurveysLocation=//fileserver/postura/config/\n";
        // The install's environment.ini points all three locations at the share. The fake resolver
        // then maps that share to m_share, and the check that follows proves it did.
        m_install = std::make_unique<support::TempInstall>(QString::fromUtf8(m_environmentIni));
        auto resolver = std::make_unique<support::FakeShareResolver>();
        resolver->mount(QStringLiteral("//fileserver/postura"), m_share.path());
        core::Environment_::instance().setShareResolver(std::move(resolver));
        QVERIFY(core::Environment_::instance().hasRemoteConfigurationLocation());
        // Remote presets and surveys start out empty. The remote configuration gets
        // kConfiguration.
        for (const char* name : {"configuration.ini", "presets.xml", "surveys.xml"})
            QVERIFY(writeFile(remote(QLatin1String(name)), QByteArray()));
        QVERIFY(writeFile(remote(QStringLiteral("configuration.ini")), kConfiguration));
    }

    void cleanup()
    {
        // Without this, a swap hook from one row would turn the next row's checked file into a
        // FIFO.
        core::FileCheck::setCheckedHook({});
        gui::unloadCustomResources();
        gui::Languages::reset();
        // These two live in the install rather than m_local, so a row's folder, link or FIFO there
        // is removed before the good environment.ini is written back.
        for (const char* name : {"pta.qrc", "environment.ini"}) {
            QDir(m_install->filePath(QLatin1String(name))).removeRecursively();
            QFile::remove(m_install->filePath(QLatin1String(name)));
        }
        QVERIFY(writeFile(m_install->filePath(QStringLiteral("environment.ini")), m_environmentIni));
        // Restores the remote locations that the next row's readers depend on.
        m_install->reinitialize();
    }

    void noReaderWaitsOrTakesTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        // Eighteen files times six kinds is 108 rows. The four log files skip "oversized", which
        // leaves 104.
        const QStringList files = {"ptalog.xml",
                                   "log file",
                                   "environment.ini",
                                   "configuration.ini",
                                   "presets.xml",
                                   "surveys.xml",
                                   "settings.ini",
                                   "translation file",
                                   "log on the Logs page, shown",
                                   "log on the Logs page, opened",
                                   "log on the Logs page, sent",
                                   "pta.qrc",
                                   "data file",
                                   "recovered data file",
                                   "pushed data file",
                                   "remote configuration.ini",
                                   "remote presets.xml",
                                   "remote surveys.xml"};
        const QStringList kinds = {"FIFO",      "link to a FIFO", "link to /dev/zero",
                                   "oversized", "folder",         "FIFO swapped in after the check"};
        for (const QString& file : files) {
            for (const QString& kind : kinds) {
                // The log only grows; its size is no fault.
                if (file.startsWith(QLatin1String("log ")) && kind == QLatin1String("oversized"))
                    continue;
                QTest::newRow(qPrintable(file + QStringLiteral(", ") + kind)) << file << kind;
            }
        }
    }

    // One reader meets one kind of file at its path, and must return quickly, take nothing from it
    // and, where it reports, name it.
    void noReaderWaitsOrTakesTheFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        auto log = std::make_shared<support::LogCapture>();
        auto errors = std::make_shared<support::StandardErrorCapture>();
        Reader r = reader(file, log, errors);
        // Building the Reader can itself log, for example while making a database, so those lines
        // are dropped before the read.
        log->clear(); // what the fixture's making logged
        QVERIFY(putInPlace(r.path, kind, r.good, r.oversize));
        if (kind == QLatin1String("FIFO swapped in after the check")) {
            const QString path = r.path;
            // Fires when the program's check reports this path while it is still a regular file.
            // It then puts a FIFO there, so the open that follows the check meets the FIFO. The
            // isFile test makes it fire once only.
            core::FileCheck::setCheckedHook([path](const QString& checked) {
                if (sameFile(checked, path) && QFileInfo(path).isFile()) {
                    QFile::remove(path);
                    makeFifo(path);
                }
            });
        }
        QElapsedTimer took;
        {
            // The watchdog lives only around the read. A read freed by it has taken its seconds,
            // so it fails the time check even though it returned.
            const support::FifoWatchdog watchdog({r.path, r.path + QStringLiteral(".fifo")});
            took.start();
            r.read();
        }
        // kUsualMs is 2000 ms, under the watchdog's 3 s.
        QVERIFY2(took.elapsed() < kUsualMs, qPrintable(QStringLiteral("the read took %1 ms").arg(took.elapsed())));
        QVERIFY(r.refused());
        // Readers with an empty named function report nowhere, so only the others must name the
        // path.
        if (r.named)
            QVERIFY2(r.named(), qPrintable(log->messages().join('\n') + QString::fromLocal8Bit(errors->text())));
    }
};

POSTURA_TEST_MAIN(TestFileOpening)
#include "test_file_opening.moc"
