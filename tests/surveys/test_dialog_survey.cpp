// The survey dialog's four answers, each stored at once.
#include "core/Environment.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "gui/dialog/Survey.h"
#include "support/FakeClock.h"
#include "support/RecordingDesktop.h"
#include "support/TempInstall.h"
#include "support/gui/AppTestMain.h"
#include "support/gui/MessageBoxRecorder.h"
#include "surveys/Controller.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <memory>

// Each test writes a survey file, builds a fresh scheduler that is already prompting, shows the
// dialog and commits one answer. It then checks the survey record, the addresses opened, the
// message boxes and the stored state.
class TestDialogSurvey : public QObject
{
    Q_OBJECT

private:
    // A single installation for the whole run; prepare overwrites its surveys file in each test.
    std::unique_ptr<support::TempInstall> m_install;
    std::unique_ptr<support::FakeClock> m_clock;
    std::unique_ptr<surveys::Controller_> m_scheduler;
    // Records the addresses the dialog asks to open; its opens flag decides whether the opening
    // succeeds.
    std::unique_ptr<support::RecordingDesktop> m_browser;

    // A scheduler offering "s1", due now, whose page address is the given one.
    void prepare(const QString& url, const QString& extra = QString())
    {
        // The title is entity-escaped so that the parsed title holds literal markup characters.
        // The extra attributes go inside the survey tag, and the address is HTML-escaped so that
        // characters such as & survive the XML.
        m_install->writeFile(
            QStringLiteral("surveys.xml"),
            QStringLiteral("<surveys><survey id=\"s1\" start=\"2026-03-01\" expire=\"2026-03-31\" %1>"
                           "<title>&lt;b&gt;Back&lt;/b&gt; pain</title><description>Five minutes.</description>"
                           "<url>%2</url></survey></surveys>")
                .arg(extra, url.toHtmlEscaped())
                .toUtf8());
        m_scheduler = std::make_unique<surveys::Controller_>(m_install->filePath(QStringLiteral("surveys.xml")));
        m_scheduler->load();
        m_scheduler->fromByteArray(QByteArray());
        connect(m_scheduler.get(), &surveys::Controller_::take, this, [this](const QString& id) {
            gui::dialog::Survey dialog(id, *m_scheduler);
            dialog.show();
        });
        // A timer tick with the fake clock between the survey's start and its expiry makes the
        // survey due, which the check below requires before any dialog is built.
        m_scheduler->onTimerTimeout();
        QVERIFY(m_scheduler->isPrompting());
    }

    // Read afresh on each call, so it shows the record after the latest action.
    const surveys::Survey record() const { return m_scheduler->surveys().value(QStringLiteral("s1")); }
    // What the settings store holds; the tests compare it with the scheduler's own serialisation
    // to show the change was written at once.
    QByteArray storedState() const { return data::SettingsDataStore_::instance().surveysState(); }

    static void choose(gui::dialog::Survey& dialog, const char* radio)
    {
        // Checking a radio button and clicking OK is how a user commits one of the four answers.
        dialog.findChild<QRadioButton*>(QLatin1String(radio))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("buttonOk")), Qt::LeftButton);
    }

private slots:
    void initTestCase() { m_install = std::make_unique<support::TempInstall>(); }

    void init()
    {
        // Each test starts at 16:20 on the fake clock, and the expected reminder times below are
        // counted from it.
        m_clock = std::make_unique<support::FakeClock>(QDateTime(QDate(2026, 3, 28), QTime(16, 20)));
        m_browser = std::make_unique<support::RecordingDesktop>();
        // Clearing the stored state keeps one test's write from satisfying a comparison in the
        // next test.
        data::SettingsDataStore_::instance().setSurveysState(QByteArray());
    }

    void cleanup()
    {
        // Reset in reverse order of creation: the scheduler made in prepare, then the desktop and
        // clock made in init.
        m_scheduler.reset();
        m_browser.reset();
        m_clock.reset();
    }

    void showsTheSurveyAsPlainText()
    {
        prepare(QStringLiteral("https://forms.example/s1"));
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        QCOMPARE(dialog.objectName(), QStringLiteral("DialogSurvey"));
        const QLabel* title = dialog.findChild<QLabel*>(QStringLiteral("labelTitle"));
        // The decoded markup is shown literally because the format is plain text; the bold look
        // comes from the font instead.
        QCOMPARE(title->text(), QStringLiteral("<b>Back</b> pain"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QVERIFY(title->font().bold());
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labelHeading"))->text(),
                 QStringLiteral("The following questionnaire is due for completion now as part of the Postura Study."));
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("radioAnswerNow"))->isChecked());
        const QComboBox* later = dialog.findChild<QComboBox*>(QStringLiteral("comboRemindLater"));
        // Four put-off choices with the first one preselected; index 3 is the next-day choice.
        QCOMPARE(later->count(), 4);
        QCOMPARE(later->currentIndex(), 0);
        QCOMPARE(later->itemText(3), QStringLiteral("tomorrow"));
    }

    void repeatSurveyHasItsOwnHeading()
    {
        prepare(QStringLiteral("https://forms.example/s1"), QStringLiteral("isrepeat=\"true\""));
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("labelHeading"))->text(),
                 QStringLiteral("The following questionnaire is due for redoing now as part of the Postura Study."));
    }

    void answerNowAndDone()
    {
        // When the page is opened, $user in the address is replaced by the environment's user
        // hash.
        prepare(QStringLiteral("https://forms.example/s1?user=$user"));
        // The recorder answers Yes to the completion question, so the survey counts as done.
        support::MessageBoxRecorder boxes(QMessageBox::Yes);
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        dialog.show();
        choose(dialog, "radioAnswerNow");
        QCOMPARE(m_browser->openedUrls,
                 QList<QUrl>{QUrl("https://forms.example/s1?user=" + core::Environment_::instance().userHash())});
        QCOMPARE(boxes.texts(), QStringList{"Tell us if you completed the questionnaire?"});
        QVERIFY(record().isCompleted);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!m_scheduler->isPrompting());
        QCOMPARE(storedState(), m_scheduler->toByteArray());
    }

    void answerNowNotDoneThenClosedFromTheFrame()
    {
        prepare(QStringLiteral("https://forms.example/s1"));
        support::MessageBoxRecorder boxes(QMessageBox::No);
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        dialog.show();
        // Waiting for exposure gives the dialog a platform window, so the frame's close below goes
        // through windowHandle.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        choose(dialog, "radioAnswerNow");
        QCOMPARE(m_browser->openedUrls.size(), 1);
        QVERIFY(dialog.isVisible());
        QVERIFY(!record().isCompleted);
        QVERIFY(m_scheduler->isPrompting());
        // The window's close button: put off by an hour and stored.
        dialog.windowHandle()->close();
        QVERIFY(!dialog.isVisible());
        // Closing from the frame puts the survey off by an hour, so 16:20 becomes 17:20.
        QCOMPARE(record().nextReminderTime, QDateTime(QDate(2026, 3, 28), QTime(17, 20)));
        QCOMPARE(storedState(), m_scheduler->toByteArray());
        QVERIFY(!m_scheduler->isPrompting());
    }

    void answerNowWithAnAddressThatIsNoWebPage_data()
    {
        QTest::addColumn<QString>("url");
        // Each address either lacks a web scheme or lacks a host, so the dialog opens nothing and
        // shows no box.
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("no host") << "https:///s1";
        QTest::newRow("script") << "javascript:alert(1)";
    }

    void answerNowWithAnAddressThatIsNoWebPage()
    {
        QFETCH(QString, url);
        prepare(url);
        support::MessageBoxRecorder boxes;
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        dialog.show();
        choose(dialog, "radioAnswerNow");
        QVERIFY(m_browser->openedUrls.isEmpty());
        QVERIFY(boxes.shown().isEmpty());
        QVERIFY(dialog.isVisible());
        // The dialog is still visible, so it is closed here; no check depends on this close.
        dialog.close();
    }

    // The user is told, with the address to open by hand, and not asked about the answers.
    void browserThatFailsIsShownAndAsksNothing()
    {
        prepare(QStringLiteral("https://forms.example/s1"));
        // Makes the desktop's attempt to open the address fail.
        m_browser->opens = false;
        support::MessageBoxRecorder boxes;
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        dialog.show();
        choose(dialog, "radioAnswerNow");
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("No web browser could be started to open https://forms.example/s1.")});
        QVERIFY(dialog.isVisible());
        dialog.close();
        // A close the program makes is not the user's: no put-off.
        QCOMPARE(record().nextReminderTime, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        // Prompting still ends even though no reminder was set.
        QVERIFY(!m_scheduler->isPrompting());
    }

    void answerLater_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QDateTime>("next");
        // Each index adds its hours to 16:20: index 0 gives 17:20, index 1 gives 18:20 and index 2
        // gives 20:20.
        QTest::newRow("in 1 hour") << 0 << QDateTime(QDate(2026, 3, 28), QTime(17, 20));
        QTest::newRow("in 2 hours") << 1 << QDateTime(QDate(2026, 3, 28), QTime(18, 20));
        QTest::newRow("in 4 hours") << 2 << QDateTime(QDate(2026, 3, 28), QTime(20, 20));
        // 29 March 2026 is a daylight-saving change in Berlin: the same clock time the next day.
        QTest::newRow("tomorrow") << 3 << QDateTime(QDate(2026, 3, 29), QTime(16, 20));
    }

    void answerLater()
    {
        QFETCH(int, choice);
        QFETCH(QDateTime, next);
        prepare(QStringLiteral("https://forms.example/s1"));
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        dialog.show();
        // The put-off choice is set before choose clicks OK, which commits the answer.
        dialog.findChild<QComboBox*>(QStringLiteral("comboRemindLater"))->setCurrentIndex(choice);
        choose(dialog, "radioAnswerLater");
        QCOMPARE(record().nextReminderTime, next);
        QVERIFY(!record().isCompleted);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!m_scheduler->isPrompting());
        QCOMPARE(storedState(), m_scheduler->toByteArray());
    }

    void never()
    {
        prepare(QStringLiteral("https://forms.example/s1"));
        gui::dialog::Survey dialog(QStringLiteral("s1"), *m_scheduler);
        dialog.show();
        choose(dialog, "radioNever");
        // Never marks the survey completed and sets the next reminder to the midnight right after
        // its expiry day.
        QCOMPARE(record().nextReminderTime, QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        QVERIFY(record().isCompleted);
        QVERIFY(m_browser->openedUrls.isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(storedState(), m_scheduler->toByteArray());
        // The non-empty check stops an empty store and an empty serialisation from comparing
        // equal.
        QVERIFY(!storedState().isEmpty());
    }
};

POSTURA_TEST_APP_MAIN(TestDialogSurvey)
#include "test_dialog_survey.moc"
