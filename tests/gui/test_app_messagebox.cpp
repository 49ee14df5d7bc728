#include "gui/Links.h"
#include "gui/MessageBox.h"
#include "support/LogCapture.h"
#include "support/RecordingDesktop.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/gui/MessageBoxRecorder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

Q_DECLARE_METATYPE(QMessageBox::Icon)

class TestAppMessageBox : public QObject
{
    Q_OBJECT

private:
    support::RecordingDesktop m_desktop;
    support::TempInstall m_install;

    // Runs the next modal box for real and hands it to the check once it is up.
    static void whenBoxIsUp(std::function<void(QMessageBox*)> check)
    {
        QTimer::singleShot(0, [check]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            check(box);
        });
    }

private slots:
    void init()
    {
        m_desktop.openedUrls.clear();
        m_desktop.opens = true;
    }

    // Runs first, while the caption table is still empty.
    void boxBeforeTheGuiStartUpHasTitleAndCaptions()
    {
        support::MessageBoxRecorder recorder;
        gui::MessageBox::critical(nullptr, QStringLiteral("Unknown error!"));
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.shown().at(0).title, QStringLiteral("Korvane Postura"));
        QCOMPARE(recorder.shown().at(0).buttonTexts, QStringList{"OK"});
    }

    void captions_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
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
        support::MessageBoxRecorder recorder(QMessageBox::Retry);
        const QString text = QStringLiteral("The user file failed an integrity check.");
        const auto buttons = QMessageBox::Retry | QMessageBox::Cancel | QMessageBox::SaveAll;
        using Helper = QMessageBox::StandardButton (*)(QWidget*, const QString&, QMessageBox::StandardButtons,
                                                       QMessageBox::StandardButton);
        const Helper helper[] = {gui::MessageBox::critical, gui::MessageBox::information, gui::MessageBox::question,
                                 gui::MessageBox::warning};
        QCOMPARE(helper[kind](nullptr, text, buttons, QMessageBox::Cancel), QMessageBox::Retry);
        const gui::MessageBox::Shown& shown = recorder.shown().at(0);
        QCOMPARE(shown.icon, icon);
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.buttons, buttons);
        QCOMPARE(shown.defaultButton, QMessageBox::Cancel);
        QCOMPARE(shown.buttonTexts, (QStringList{"Save all", "Retry", "Cancel"}));
    }

    void realBoxRunsModallyWithOwnCaptions()
    {
        whenBoxIsUp([](QMessageBox* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Korvane Postura"));
            QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("Yes"));
            QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("No"));
            QVERIFY(box->defaultButton() == box->button(QMessageBox::No));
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
        QTest::newRow("http localhost") << "http://localhost:8080/callback" << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("http 127.8.9.10") << "http://127.8.9.10/" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080/" << true;
        QTest::newRow("http lookalike host") << "http://localhost.korvane.com/" << false;
        QTest::newRow("http 10.0.0.1") << "http://10.0.0.1/" << false;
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
        QCOMPARE(gui::openLink(url), allowed);
        QCOMPARE(m_desktop.openedUrls.size(), allowed ? 1 : 0);
        if (!allowed) {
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
        m_desktop.opens = browserOpens;
        support::MessageBoxRecorder boxes;
        const QUrl url(QStringLiteral("https://www.korvane.com/postura/feedback?a=1&b=2"));
        QCOMPARE(gui::openLink(url), browserOpens);
        QCOMPARE(boxes.texts(), browserOpens
                                    ? QStringList{}
                                    : QStringList{QStringLiteral("No web browser could be started to open "
                                                                 "https://www.korvane.com/postura/feedback?a=1&b=2.")});
    }
};

POSTURA_TEST_MAIN(TestAppMessageBox)
#include "test_app_messagebox.moc"
