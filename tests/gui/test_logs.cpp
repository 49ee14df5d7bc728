// The logs page: the shown log and its size limit, debug logging, clearing, and the support
// message with its temporary files. The message files it writes are parsed back by Python's
// email package in the next CTest step (check_support_mail.py).
#include "core/Environment.h"
#include "core/Executor.h"
#include "core/Logger.h"
#include "core/Resources.h"
#include "gui/Application.h"
#include "gui/SupportMail.h"
#include "gui/widget/Logs.h"
#include "platform/desktop/Desktop.h"
#include "support/LocationWait.h"
#include "support/RecordingDesktop.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"
#include "support/gui/Language.h"
#include "support/gui/MessageBoxRecorder.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextEdit>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <sys/stat.h>

using gui::widget::Logs;
using support::data::readFile;
using support::data::writeFile;

namespace {

// Returns the first button, in findChildren order, whose label equals the text once leading and
// trailing spaces are trimmed, so a label padded with spaces still matches; returns nullptr when
// no label matches.
QPushButton* button(const Logs& page, const QString& text)
{
    for (QPushButton* b : page.findChildren<QPushButton*>()) {
        if (b->text().trimmed() == text)
            return b;
    }
    return nullptr;
}

// The page's file calls run on the data location's executor; what follows them comes back here.
void waitForFiles(const Logs& page)
{
    // QTRY keeps processing events while it polls, so the results the executor posts back to the
    // page are delivered during the wait; the page stays busy until its last one is handled, for
    // at most 60 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!page.isBusy(), 60000);
}

// Every click through here returns only after the page's file work has finished, so the checks
// that follow see the copy or message file as written.
void click(const Logs& page, const QString& text)
{
    QTest::mouseClick(button(page, text), Qt::LeftButton);
    waitForFiles(page);
}

// lstat reads the path itself rather than what a link points to, so a planted link is reported as
// a link and not as its target. Only the permission bits are kept, and 0 comes back when the path
// cannot be read, so a missing file never equals 0600.
unsigned int fileMode(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
}

// The logger's configured file path; each test writes this file directly to set what the page will
// show, copy or attach.
QString logPath()
{
    return core::Logger_::instance().logFilePath();
}

// A log of the given size made of numbered copies of a line, written a megabyte at a time; its
// last byte ends a line unless it is to end unended.
bool writeLog(qint64 size, const QByteArray& line, bool unended)
{
    // Truncate starts every call from an empty file, so a smaller log never keeps bytes left over
    // from an earlier row.
    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Lines are gathered into this buffer and written about a megabyte at a time, so a 40 MiB log
    // takes some forty writes instead of one write per line.
    QByteArray chunk;
    qint64 written = 0;
    for (qint64 n = 0; written < size; ++n) {
        // The copy is needed because replace() changes the array it is called on: each line gets
        // its own number in place of '%', for example "entry %\r\n" becomes "entry 7\r\n" for the
        // eighth line. A line without '%' is appended unchanged.
        chunk += line.contains('%') ? QByteArray(line).replace('%', QByteArray::number(n)) : line;
        // The buffer is flushed once it holds a megabyte, or once it would reach the requested
        // size, whichever comes first.
        if (chunk.size() >= (1 << 20) || written + chunk.size() >= size) {
            // The last chunk is cut to exactly the bytes still owed. For example, with size 10 and
            // the line "abcd\n", two lines fill the buffer to 10 bytes, 10 bytes are kept, and the
            // loop ends.
            chunk.truncate(int(qMin<qint64>(chunk.size(), size - written)));
            // Only the chunk that completes the file has its last byte overwritten: with 'x' the
            // log ends in the middle of a line, and with '\n' it ends on a line break even where
            // the cut fell mid-line.
            if (written + chunk.size() == size)
                chunk[chunk.size() - 1] = unended ? 'x' : '\n';
            if (file.write(chunk) != chunk.size())
                return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    // The size on disk confirms the result. For size 0 the loop never runs, so an empty file is
    // written and this still returns true.
    return file.size() == size;
}

// A SHA-1 digest of the whole file, streamed through addData; it is empty when the file cannot be
// opened or read.
QByteArray sha1Of(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// The last bytes of the log within the bound, from the start of a line where one starts in them.
QByteArray logTail(qint64 bound)
{
    // A missing log yields an empty tail, which is what the empty row expects to be attached.
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // A log within the bound is its own tail, byte for byte.
    if (file.size() <= bound)
        return file.readAll();
    // Reads the last bound bytes, then drops everything up to and including the first '\n' so the
    // tail begins at the start of a line. A CRLF line break is dropped whole, since '\n' comes
    // last.
    file.seek(file.size() - bound);
    QByteArray tail = file.readAll();
    const int lineEnd = tail.indexOf('\n');
    // Nothing is dropped when the window holds no '\n', or when its only '\n' is the last byte. So
    // a single line of bound + 4096 'x' bytes yields the last bound bytes unchanged.
    if (lineEnd >= 0 && lineEnd + 1 < tail.size())
        tail.remove(0, lineEnd + 1);
    return tail;
}

// The attachment of a support message file, decoded.
QByteArray attachmentOf(const QByteArray& message)
{
    // The attachment is the first part encoded as base64. Its body starts after the blank line
    // that ends its headers and runs up to the CRLF that opens the next boundary line, and is then
    // decoded.
    const QByteArray start("Content-Transfer-Encoding: base64\r\n\r\n");
    const int from = message.indexOf(start);
    // A message without a base64 part yields an empty result, which equals the tail only when the
    // log is empty.
    if (from < 0)
        return QByteArray();
    const int to = message.indexOf("\r\n--", from + start.size());
    return QByteArray::fromBase64(message.mid(from + start.size(), to - from - start.size()));
}

// Fake desktop programs alone on PATH, with the real desktop backend. Each one waits, once
// started, until the test lets it end with its exit status, or until its folder is gone.
class WaitingPrograms
{
public:
    // PATH is saved before the constructor body replaces it, so the destructor can restore it.
    // PATH then holds only the temporary folder, so each program the real backend looks for is one
    // of the scripts added here or is not found at all.
    WaitingPrograms()
        : m_path(qgetenv("PATH"))
    {
        // The temporary folder already exists when the body runs, because members are constructed
        // before it, so its path can go into PATH.
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        // The page then uses the real Linux backend held in this object, instead of the recording
        // desktop the other tests use.
        platform::Desktop::setInstance(&m_desktop);
    }
    // Ends every added program, waits up to 30 seconds for the page to drop its override cursor,
    // and then restores PATH and the desktop instance. The folder is removed after the body, as
    // m_dir is destroyed, and that also ends any script still polling.
    ~WaitingPrograms()
    {
        // Whatever a failed check left waiting ends, and has said so, before the next test.
        for (const QString& name : qAsConst(m_names))
            letEnd(name);
        // Only a warning is given here, because a check failing inside a destructor could not stop
        // the test.
        if (!QTest::qWaitFor([] { return !QGuiApplication::overrideCursor(); }, 30000))
            qWarning("A busy cursor outlived the programs it was shown for.");
        qputenv("PATH", m_path);
        platform::Desktop::setInstance(nullptr);
    }
    WaitingPrograms(const WaitingPrograms&) = delete;
    WaitingPrograms& operator=(const WaitingPrograms&) = delete;

    void add(const QString& name, int status)
    {
        const QString script =
            QStringLiteral("#!/bin/sh\n"
                           ": > \"${0%/*}/%1.started\"\n"
                           "while [ ! -e \"${0%/*}/%1.go\" ] && [ -d \"${0%/*}\" ]; do /bin/sleep 0.05; done\n"
                           "exit %2\n")
                .arg(name)
                .arg(status);
        // The name is recorded before the write is checked, so the destructor writes a go file for
        // it even when a check below returns early.
        m_names << name;
        QVERIFY(writeFile(m_dir.filePath(name), script.toUtf8()));
        // Owner read, write and execute: the shell runs the script directly from PATH.
        QVERIFY(QFile::setPermissions(m_dir.filePath(name),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    // True once the script has run its first line. The test uses this to know which program the
    // page is currently trying.
    bool started(const QString& name) const { return QFile::exists(m_dir.filePath(name + QStringLiteral(".started"))); }
    // Creating the go file ends that script's loop on its next poll, so it exits with the status
    // it was given.
    void letEnd(const QString& name) { QVERIFY(writeFile(m_dir.filePath(name + QStringLiteral(".go")), "")); }

private:
    // PATH as it was before this object replaced it.
    QByteArray m_path;
    // Every program added, so the destructor can end each one.
    QStringList m_names;
    QTemporaryDir m_dir;
    // The backend installed as the desktop instance for this object's lifetime.
    platform::LinuxDesktop m_desktop;
};

// Busy means an override cursor is set and its shape is the busy cursor; no override cursor, or
// another shape, counts as not busy.
bool busy()
{
    return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

} // namespace

class TestLogs : public QObject
{
    Q_OBJECT

private slots:
    // Every test reads and writes the log through the logger configured here, with its
    // configuration file inside a temporary installation that lives as long as the test object.
    void initTestCase()
    {
        core::Resources_::instance().initialize();
        m_install = std::make_unique<support::TempInstall>();
        core::Logger_::instance().setConfigurationFilePath(m_install->filePath(QStringLiteral("ptalog.xml")));
        core::Logger_::instance().configure();
        // An empty path would send every write below to no file, so the whole case stops here.
        QVERIFY(!logPath().isEmpty());
    }

    void init()
    {
        // What an earlier test logged is in the file before this one writes a log of its own.
        core::Logger_::instance().flush();
        QVERIFY(support::waitForLocation(core::Location::Log));
        // debugToggle expects unchecking to return to System, and the other tests expect the same
        // starting level whatever an earlier row set.
        core::Logger_::instance().setLevel(core::LogLevel::System);
        // No message file or log copy from an earlier test is left to satisfy this test's
        // existence checks.
        Logs::removeTemporaryFiles();
        // A failed look for a program leaves no busy cursor to the next test.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("shown");
        // The two rows sit on either side of the page's display limit: exactly kMaxShownBytes is
        // shown in full, and one byte more shows the notice instead.
        QTest::newRow("exactly the limit") << int(Logs::kMaxShownBytes) << true;
        QTest::newRow("one byte more") << int(Logs::kMaxShownBytes) + 1 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, shown);
        QByteArray content;
        // Builds lines of 100 bytes (99 'x' and a line feed), then cuts to size - 1 bytes and adds
        // a line feed, so the content is exactly size bytes and ends a line. For example, size 250
        // gives 300 bytes, cut to 249, plus '\n'.
        while (content.size() < size)
            content += QByteArray(99, 'x') + '\n';
        content.truncate(size - 1);
        content += '\n';
        QVERIFY(writeFile(logPath(), content));
        Logs page;
        page.loadData();
        // loadData reads on the log location's executor; waiting for that location lets the text
        // reach the editor before it is read.
        QVERIFY(support::waitForLocation(core::Location::Log));
        const QString text = page.findChild<QTextEdit*>()->toPlainText();
        QCOMPARE(text.startsWith(QStringLiteral("The log file is too large to display.")), !shown);
        // The text is pure ASCII, so its UTF-8 bytes must equal the file byte for byte.
        if (shown)
            QCOMPARE(text.toUtf8(), content);
    }

    void debugToggle_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("enabled");
        // The checkbox is enabled for any level up to Debug and disabled at Trace, where the row
        // stops after the first check.
        QTest::newRow("error") << int(core::LogLevel::Error) << true;
        QTest::newRow("system") << int(core::LogLevel::System) << true;
        QTest::newRow("debug") << int(core::LogLevel::Debug) << true;
        QTest::newRow("trace") << int(core::LogLevel::Trace) << false;
    }

    void debugToggle()
    {
        QFETCH(int, level);
        QFETCH(bool, enabled);
        core::Logger_::instance().setLevel(core::LogLevel(level));
        Logs page;
        page.loadData();
        QVERIFY(support::waitForLocation(core::Location::Log));
        auto* check = page.findChild<QCheckBox*>();
        QCOMPARE(check->isEnabled(), enabled);
        if (!enabled)
            return;
        // Checking sets Debug, and unchecking sets System whatever the level was before; the Error
        // row also ends at System.
        check->setChecked(true);
        QCOMPARE(core::Logger_::instance().level(), core::LogLevel::Debug);
        check->setChecked(false);
        QCOMPARE(core::Logger_::instance().level(), core::LogLevel::System);
    }

    void clearAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("no keeps the log") << int(QMessageBox::No) << false;
        QTest::newRow("yes removes it") << int(QMessageBox::Yes) << true;
    }

    void clearAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, cleared);
        // A one-line log, so both an emptied editor and a removed file can be told from the kept
        // state.
        QVERIFY(writeFile(logPath(), "one line\n"));
        Logs page;
        page.loadData();
        QVERIFY(support::waitForLocation(core::Location::Log));
        support::MessageBoxRecorder boxes;
        // The recorder answers the confirmation box with the row's button instead of waiting for a
        // user.
        boxes.setNextAnswer(QMessageBox::StandardButton(answer));
        click(page, QStringLiteral("Clear"));
        QCOMPARE(boxes.texts(), QStringList({QStringLiteral("Retaining logs can help with resolving any future support "
                                                            "issues. Are you sure you want to clear all logs?")}));
        // No keeps both the file and the shown text; Yes removes the file and empties the editor.
        QCOMPARE(QFile::exists(logPath()), !cleared);
        QCOMPARE(page.findChild<QTextEdit*>()->toPlainText().isEmpty(), cleared);
    }

    void openWritesAPrivateCopy()
    {
        QVERIFY(writeFile(logPath(), "first\nsecond\n"));
        // The recording desktop records which files the page asks to open, instead of starting a
        // program.
        support::RecordingDesktop desktop;
        Logs page;
        click(page, QStringLiteral("Open"));
        QCOMPARE(desktop.openedFiles, QStringList{Logs::logCopyPath()});
        QCOMPARE(readFile(Logs::logCopyPath()), QByteArray("first\nsecond\n"));
        // The copy may be readable by its owner only.
        QCOMPARE(fileMode(Logs::logCopyPath()), 0600u);
    }

    // The copy goes into the data location, which may be a share that does not answer: while its
    // executor is held the click returns at once, and the copy opens once it answers.
    void aHeldDataLocationHoldsNoClick()
    {
        QVERIFY(writeFile(logPath(), "first\nsecond\n"));
        support::RecordingDesktop desktop;
        Logs page;
        QSemaphore held;
        // The semaphore starts with no permits, so this job blocks the data location's executor at
        // acquire() until release() below. The page's copy is queued behind it.
        core::run(core::Location::Data, [&held]() { held.acquire(); });
        QTest::mouseClick(button(page, QStringLiteral("Open")), Qt::LeftButton);
        // One pass of events delivers the click's effects while the copy is still queued, so the
        // page must report busy and nothing is opened yet.
        QCoreApplication::processEvents();
        QVERIFY(page.isBusy());
        QVERIFY(desktop.openedFiles.isEmpty());
        // Releasing the permit lets the blocked job end, so the queued copy runs and its result
        // comes back to the page.
        held.release();
        waitForFiles(page);
        QCOMPARE(desktop.openedFiles, QStringList{Logs::logCopyPath()});
        QCOMPARE(readFile(Logs::logCopyPath()), QByteArray("first\nsecond\n"));
    }

    void mailProgramGetsTheDraft()
    {
        QVERIFY(writeFile(logPath(), "a line\n"));
        support::RecordingDesktop desktop;
        // With a mail program that takes the draft, the log travels as a file attachment and no
        // message file is written.
        desktop.mailProgramAccepts = true;
        Logs page;
        click(page, QStringLiteral("Send to support"));
        QCOMPARE(desktop.mails.size(), 1);
        const platform::MailDraft& draft = desktop.mails.first();
        // The draft goes to the page's support address, with the private log copy as its
        // attachment.
        QCOMPARE(draft.to, QString::fromLatin1(gui::kSupportAddress));
        QCOMPARE(draft.attachmentPath, Logs::logCopyPath());
        QCOMPARE(readFile(draft.attachmentPath), QByteArray("a line\n"));
        // Neither a message file nor an opened file: the draft went to the mail program alone.
        QVERIFY(!QFile::exists(Logs::messagePath()));
        QVERIFY(desktop.openedFiles.isEmpty());
    }

    void messageFileLivesUntilTheNextAction()
    {
        QVERIFY(writeFile(logPath(), "a line\n"));
        support::RecordingDesktop desktop;
        {
            Logs page;
            click(page, QStringLiteral("Send to support"));
            // With no mail program set to take the draft, the message file is opened instead.
            QCOMPARE(desktop.openedFiles, QStringList{Logs::messagePath()});
            QVERIFY(QFile::exists(Logs::messagePath()));
            // A reload keeps it for the mail program.
            page.loadData();
            QVERIFY(support::waitForLocation(core::Location::Log));
            QVERIFY(QFile::exists(Logs::messagePath()));
            const QByteArray first = readFile(Logs::messagePath());
            click(page, QStringLiteral("Send to support"));
            // A second send writes a new message file rather than keeping the first one's bytes.
            QVERIFY(readFile(Logs::messagePath()) != first);
            // Open removes the message file.
            click(page, QStringLiteral("Open"));
            QVERIFY(!QFile::exists(Logs::messagePath()));
            // A message file exists again when the page is destroyed at the end of this block.
            click(page, QStringLiteral("Send to support"));
        }
        // The page's end removes them there too.
        QVERIFY(core::waitInLoop(core::run(core::Location::Data, []() {})));
        QVERIFY(!QFile::exists(Logs::messagePath()));
        QVERIFY(!QFile::exists(Logs::logCopyPath()));
    }

    void messageFileDoesNotFollowALink()
    {
        QVERIFY(writeFile(logPath(), "secret\n"));
        const QString victim = QDir(m_install->folder()).filePath(QStringLiteral("victim.txt"));
        QVERIFY(writeFile(victim, "untouched"));
        // A link planted at the message path points to another file. Sending must replace the
        // link, not write through it into that file.
        QVERIFY(QFile::link(victim, Logs::messagePath()));
        support::RecordingDesktop desktop;
        Logs page;
        page.loadData();
        QVERIFY(support::waitForLocation(core::Location::Log));
        click(page, QStringLiteral("Send to support"));
        QCOMPARE(readFile(victim), QByteArray("untouched"));
        // The path is a regular file holding the message, owner-only, and the linked file keeps
        // its content.
        QVERIFY(!QFileInfo(Logs::messagePath()).isSymLink());
        QVERIFY(readFile(Logs::messagePath()).startsWith("To: <"));
        QCOMPARE(fileMode(Logs::messagePath()), 0600u);
    }

    void desktopThatStartsNothingIsShown_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("box");
        QTest::newRow("open, a viewer") << "Open" << true << QString();
        // %1 and %2 are filled in the test: the log copy's path for Open, and the message path and
        // the application title for Send.
        QTest::newRow("open, no viewer") << "Open" << false << "No program could be started to open %1.";
        QTest::newRow("send, the message opens") << "Send to support" << true << QString();
        QTest::newRow("send, no mail program")
            << "Send to support" << false
            << "No mail program could be started. The message to support is saved in %1 until you close the %2 "
               "window or click Open, Send to support or Clear. Copy it elsewhere to send it by hand.";
    }
    void desktopThatStartsNothingIsShown()
    {
        QFETCH(QString, press);
        QFETCH(bool, opens);
        QFETCH(QString, box);
        QVERIFY(writeFile(logPath(), "a line\n"));
        support::RecordingDesktop desktop;
        // opens decides whether the desktop reports that a program started.
        desktop.opens = opens;
        support::MessageBoxRecorder boxes;
        Logs page;
        click(page, press);
        // Exactly one open is attempted in each row, whether it succeeds or not.
        QCOMPARE(desktop.openedFiles.size(), 1);
        const bool sending = press == QLatin1String("Send to support");
        // A box is expected only in the rows where nothing started; its text is filled with the
        // path the user needs.
        QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList{}
                                              : QStringList{sending ? box.arg(Logs::messagePath(),
                                                                              gui::Application::applicationTitle())
                                                                    : box.arg(Logs::logCopyPath())});
        // The saved message stays for the user to send by hand.
        if (sending)
            QVERIFY(readFile(Logs::messagePath()).startsWith("To: <"));
    }

    // The box that names the saved message says, in the user's language, how long it is there.
    void savedMessageBoxInEachLanguage_data()
    {
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("box");
        QTest::newRow("English") << QLocale::English << "Send to support"
                                 << "No mail program could be started. The message to support is saved in %1 until "
                                    "you close the %2 window or click Open, Send to support or Clear. Copy it "
                                    "elsewhere to send it by hand.";
        QTest::newRow("Dutch") << QLocale::Dutch << "Naar ondersteuning sturen"
                               << "Er kon geen e-mailprogramma worden gestart. Het bericht aan de ondersteuning is "
                                  "opgeslagen in %1 totdat u het venster van %2 sluit of op Openen, Naar "
                                  "ondersteuning sturen of Wissen klikt. Kopieer het naar een andere plek om het zelf "
                                  "te versturen.";
    }
    void savedMessageBoxInEachLanguage()
    {
        QFETCH(QLocale::Language, language);
        QFETCH(QString, press);
        QFETCH(QString, box);
        QVERIFY(writeFile(logPath(), "a line\n"));
        // Loads the row's translation into the temporary installation for as long as this object
        // lives, so the page's labels and box are in that language.
        const support::Language texts(*m_install, language);
        QVERIFY(texts.loaded());
        support::RecordingDesktop desktop;
        desktop.opens = false;
        support::MessageBoxRecorder boxes;
        Logs page;
        // The button is found by its translated label; a missing label fails the row here instead
        // of clicking a null widget.
        QPushButton* send = button(page, press);
        QVERIFY(send);
        QTest::mouseClick(send, Qt::LeftButton);
        waitForFiles(page);
        // The box names the message path and the application title in the row's language.
        QCOMPARE(boxes.texts(), QStringList{box.arg(Logs::messagePath(), gui::Application::applicationTitle())});
        QVERIFY(readFile(Logs::messagePath()).startsWith("To: <"));
    }

    // With the real desktop backend: the cursor is busy while each program is looked for, and the
    // box comes as soon as the last one says it found none.
    void busyWhileAProgramIsLookedFor_data()
    {
        QTest::addColumn<QString>("press");
        // Each program is paired with the status at the same index in statuses.
        QTest::addColumn<QStringList>("programs"); // in the order they are asked
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("focusTaken"); // the found program's window takes the focus while it runs
        const QString noViewer = QStringLiteral("No program could be started to open %1.");
        const QString noMail = QStringLiteral("No mail program could be started. The message to support is saved "
                                              "in %1 until you close the %2 window or click Open, Send to support "
                                              "or Clear. Copy it elsewhere to send it by hand.");
        const QString open = QStringLiteral("xdg-open");
        const QString email = QStringLiteral("xdg-email");
        // Status 0 means the program took the file, so no box and no fallback follow.
        QTest::newRow("open, an editor takes it") << "Open" << QStringList{open} << QList<int>{0} << QString() << false;
        QTest::newRow("open, the editor's window takes the focus")
            << "Open" << QStringList{open} << QList<int>{0} << QString() << true;
        // In the rows whose names say nothing is found, the status is 3.
        QTest::newRow("open, no editor") << "Open" << QStringList{open} << QList<int>{3} << noViewer << false;
        QTest::newRow("send, a mail program takes it")
            << "Send to support" << QStringList{email} << QList<int>{0} << QString() << false;
        // When the mail program fails, the message file is handed to xdg-open next; only when both
        // fail does the box appear.
        QTest::newRow("send, no mail program, the message opens")
            << "Send to support" << QStringList{email, open} << QList<int>{3, 0} << QString() << false;
        QTest::newRow("send, no mail program, nothing opens the message")
            << "Send to support" << QStringList{email, open} << QList<int>{3, 3} << noMail << false;
    }
    void busyWhileAProgramIsLookedFor()
    {
        QFETCH(QString, press);
        QFETCH(QStringList, programs);
        QFETCH(QList<int>, statuses);
        QFETCH(QString, box);
        QFETCH(bool, focusTaken);
        QVERIFY(writeFile(logPath(), "a line\n"));
        WaitingPrograms desktop;
        // The application is made active first, synchronously, so a later change to inactive is a
        // real change that the page can react to.
        QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(
            Qt::ApplicationActive);
        for (int i = 0; i < programs.size(); ++i)
            desktop.add(programs.at(i), statuses.at(i));
        support::MessageBoxRecorder boxes;
        Logs page;
        click(page, press);
        // Programs are checked in the order they are asked: each one must have started, the cursor
        // must be busy, and no box may be shown before it is allowed to end.
        for (const QString& program : qAsConst(programs)) {
            QTRY_VERIFY_WITH_TIMEOUT(desktop.started(program), 30000);
            QVERIFY2(busy(), qPrintable(program));
            QVERIFY(boxes.shown().isEmpty());
            // Once a found program's window takes the focus, the application turns inactive and
            // the busy cursor is expected to be gone at once.
            if (focusTaken) {
                QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(
                    Qt::ApplicationInactive);
                QVERIFY(!QGuiApplication::overrideCursor());
            }
            desktop.letEnd(program);
        }
        // The box comes once the last program has ended; the wait allows for the backend's
        // asynchronous report.
        if (!box.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), 1, 30000);
        // Every row ends with the override cursor removed, including the rows where a program was
        // found.
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::overrideCursor(), 30000);
        const bool sending = press == QLatin1String("Send to support");
        QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList{}
                                : sending
                                    ? QStringList{box.arg(Logs::messagePath(), gui::Application::applicationTitle())}
                                    : QStringList{box.arg(Logs::logCopyPath())});
        // The box names a file the user can reach.
        if (!box.isEmpty() && sending)
            QVERIFY(readFile(Logs::messagePath()).startsWith("To: <"));
    }

    // Logs of every size and shape: "Open" copies the file byte for byte; "Send to support" attaches
    // it whole up to the bound, else only its last part from a line's start, and says so.
    void largeLogIsCopiedWholeAndSentAsItsTail_data()
    {
        QTest::addColumn<qint64>("size");
        // A '%' in the line is replaced by its running number in the file.
        QTest::addColumn<QByteArray>("line"); // repeated to the size, % numbered
        QTest::addColumn<bool>("unended");    // the last line has no line feed
        QTest::addColumn<bool>("cut");
        // The rows bracket this attachment bound: sizes at or under it are sent whole, and
        // anything over it is cut.
        const qint64 bound = Logs::kMaxAttachedBytes;
        const QByteArray line("2026-06-15T10:00:00 [SYSTEM] gui: entry % with \xc3\xa4\n");
        QTest::newRow("a few lines") << qint64(300) << line << false << false;
        QTest::newRow("exactly the bound") << bound << line << false << false;
        QTest::newRow("one byte over the bound") << bound + 1 << line << false << true;
        QTest::newRow("40 MiB") << (qint64(40) << 20) << line << false << true;
        // Three bounds and seven bytes of CRLF lines, with the last line cut short and ending in
        // 'x'.
        QTest::newRow("CRLF lines, the last one unended")
            << qint64(3) * bound + 7 << QByteArray("entry %\r\n") << true << true;
        // A single line longer than the bound has no line start within the tail, so the last bound
        // bytes are sent as they are.
        QTest::newRow("one line longer than the bound") << bound + 4096 << QByteArray("x") << true << true;
        QTest::newRow("empty") << qint64(0) << line << false << false;
    }

    void largeLogIsCopiedWholeAndSentAsItsTail()
    {
        QFETCH(qint64, size);
        QFETCH(QByteArray, line);
        QFETCH(bool, unended);
        QFETCH(bool, cut);
        QVERIFY(writeLog(size, line, unended));
        // The expected attachment is computed from the file before the page exists, with the same
        // rule the page must follow.
        const QByteArray tail = logTail(Logs::kMaxAttachedBytes);
        const QString note = QStringLiteral("The log file is too large to send whole: only its last %1 MiB are "
                                            "attached.")
                                 .arg(Logs::kMaxAttachedBytes >> 20);
        support::RecordingDesktop desktop;
        Logs page;

        click(page, QStringLiteral("Open"));
        QCOMPARE(desktop.openedFiles, QStringList{Logs::logCopyPath()});
        // Open copies every size whole: equal length and equal SHA-1, even at 40 MiB.
        QCOMPARE(QFileInfo(Logs::logCopyPath()).size(), size);
        QCOMPARE(sha1Of(Logs::logCopyPath()), sha1Of(logPath()));
        QCOMPARE(fileMode(Logs::logCopyPath()), 0600u);

        // A mail program that takes the draft gets the part as a file.
        desktop.mailProgramAccepts = true;
        click(page, QStringLiteral("Send to support"));
        QCOMPARE(desktop.mails.size(), 1);
        const platform::MailDraft draft = desktop.mails.first();
        QVERIFY(readFile(draft.attachmentPath) == tail);
        QCOMPARE(fileMode(draft.attachmentPath), 0600u);
        // The note appears in the draft's body only when the log was cut.
        QCOMPARE(draft.body.contains(note), cut);

        // Without one the message file holds it.
        desktop.mailProgramAccepts = false;
        click(page, QStringLiteral("Send to support"));
        const QByteArray message = readFile(Logs::messagePath());
        // Base64 makes the attachment about four thirds of the tail, plus line breaks, so one and
        // a half bounds plus 4096 bytes leaves room for the message but not for a whole 40 MiB
        // log.
        QVERIFY(message.size() < Logs::kMaxAttachedBytes * 3 / 2 + 4096);
        QVERIFY(attachmentOf(message) == tail);
        // The note is looked for in quoted-printable form, the form in which the body text appears
        // in the message file.
        QCOMPARE(message.contains(gui::encodeQuotedPrintable(note.toUtf8())), cut);
        QVERIFY(tail.size() <= Logs::kMaxAttachedBytes);
        if (!cut)
            QCOMPARE(qint64(tail.size()), size);
        // The large log is removed so the next row and test do not start from it.
        QFile::remove(logPath());
    }

    // Writes the page's message and a message with awkward texts for check_support_mail.py.
    void messagesForTheParser()
    {
        // The folder is fixed at build time; the parser step reads the files written here from it.
        const QString folder = QStringLiteral(POSTURA_MAIL_CHECK_DIR);
        QVERIFY(QDir().mkpath(folder));
        QByteArray log;
        for (int i = 0; i < 300; ++i)
            log += QStringLiteral("2026-06-15 10:%1 SYSTEM gui Zeile %2 mit Umlaut ä\n").arg(i % 60).arg(i).toUtf8();
        QVERIFY(writeFile(logPath(), log));
        support::RecordingDesktop desktop;
        Logs page;
        click(page, QStringLiteral("Send to support"));
        // The page's own message, with its log beside it, so the parser can compare the decoded
        // attachment with the log.
        QVERIFY(writeFile(folder + QStringLiteral("/page.eml"), readFile(Logs::messagePath())));
        QVERIFY(writeFile(folder + QStringLiteral("/page.log"), log));

        gui::SupportMail mail;
        // The recipient and the subject each carry a CRLF followed by another header, so the
        // parser can check that no extra header appears.
        mail.to = QStringLiteral("help@example.org\r\nBcc: everyone@example.org");
        mail.subject = QStringLiteral("Protokolle für Jörg — 日志\r\nBcc: everyone@example.org");
        // The body has an '=' sign, a trailing space and a 200-character run, the cases that
        // quoted-printable must escape or break.
        mail.body = QStringLiteral("Grüße,\nline with = sign and trailing space \n") + QString(200, QLatin1Char('y'));
        mail.attachmentName = QStringLiteral("ptalogs.txt");
        mail.attachment = log;
        mail.boundary = gui::makeBoundary();
        QVERIFY(writeFile(folder + QStringLiteral("/awkward.eml"), gui::buildSupportMail(mail)));
        // The expected subject has the CRLF turned into a single space, so the added header
        // survives only as text.
        QJsonObject expected{
            {QStringLiteral("subject"), QStringLiteral("Protokolle für Jörg — 日志 Bcc: "
                                                       "everyone@example.org")},
            {QStringLiteral("body"), mail.body},
            {QStringLiteral("pageSubject"), gui::Application::applicationTitle() + QStringLiteral(" Application Logs")},
            {QStringLiteral("title"), gui::Application::applicationTitle()}};
        QVERIFY(writeFile(folder + QStringLiteral("/expected.json"), QJsonDocument(expected).toJson()));
        // The boundary holds neither '-' nor '{', and is 32 characters long.
        QVERIFY(!mail.boundary.contains(QLatin1Char('-')) && !mail.boundary.contains(QLatin1Char('{')));
        QCOMPARE(mail.boundary.size(), 32);
    }

private:
    std::unique_ptr<support::TempInstall> m_install;
};

POSTURA_TEST_MAIN(TestLogs)
#include "test_logs.moc"
