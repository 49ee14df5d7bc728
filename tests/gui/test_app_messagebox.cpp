/*
 * Checks the program's message boxes, its rule for which links may be opened, its startup path
 * checks and how the desktop backend starts xdg-open and xdg-email. Boxes are either caught by a
 * MessageBoxRecorder or shown for real through whenBoxIsUp, whose zero-delay timer answers them
 * from inside their modal loop. DesktopPrograms swaps PATH for a folder of fake shell scripts and
 * installs the real Linux backend; when it ends it hands the desktop back to the recording backend
 * m_desktop, whose opens flag and openedUrls init resets before each test function.
 * DesktopServicesRecorder catches what the backend passes on to QDesktopServices when no script is
 * on PATH.
 */
#include "core/Environment.h"
#include "gui/Links.h"
#include "gui/MessageBox.h"
#include "gui/PathCheck.h"
#include "platform/desktop/Desktop.h"
#include "support/Fakes.h"
#include "support/LogCapture.h"
#include "support/ProcessFaults.h"
#include "support/RecordingDesktop.h"
#include "support/StandardErrorCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/gui/MessageBoxRecorder.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <unistd.h>

// Lets QMessageBox::Icon be a column type in helpers_data and be read back with QFETCH.
Q_DECLARE_METATYPE(QMessageBox::Icon)

namespace {

// Fake desktop programs in a private folder that is alone on PATH, with the real desktop backend
// installed while it lives (the given backend afterwards).
class DesktopPrograms
{
public:
    // The members are built in declaration order, so m_path holds the old PATH and m_dir exists
    // before the body puts that folder alone on PATH. As a result, only the fake scripts can be
    // found.
    explicit DesktopPrograms(platform::Desktop* after)
        : m_after(after)
        , m_path(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        platform::Desktop::setInstance(&m_desktop);
    }
    // Restores PATH and installs the backend given to the constructor, not whichever one was
    // active before. The folder and its scripts go only after this body, when m_dir is destroyed.
    ~DesktopPrograms()
    {
        qputenv("PATH", m_path);
        platform::Desktop::setInstance(m_after);
    }
    // A copy would restore PATH and the backend a second time, so copying is ruled out.
    DesktopPrograms(const DesktopPrograms&) = delete;
    DesktopPrograms& operator=(const DesktopPrograms&) = delete;

    // A shell script; "${0%/*}" in it is this folder.
    void write(const QString& name, const QByteArray& body)
    {
        QFile file(path(name));
        // QVERIFY returns only from write, not from the test that called it, so a failed write is
        // reported but the caller goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        // Owner read, write and execute are enough for the shell to run the script through the
        // shebang line.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    platform::Desktop& desktop() { return m_desktop; }

private:
    platform::Desktop* m_after;
    QByteArray m_path;
    QTemporaryDir m_dir;
    platform::LinuxDesktop m_desktop;
};

// Stands in for what the desktop services would start, through their own hook for a scheme.
class DesktopServicesRecorder : public QObject
{
    Q_OBJECT

public:
    explicit DesktopServicesRecorder(const QString& scheme)
        : m_scheme(scheme)
    {
        // Only URLs of this scheme reach open. The slot is named by string, so its signature must
        // stay (const QUrl&).
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Unsetting it again means later tests fall back to the default handling of the scheme.
    ~DesktopServicesRecorder() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    // The URLs passed to open, in the order they arrived.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }

private:
    QString m_scheme;
};

// How the label's text is laid out at the label's width: the number of lines that hold part of
// the fragment, and whether every line fits (none is cut off).
struct Layout
{
    // Stays 0 when the fragment is not in the text at all.
    int lines = 0;
    // Turns false as soon as a single line is wider than the text width, for example an address
    // with no place to break.
    bool fits = true;
};

// Builds a QTextDocument that mirrors the label: same font, word wrap, no document margin, and the
// same choice between rich and plain text that QLabel makes for AutoText. It then walks every
// laid-out line. For example, if the fragment spans characters 40 to 90 and the lines cover 0 to
// 45 and 45 to 95, both lines overlap it and lines becomes 2.
Layout layoutOf(const QLabel* label, const QString& fragment)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich)
        document.setHtml(label->text());
    else
        document.setPlainText(label->text());
    // The label draws text in its contents rect less twice its margin and a non-negative indent,
    // so the document is given that same width.
    const qreal width = label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
    document.setTextWidth(width);
    // size() forces the layout, without which block.layout() would hold no lines to count.
    document.size(); // lays it out
    Layout result;
    // start is -1 when the fragment is missing, and the start >= 0 test below then keeps every
    // line out of the count.
    const int start = document.toPlainText().indexOf(fragment);
    const int end = start + fragment.size();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.naturalTextWidth() > width)
                result.fits = false;
            const int from = block.position() + line.textStart();
            // A line counts when it starts before the fragment ends and ends after the fragment
            // starts.
            if (start >= 0 && from < end && from + line.textLength() > start)
                ++result.lines;
        }
    }
    return result;
}

// The query, with its &, is compared literally in box texts and in what the desktop services
// receive, so any escaping or cutting of the address shows.
const QUrl kFeedback(QStringLiteral("https://www.korvane.com/postura/feedback?a=1&b=2"));

} // namespace

class TestAppMessageBox : public QObject
{
    Q_OBJECT

private:
    // The recording backend whose opens flag the link tests set and whose openedUrls they read;
    // DesktopPrograms hands the desktop back to it.
    support::RecordingDesktop m_desktop;
    support::TempInstall m_install;

    // Runs the next modal box for real and hands it to the check once it is up.
    static void whenBoxIsUp(std::function<void(QMessageBox*)> check)
    {
        // A zero-delay timer fires only once an event loop runs, which happens inside the modal
        // box's own loop, so the box is up by then. The check must close the box, because the call
        // that showed it returns only after that.
        QTimer::singleShot(0, [check]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            check(box);
        });
    }

private slots:
    // A path the program cannot read as the system's gets one critical box naming it; good paths none.
    void unreadablePathIsToldInOneCriticalBox_data()
    {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<bool>("passes");
        QTest::newRow("home of plain letters") << QByteArray("/home/alice") << true;
        // These bytes are not valid UTF-8, so the check cannot turn the path into text.
        QTest::newRow("home of bytes of no character") << QByteArray("/home/x/bad\xff\xfe") << false;
    }

    void unreadablePathIsToldInOneCriticalBox()
    {
        QFETCH(QByteArray, home);
        QFETCH(bool, passes);
        QTextCodec* const locale = QTextCodec::codecForLocale();
        // Fixing the locale codec to UTF-8 makes the outcome the same on any machine.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        support::MessageBoxRecorder boxes;
        const bool passed = gui::checkNativePaths({{QStringLiteral("HOME"), home}});
        // The codec is restored before any comparison, so a failing QCOMPARE, which returns at
        // once, cannot leave it changed.
        QTextCodec::setCodecForLocale(locale);

        QCOMPARE(passed, passes);
        QCOMPARE(boxes.shown().size(), passes ? 0 : 1);
        if (!passes) {
            QCOMPARE(boxes.shown().first().icon, QMessageBox::Critical);
            QCOMPARE(boxes.shown().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            const QString text = boxes.shown().first().text;
            // The undecodable bytes must appear as \xFF-style escapes rather than be dropped.
            QVERIFY2(text.contains(QStringLiteral("HOME: /home/x/bad\\xFF\\xFE")), qPrintable(text));
        }
    }

    // A data or settings location on a share that no mount holds: one critical box names it as
    // environment.ini gives it (an INI file doubles its backslashes); a mounted one passes without
    // a box.
    void unmountedShareLocationIsToldInOneCriticalBox_data()
    {
        QTest::addColumn<QString>("line");     // of environment.ini
        QTest::addColumn<bool>("mounted");     // //fs01/home
        QTest::addColumn<QString>("location"); // as the box names it; empty: no box
        QTest::addColumn<QString>("purpose");
        QTest::newRow("data, forward slashes")
            << "DataLocation=//fs01/home/alice/data" << false << "//fs01/home/alice/data"
            << "to keep the user file in";
        // The C++ escapes put \\\\fs01\\home\\alice into the file, and INI reading halves that to
        // the \\fs01\home\alice the box must show.
        QTest::newRow("settings, backslashes")
            << "SettingsLocation=\\\\\\\\fs01\\\\home\\\\alice" << false << "\\\\fs01\\home\\alice"
            << "to keep the settings file in";
        // Empty location and purpose mean no box, and checkShareLocations must return true.
        QTest::newRow("data, mounted") << "DataLocation=//fs01/home/alice/data" << true << QString() << QString();
    }

    void unmountedShareLocationIsToldInOneCriticalBox()
    {
        QFETCH(QString, line);
        QFETCH(bool, mounted);
        QFETCH(QString, location);
        QFETCH(QString, purpose);
        QTemporaryDir install;
        QTemporaryDir share;
        // environment.ini is written into a fresh install folder, which initialize below reads.
        QFile ini(install.filePath(QStringLiteral("environment.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(line.toUtf8() + '\n');
        ini.close();
        core::Environment_& environment = core::Environment_::instance();
        auto resolver = std::make_unique<support::FakeShareResolver>();
        // Only in the mounted row does the fake resolver map the share to an existing local
        // folder.
        if (mounted)
            resolver->mount(QStringLiteral("//fs01/home"), share.path());
        environment.setShareResolver(std::move(resolver));
        environment.initialize(QProcess::systemEnvironment(), install.path());
        // The guard puts back the real resolver and the default environment even when a QCOMPARE
        // below returns early.
        const auto restore = qScopeGuard([&environment]() {
            environment.setShareResolver(platform::createShareResolver());
            environment.initialize();
        });
        support::MessageBoxRecorder boxes;
        QCOMPARE(gui::checkShareLocations(), location.isEmpty());
        QCOMPARE(boxes.shown().size(), location.isEmpty() ? 0 : 1);
        if (location.isEmpty())
            return;
        QCOMPARE(boxes.shown().first().icon, QMessageBox::Critical);
        const QString text = boxes.shown().first().text;
        QVERIFY2(
            text.startsWith(QStringLiteral("Korvane Postura could not find the specified network folder \"%1\" %2.")
                                .arg(location, purpose)),
            qPrintable(text));
    }

    // QTest calls this before each test function, so a previous test's refusal to open links or
    // the URLs it recorded never carry over.
    void init()
    {
        m_desktop.openedUrls.clear();
        m_desktop.opens = true;
    }

    // Runs first, while the caption table is still empty.
    void boxBeforeTheGuiStartUpHasTitleAndCaptions()
    {
        support::MessageBoxRecorder recorder;
        // This runs before MessageBox::initialize, yet the box must already show the program title
        // and an OK caption.
        gui::MessageBox::critical(nullptr, QStringLiteral("Unknown error!"));
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.shown().at(0).title, QStringLiteral("Korvane Postura"));
        QCOMPARE(recorder.shown().at(0).buttonTexts, QStringList{"OK"});
    }

    void captions_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        // A button value with no caption gives an empty string.
        QTest::newRow("NoButton") << int(QMessageBox::NoButton) << "";
        QTest::newRow("Ok") << int(QMessageBox::Ok) << "OK";
        QTest::newRow("SaveAll") << int(QMessageBox::SaveAll) << "Save all";
        QTest::newRow("YesToAll") << int(QMessageBox::YesToAll) << "Yes to all";
        QTest::newRow("NoToAll") << int(QMessageBox::NoToAll) << "No to all";
        QTest::newRow("Discard") << int(QMessageBox::Discard) << "Discard";
        QTest::newRow("RestoreDefaults") << int(QMessageBox::RestoreDefaults) << "Restore defaults";
    }

    void captions()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        // Called for every row, so initialize must allow being called more than once.
        gui::MessageBox::initialize();
        QCOMPARE(gui::MessageBox::caption(static_cast<QMessageBox::StandardButton>(button)), caption);
    }

    void helpers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("critical") << 0 << QMessageBox::Critical;
        QTest::newRow("information") << 1 << QMessageBox::Information;
        QTest::newRow("question") << 2 << QMessageBox::Question;
        QTest::newRow("warning") << 3 << QMessageBox::Warning;
    }

    void helpers()
    {
        QFETCH(int, kind);
        QFETCH(QMessageBox::Icon, icon);
        // The recorder answers Retry, and each helper must pass that answer back as its result.
        support::MessageBoxRecorder recorder(QMessageBox::Retry);
        const QString text = QStringLiteral("The user file failed an integrity check.");
        const auto buttons = QMessageBox::Retry | QMessageBox::Cancel | QMessageBox::SaveAll;
        using Helper = QMessageBox::StandardButton (*)(QWidget*, const QString&, QMessageBox::StandardButtons,
                                                       QMessageBox::StandardButton);
        // Indexed by the kind column, so the order here must match the rows of helpers_data.
        const Helper helper[] = {gui::MessageBox::critical, gui::MessageBox::information, gui::MessageBox::question,
                                 gui::MessageBox::warning};
        QCOMPARE(helper[kind](nullptr, text, buttons, QMessageBox::Cancel), QMessageBox::Retry);
        const gui::MessageBox::Shown& shown = recorder.shown().at(0);
        QCOMPARE(shown.icon, icon);
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.buttons, buttons);
        QCOMPARE(shown.defaultButton, QMessageBox::Cancel);
        // The captions are expected in this order, with Save all first, whatever the order of the
        // flags.
        QCOMPARE(shown.buttonTexts, (QStringList{"Save all", "Retry", "Cancel"}));
    }

    void realBoxRunsModallyWithOwnCaptions()
    {
        whenBoxIsUp([](QMessageBox* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Korvane Postura"));
            QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Yes"));
            QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("No"));
            // The default button passed to question must become the real box's default.
            QVERIFY(box->defaultButton() == box->button(QMessageBox::No));
            // Clicking No ends the modal loop, and question returns No.
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(gui::MessageBox::question(nullptr, QStringLiteral("Quit?"), QMessageBox::Yes | QMessageBox::No,
                                           QMessageBox::No),
                 QMessageBox::No);
    }

    void linksInBoxTextFollowTheLinkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://www.korvane.com/support" << true;
        QTest::newRow("http elsewhere") << "http://www.korvane.com/support?token=secret" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
    }

    void linksInBoxTextFollowTheLinkRule()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        support::LogCapture capture;
        whenBoxIsUp([link](QMessageBox* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            // The label must not open links itself; an activated link must go through the link
            // rule and then show up in m_desktop.openedUrls.
            QVERIFY(!label->openExternalLinks());
            emit label->linkActivated(link);
            box->button(QMessageBox::Ok)->click();
        });
        gui::MessageBox::information(nullptr, QStringLiteral("See <a href=\"%1\">support</a>.").arg(link));
        QCOMPARE(m_desktop.openedUrls, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        // Never the whole address: it may carry a token.
        QVERIFY(!capture.messages().join('\n').contains(QStringLiteral("secret")));
    }

    void linkRule_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://www.korvane.com/" << true;
        QTest::newRow("https upper case") << "HTTPS://WWW.KORVANE.COM/" << true;
        QTest::newRow("http") << "http://www.korvane.com/" << false;
        // Plain http is allowed only to the loopback host: localhost, any 127 address or ::1. A
        // host that merely starts with localhost is refused.
        QTest::newRow("http localhost") << "http://localhost:8080/callback" << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("http 127.8.9.10") << "http://127.8.9.10/" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080/" << true;
        QTest::newRow("http lookalike host") << "http://localhost.korvane.com/" << false;
        QTest::newRow("http 10.0.0.1") << "http://10.0.0.1/" << false;
        // https without a host is refused.
        QTest::newRow("https without host") << "https:///path" << false;
        QTest::newRow("file") << "file:///home/user/.bashrc" << false;
        QTest::newRow("ftp") << "ftp://ftp.korvane.com/" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("mailto") << "mailto:support@korvane.com" << false;
        QTest::newRow("relative") << "support.html" << false;
    }

    void linkRule()
    {
        QFETCH(QString, link);
        QFETCH(bool, allowed);
        support::LogCapture capture;
        const QUrl url(link);
        QCOMPARE(gui::isAllowedLink(url), allowed);
        // openLink follows the rule exactly, because init has set m_desktop.opens to true.
        QCOMPARE(gui::openLink(url), allowed);
        QCOMPARE(m_desktop.openedUrls.size(), allowed ? 1 : 0);
        if (!allowed) {
            // The refusal is logged with the scheme and host only.
            QVERIFY(capture.contains(QStringLiteral("gui.Links: Link not opened, only https links are allowed: %1://%2")
                                         .arg(url.scheme(), url.host())));
        }
    }

    void linkWithoutBrowserIsShown_data()
    {
        QTest::addColumn<bool>("browserOpens");
        QTest::newRow("browser opens it") << true;
        QTest::newRow("no browser") << false;
    }
    void linkWithoutBrowserIsShown()
    {
        QFETCH(bool, browserOpens);
        // With opens false the backend refuses, so openLink returns false and shows one box with
        // the full address.
        m_desktop.opens = browserOpens;
        support::MessageBoxRecorder boxes;
        const QUrl url(QStringLiteral("https://www.korvane.com/postura/feedback?a=1&b=2"));
        QCOMPARE(gui::openLink(url), browserOpens);
        QCOMPARE(boxes.texts(), browserOpens
                                    ? QStringList{}
                                    : QStringList{QStringLiteral("No web browser could be started to open "
                                                                 "https://www.korvane.com/postura/feedback?a=1&b=2.")});
    }

    // The address the user is to open by hand reads whole, on one line, unless no box on the screen
    // is wide enough; nothing of it is cut off.
    void noBrowserBoxKeepsTheAddressOnOneLine_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("feedback page") << kFeedback.toString() << true;
        QTest::newRow("survey page") << "https://www.korvane.com/postura/questionnaires/2026/spring/answer?id=42"
                                     << true;
        // Wider than the 800 pixels of the test screen.
        QTest::newRow("address wider than the screen") << "https://www.korvane.com/postura/questionnaires/2026/spring/"
                                                          "answer?participant=0123456789abcdef0123456789abcdef&lang=nl"
                                                       << false;
    }
    void noBrowserBoxKeepsTheAddressOnOneLine()
    {
        QFETCH(QString, link);
        QFETCH(bool, oneLine);
        m_desktop.opens = false;
        Layout layout;
        QString text;
        // The layout is measured while the box is up, because only then does the label have its
        // real width.
        whenBoxIsUp([&](QMessageBox* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            layout = layoutOf(label, link);
            QTextDocument document;
            document.setHtml(label->text());
            // Rich text is turned into plain text so the comparison below does not depend on
            // markup.
            text = Qt::mightBeRichText(label->text()) ? document.toPlainText() : label->text();
            box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(!gui::openLink(QUrl(link)));
        // Whether the address fits on one line or wraps, no line may be wider than the label.
        QVERIFY(layout.fits);
        if (oneLine)
            QCOMPARE(layout.lines, 1);
        else
            QVERIFY(layout.lines > 1);
        // The rest of the text is still there around it.
        QVERIFY2(text.simplified() == QStringLiteral("No web browser could be started to open %1.").arg(link),
                 qPrintable(text));
    }

    // The real desktop backend with a fake xdg-open: the window never waits for it, how it ended
    // is logged and what it says on standard error is not, a failure it reports later still brings
    // the box, and without it the desktop services are asked.
    void linksGoThroughXdgOpen_data()
    {
        QTest::addColumn<QByteArray>("script"); // empty: no xdg-open on PATH
        QTest::addColumn<bool>("failureBox");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("outcome"); // logged about xdg-open; empty for nothing
        QTest::addColumn<bool>("slow");       // runs on while the event loop must go on
        // The script creates "ended" in its own folder just before it exits, and the test waits
        // for that file.
        const QByteArray ended = ": > \"${0%/*}/ended\"\n";
        QTest::newRow("browser takes it at once") << ended + "exit 0\n"
                                                  << false << false << "xdg-open ended with exit status 0." << false;
        QTest::newRow("no browser found")
            << "echo \"xdg-open: no method available for opening '$1'\" >&2\n" + ended + "exit 3\n"
            << true << false << "xdg-open ended with exit status 3." << false;
        // The two-second sleep keeps xdg-open running while the event loop must go on.
        QTest::newRow("browser in the foreground") << "/bin/sleep 2\n" + ended + "exit 0\n"
                                                   << false << false << "xdg-open ended with exit status 0." << true;
        // Sixteen lines of noise on standard error, none of which may reach the log or the test's
        // own standard error.
        QTest::newRow("chatter on standard error")
            << "i=0\nwhile [ $i -lt 16 ]; do echo \"/usr/bin/xdg-open: 882: browser$i: not found\" >&2; "
               "i=$((i+1)); done\n" +
                   ended + "exit 0\n"
            << false << false << "xdg-open ended with exit status 0." << false;
        // With no xdg-open on PATH, the link must go to the desktop services instead of raising a
        // box.
        QTest::newRow("no xdg-open") << QByteArray() << false << true << QString() << false;
    }
    void linksGoThroughXdgOpen()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, failureBox);
        QFETCH(bool, fallback);
        QFETCH(QString, outcome);
        QFETCH(bool, slow);
        // Installs the real Linux backend for this test only; m_desktop is active again once the
        // test returns.
        DesktopPrograms programs(&m_desktop);
        if (!script.isEmpty())
            programs.write(QStringLiteral("xdg-open"), script);
        DesktopServicesRecorder services(QStringLiteral("https"));
        support::LogCapture capture;
        support::MessageBoxRecorder boxes;
        int ticks = 0;
        QTimer pulse;
        // Counts 10 ms pulses, which advance only while events are processed.
        connect(&pulse, &QTimer::timeout, [&ticks]() { ++ticks; });
        pulse.start(10);

        bool opened = false;
        qint64 blocked = 0;
        int ticksWhileRunning = 0;
        QByteArray standardError;
        {
            // The capture is scoped so it covers everything up to the logged outcome, including
            // anything the script writes late.
            support::StandardErrorCapture errors;
            QElapsedTimer clock;
            clock.start();
            opened = gui::openLink(kFeedback);
            // How long openLink held the calling thread, in milliseconds.
            blocked = clock.elapsed();
            const int ticksAtReturn = ticks;
            if (!script.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(programs.exists(QStringLiteral("ended")), 30000);
            // Pulses counted while waiting for the script to end; the slow row needs at least one.
            ticksWhileRunning = ticks - ticksAtReturn;
            if (failureBox)
                QTRY_COMPARE_WITH_TIMEOUT(boxes.shown().size(), 1, 30000);
            if (!outcome.isEmpty())
                QTRY_VERIFY_WITH_TIMEOUT(capture.contains(QStringLiteral("gui.Links: ") + outcome), 30000);
            standardError = errors.text();
        }

        // openLink returns true even in the failing row, because xdg-open reports later and only
        // the box tells the user.
        QVERIFY(opened);
        // Nothing waits for the program on the GUI thread.
        QVERIFY2(blocked < 1000, qPrintable(QString::number(blocked)));
        if (slow)
            QVERIFY(ticksWhileRunning > 0);
        QCOMPARE(services.urls, fallback ? QList<QUrl>{kFeedback} : QList<QUrl>{});
        QCOMPARE(boxes.texts(), failureBox ? QStringList{QStringLiteral("No web browser could be started to open "
                                                                        "https://www.korvane.com/postura/"
                                                                        "feedback?a=1&b=2.")}
                                           : QStringList{});
        QStringList logged;
        const QStringList messages = capture.messages();
        for (const QString& message : messages) {
            // Only lines about xdg-open are gathered, with the category prefix removed, and
            // exactly the expected outcome must be among them.
            if (message.startsWith(QLatin1String("gui.Links: xdg-open")))
                logged << message.mid(int(qstrlen("gui.Links: ")));
            // What the program wrote is neither logged nor passed on.
            QVERIFY2(!message.contains(QLatin1String("not found")) && !message.contains(QLatin1String("no method")),
                     qPrintable(message));
        }
        QCOMPARE(logged, outcome.isEmpty() ? QStringList() : QStringList{outcome});
        QVERIFY2(standardError.isEmpty(), standardError.constData());
    }

    // What the desktop's programs report through the real backend: whether they took the request,
    // and for the log how they ended, once they have; nothing of what they write.
    void desktopProgramsReport_data()
    {
        // url asks for the feedback page, file for the log copy and mail for a draft.
        QTest::addColumn<QString>("request");   // "url", "file" or "mail"
        QTest::addColumn<QByteArray>("script"); // empty: no such program on PATH
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("outcome"); // empty: nothing was started
        QTest::addColumn<QStringList>("servicesOpened");
        const QString file = QStringLiteral("/tmp/ptalogs.txt");
        const QString fileUrl = QUrl::fromLocalFile(file).toString();
        const QString took = QStringLiteral("xdg-open ended with exit status 0.");
        QTest::newRow("browser takes it") << "url" << QByteArray("exit 0\n") << true << took << QStringList();
        QTest::newRow("browser fails") << "url"
                                       << QByteArray("echo 'no method available' >&2\necho 'for https' >&2\nexit 4\n")
                                       << false << "xdg-open ended with exit status 4." << QStringList();
        // The script kills itself, so the backend must report an end by signal and take the
        // request as failed.
        QTest::newRow("browser crashes") << "url" << QByteArray("kill -9 $$\n") << false
                                         << "xdg-open was ended by a signal." << QStringList();
        // No xdg-open still counts as taken, because the link goes on to the desktop services.
        QTest::newRow("no xdg-open for a link")
            << "url" << QByteArray() << true << QString() << QStringList{kFeedback.toString()};
        QTest::newRow("editor takes the file")
            << "file" << QByteArray("[ \"$1\" = '" + fileUrl.toUtf8() + "' ] || exit 2\nexit 0\n") << true << took
            << QStringList();
        QTest::newRow("no program for the file") << "file" << QByteArray("echo 'no program' >&2\nexit 3\n") << false
                                                 << "xdg-open ended with exit status 3." << QStringList();
        QTest::newRow("no xdg-open for a file") << "file" << QByteArray() << true << QString() << QStringList{fileUrl};
        QTest::newRow("mail program takes the draft")
            << "mail" << QByteArray("exit 0\n") << true << "xdg-email ended with exit status 0." << QStringList();
        QTest::newRow("no mail program") << "mail"
                                         << QByteArray("echo 'xdg-email: mail program not found' >&2\nexit 3\n")
                                         << false << "xdg-email ended with exit status 3." << QStringList();
        // No xdg-email is not taken, and nothing is passed to the desktop services.
        QTest::newRow("no xdg-email") << "mail" << QByteArray() << false << QString() << QStringList();
    }
    void desktopProgramsReport()
    {
        QFETCH(QString, request);
        QFETCH(QByteArray, script);
        QFETCH(bool, taken);
        QFETCH(QString, outcome);
        QFETCH(QStringList, servicesOpened);
        DesktopPrograms programs(&m_desktop);
        if (!script.isEmpty())
            programs.write(programName(request), script);
        DesktopServicesRecorder web(QStringLiteral("https"));
        DesktopServicesRecorder files(QStringLiteral("file"));
        QStringList outcomes;
        QList<bool> answers;
        platform::ProgramReports reports;
        // outcome receives the log line about how the program ended; ended receives whether the
        // request was taken.
        reports.outcome = [&outcomes](const QString& line) { outcomes << line; };
        reports.ended = [&answers](bool result) { answers << result; };
        QByteArray standardError;
        {
            support::StandardErrorCapture errors;
            ask(programs.desktop(), request, reports);
            // Waits until ended has been reported; exactly one call is expected.
            QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 30000);
            standardError = errors.text();
        }
        QCOMPARE(answers, QList<bool>{taken});
        QCOMPARE(outcomes, outcome.isEmpty() ? QStringList() : QStringList{outcome});
        QStringList opened;
        // Web URLs come first, then file URLs, matching the order in servicesOpened.
        for (const QUrl& url : web.urls + files.urls)
            opened << url.toString();
        QCOMPARE(opened, servicesOpened);
        QVERIFY2(standardError.isEmpty(), standardError.constData());
    }

    // A program that xdg-open or xdg-email starts in the background (a browser, an editor, a mail
    // program) holds no pipe or socket of ours, so it neither dies of a broken one once we have
    // gone nor writes into our log; its standard input and output are /dev/null. This holds for
    // a pipe this process got without close-on-exec too, and where close_range is refused (kernels
    // before 5.11, a seccomp filter).
    void programsStartedInTurnShareNothingWithUs_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("closeRangeRefused");
        const QList<QPair<QString, QString>> requests{{QStringLiteral("browser"), QStringLiteral("url")},
                                                      {QStringLiteral("editor"), QStringLiteral("file")},
                                                      {QStringLiteral("mail program"), QStringLiteral("mail")}};
        for (const auto& request : requests) {
            QTest::newRow(qPrintable(request.first)) << request.second << false;
            QTest::newRow(qPrintable(request.first + QStringLiteral(", close_range refused")))
                << request.second << true;
        }
    }
    void programsStartedInTurnShareNothingWithUs()
    {
        QFETCH(QString, request);
        QFETCH(bool, closeRangeRefused);
        if (closeRangeRefused) {
            // The row without the refusal, in a run of this test whose every close_range fails.
            if (support::strace().isEmpty())
                QSKIP("strace is needed (scripts/deps.sh installs it).");
            QTemporaryDir folder;
            const QString trace = folder.filePath(QStringLiteral("trace"));
            // The data tag up to the comma names the matching row without the refusal.
            const QString row = QString::fromUtf8(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0);
            QProcess run;
            run.setProcessChannelMode(QProcess::MergedChannels);
            run.start(support::strace(),
                      {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
                       QStringLiteral("trace=close_range"), QStringLiteral("-e"),
                       QStringLiteral("inject=close_range:error=ENOSYS"), QCoreApplication::applicationFilePath(),
                       QStringLiteral("programsStartedInTurnShareNothingWithUs:") + row});
            // Five minutes allows for the slower run under strace.
            QVERIFY(run.waitForFinished(300000));
            const QByteArray output = run.readAll();
            QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
            QFile traced(trace);
            QVERIFY(traced.open(QIODevice::ReadOnly));
            const QByteArray calls = traced.readAll();
            // This proves at least one close_range was refused, so the rerun really took the
            // fallback path.
            QVERIFY2(calls.contains("= -1 ENOSYS (Function not implemented) (INJECTED)"), calls.constData());
            return;
        }
        // Without close-on-exec, as one this process was given at its start.
        int channel[2];
        // pipe() sets no close-on-exec, so unless the backend closes these ends itself, they would
        // pass into every child.
        QCOMPARE(::pipe(channel), 0);
        const auto closed = qScopeGuard([&channel] {
            ::close(channel[0]);
            ::close(channel[1]);
        });
        DesktopPrograms programs(&m_desktop);
        // The script leaves a 600-second sleep behind in the background and writes its pid under a
        // temporary name. The mv makes "started" appear only once the pid is whole.
        programs.write(programName(request), "/bin/sleep 600 &\n"
                                             "echo $! > \"${0%/*}/started.part\"\n"
                                             "/bin/mv \"${0%/*}/started.part\" \"${0%/*}/started\"\n"
                                             "exit 0\n");
        platform::ProgramReports reports;
        bool ended = false;
        reports.ended = [&ended](bool) { ended = true; };
        ask(programs.desktop(), request, reports);
        // Both must hold: the backend reported the end, and the background process's pid can be
        // read.
        QTRY_VERIFY_WITH_TIMEOUT(ended && programs.exists(QStringLiteral("started")), 30000);
        QFile pidFile(programs.path(QStringLiteral("started")));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QString pid = QString::fromLatin1(pidFile.readAll().trimmed());
        // The descriptors are read before the kill, while /proc still lists them.
        const QStringList theirs = descriptorTargets(QStringLiteral("/proc/%1/fd").arg(pid));
        ::kill(pid.toInt(), SIGKILL);
        // At least descriptors 0, 1 and 2 must be open.
        QVERIFY2(theirs.size() >= 3, qPrintable(theirs.join(' ')));
        const QStringList ours = descriptorTargets(QStringLiteral("/proc/self/fd"));
        for (const QString& target : theirs) {
            const bool channel =
                target.startsWith(QLatin1String("pipe:")) || target.startsWith(QLatin1String("socket:"));
            // A pipe or socket target names one object, so the same text under our fds would mean
            // the background program still holds one of ours.
            QVERIFY2(!channel || !ours.contains(target), qPrintable(theirs.join(' ')));
        }
        const QString null = QStringLiteral("/dev/null");
        // The three lowest-numbered descriptors, normally standard input, output and error, must
        // all lead to /dev/null.
        QVERIFY2(theirs.mid(0, 3) == (QStringList{null, null, null}), qPrintable(theirs.join(' ')));
    }

private:
    // Where each descriptor in a /proc fd folder leads, in the order of their numbers.
    static QStringList descriptorTargets(const QString& folder)
    {
        QDir descriptors(folder);
        QList<int> numbers;
        // QDir::System is needed to list links to pipes and sockets, which lead to no file.
        for (const QString& name : descriptors.entryList(QDir::Files | QDir::System))
            numbers << name.toInt();
        // Names are sorted as numbers, since a name sort would put 10 before 2.
        std::sort(numbers.begin(), numbers.end());
        QStringList targets;
        for (const int number : numbers) {
            char target[256];
            const QByteArray link = QFile::encodeName(descriptors.filePath(QString::number(number)));
            // readlink writes no terminating zero, so only length bytes are used. A failed read
            // gives an empty string and keeps the positions aligned with the numbers.
            const ssize_t length = ::readlink(link.constData(), target, sizeof(target));
            targets << (length > 0 ? QString::fromLocal8Bit(target, int(length)) : QString());
        }
        return targets;
    }

    static QString programName(const QString& request)
    {
        // Mail goes through xdg-email; files and links go through xdg-open.
        return request == QLatin1String("mail") ? QStringLiteral("xdg-email") : QStringLiteral("xdg-open");
    }

    // Hands the desktop a request of that kind: the feedback page, the log copy or a draft.
    static void ask(platform::Desktop& desktop, const QString& request, const platform::ProgramReports& reports)
    {
        if (request == QLatin1String("url")) {
            // QVERIFY here returns only from ask. The composeMail result below is not checked at
            // all.
            QVERIFY(desktop.openUrl(kFeedback, reports));
        } else if (request == QLatin1String("file")) {
            QVERIFY(desktop.openFile(QStringLiteral("/tmp/ptalogs.txt"), reports));
        } else {
            platform::MailDraft draft;
            // Only the address and subject are filled in; the draft's other fields keep their
            // defaults.
            draft.to = QStringLiteral("support@korvane.com");
            draft.subject = QStringLiteral("Logs");
            desktop.composeMail(draft, reports);
        }
    }
};

POSTURA_TEST_MAIN(TestAppMessageBox)
#include "test_app_messagebox.moc"
