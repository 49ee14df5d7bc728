/*
 * Drives the prompt dialogs (wrong position, desk error, the about box and the automatic-adjust
 * notice) against a scripted host from the dialog test rig. The checks look at the settings
 * stored, the state the machine moves to, the events recorded and the host calls made. Rig
 * attaches a fake desk at 9000, between the presets 7200 and 11000 it stores. It then switches the
 * machine to a chosen state before the dialog is built, and detaches the driver when it goes. For
 * modal dialogs, run schedules the test's clicks on a zero-delay timer because exec blocks until
 * the dialog closes.
 */
#include "desk/driver/Linak.h"
#include "gui/dialog/About.h"
#include "gui/dialog/DeskAutoAdjustNotice.h"
#include "gui/dialog/DeskError.h"
#include "gui/dialog/WrongPosition.h"
#include "support/RecordingDesktop.h"
#include "support/TestMain.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/desk/SimulatedHidBus.h"
#include "support/gui/UserClose.h"
#include "test_dialog_rig.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

using namespace state::postura;

namespace {
// The only event the tests expect the wrong-position dialog to record, sent when the user ignores
// it or closes it.
constexpr int kWrongPositionIgnore = 154;
// Fake desk height, between the sitting preset 7200 and the standing preset 11000 set by Rig, so
// it matches neither.
constexpr int kHeight = 9000;

// A translation whose application title carries markup.
class MarkupTitle : public QTranslator
{
public:
    // Reporting itself as not empty makes Qt consult this translator; the null string returned for
    // every other text leaves those texts untranslated.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) == QLatin1String("gui::Application") &&
            QLatin1String(source) == QLatin1String("Korvane Postura"))
            return QStringLiteral("Korvane <b>Postura</b> & Co");
        return QString();
    }
};
} // namespace

class TestDialogPrompts : public QObject
{
    Q_OBJECT

private:
    // The scripted host and a fake desk at a height between the presets.
    struct Rig
    {
        // Attaches the fake driver under device name fake and sets the presets both on the
        // controller and in stored settings. It clears always-ignore so the desk-error box starts
        // unticked. The machine is switched only after all this, so the new state sees this setup.
        explicit Rig(ushort state)
        {
            driver->setConnected(true);
            driver->setHeight(kHeight);
            desk::Controller_& desk = host.desk();
            desk.addDriver(driver->type(), driver);
            desk.setDriver(driver, QStringLiteral("fake"));
            desk.setSittingPosition(7200);
            desk.setStandingPosition(11000);
            data::Settings settings = dialogtest::storedSettings();
            settings.setSittingPosition(7200);
            settings.setStandingPosition(11000);
            settings.setAlwaysIgnoreDeskError(false);
            dialogtest::storeSettings(settings);
            host.machine().doSwitchTo(state);
        }
        // Detaches the driver so the controller holds no reference to the fake once the rig is
        // gone.
        ~Rig() { host.desk().setDriver(nullptr, QString()); }

        MachineInterface& machine() { return host.machine(); }

        // Declared before host, so it is destroyed after host when the rig goes.
        std::shared_ptr<support::analysis::FakeDeskDriver> driver =
            std::make_shared<support::analysis::FakeDeskDriver>();
        dialogtest::Host host;
        dialogtest::Recorded recorded;
    };

    // Runs the dialog modally; the action runs once it shows.
    template <typename Action>
    static int run(QDialog& dialog, Action action)
    {
        // The timer fires only after exec has started its loop and shown the dialog; action is
        // copied into the lambda, and dialog stays valid because exec returns only once it has
        // closed.
        QTimer::singleShot(0, &dialog, [&dialog, action] {
            QVERIFY(dialog.isVisible());
            action();
        });
        // Returns exec's result, Accepted or Rejected, which noticeAnswers compares.
        return dialog.exec();
    }

private slots:
    void initTestCase()
    {
        dialogtest::installation();
        dialogtest::configure({});
    }

    // Wrong-position dialog.

    void wrongPositionSetsTheHeightOfThePosture_data()
    {
        QTest::addColumn<ushort>("posture");
        QTest::addColumn<bool>("standing");
        QTest::newRow("sitting") << ushort(DESK_POSITION_SITTING) << false;
        QTest::newRow("wrong") << ushort(DESK_POSITION_WRONG) << false;
        QTest::newRow("error") << ushort(DESK_POSITION_ERROR) << false;
        QTest::newRow("standing") << ushort(DESK_POSITION_STANDING) << true;
    }

    // The set-height button saves 9000 as the preset matching the posture. Standing replaces
    // 11000, and every other posture, wrong and error included, replaces the sitting 7200. Both
    // the stored settings and the controller change, the machine moves to standing or sitting, and
    // no event is recorded.
    void wrongPositionSetsTheHeightOfThePosture()
    {
        QFETCH(ushort, posture);
        QFETCH(bool, standing);
        Rig rig(STATE_WRONG);
        rig.machine().setDeskPosition(posture);
        gui::dialog::WrongPosition dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("DialogWrongPosition"));
        dialog.show();
        const QString word = standing ? QStringLiteral("standing") : QStringLiteral("sitting");
        QCOMPARE(dialog.textLabel()->text(), QStringLiteral("Either fix the height, set this position as your new "
                                                            "%1 height, or ignore the wrong height for now.")
                                                 .arg(word));
        QCOMPARE(dialog.setHeightButton()->text(), QStringLiteral("  Set as new %1 height  ").arg(word));
        dialogtest::grab(&dialog, QStringLiteral("wrong-position-") + word);

        QTest::mouseClick(dialog.setHeightButton(), Qt::LeftButton);
        const data::Settings settings = dialogtest::storedSettings();
        const desk::Controller_& desk = rig.host.desk();
        QCOMPARE(settings.StandingPosition, standing ? unsigned(kHeight) : 11000u);
        QCOMPARE(settings.SittingPosition, standing ? 7200u : unsigned(kHeight));
        QCOMPARE(desk.standingPosition(), standing ? kHeight : 11000);
        QCOMPARE(desk.sittingPosition(), standing ? 7200 : kHeight);
        QCOMPARE(rig.machine().currentState(), standing ? ushort(STATE_STANDING) : ushort(STATE_SITTING));
        QCOMPARE(rig.recorded.take(), QList<int>());
    }

    void wrongPositionWaysOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<ushort>("state");
        QTest::addColumn<QList<int>>("events");
        // The wrong-height standby passes on to the posture at once.
        QTest::newRow("ignore") << "ignore" << ushort(STATE_WRONG_STANDBY) << QList<int>{kWrongPositionIgnore};
        QTest::newRow("closed by the user")
            << "close" << ushort(STATE_WRONG_STANDBY) << QList<int>{kWrongPositionIgnore};
        QTest::newRow("hidden by the program") << "hide" << ushort(STATE_WRONG) << QList<int>{};
        QTest::newRow("closed by the program") << "program close" << ushort(STATE_WRONG) << QList<int>{};
        QTest::newRow("fix height") << "fix" << ushort(STATE_TAKING) << QList<int>{};
    }

    // Ignoring or a user close records the ignore event and passes through the wrong-height
    // standby, which moves straight on to sitting, so the standby is checked as the previous
    // state. A hide or close by the program leaves STATE_WRONG with no event, and the adjust
    // button moves to STATE_TAKING.
    void wrongPositionWaysOut()
    {
        QFETCH(QString, way);
        QFETCH(ushort, state);
        QFETCH(QList<int>, events);
        Rig rig(STATE_WRONG);
        rig.machine().setDeskPosition(DESK_POSITION_SITTING);
        gui::dialog::WrongPosition dialog;
        dialog.show();
        // Drops the events from the switch and the show, so only those of the chosen way are
        // compared.
        rig.recorded.take();
        if (way == QLatin1String("ignore"))
            QTest::mouseClick(dialog.ignoreButton(), Qt::LeftButton);
        else if (way == QLatin1String("close"))
            QVERIFY(support::closeByUser(&dialog));
        else if (way == QLatin1String("hide"))
            dialog.hide();
        else if (way == QLatin1String("program close"))
            dialog.close();
        else
            QTest::mouseClick(dialog.adjustButton(), Qt::LeftButton);
        if (state == STATE_WRONG_STANDBY) {
            QCOMPARE(rig.machine().previousState(), state);
            QCOMPARE(rig.machine().currentState(), ushort(STATE_SITTING));
        } else {
            QCOMPARE(rig.machine().currentState(), state);
        }
        QCOMPARE(rig.recorded.take(), events);
        // Visibility is checked only for the ways that close the dialog; after ignore and fix
        // nothing is claimed.
        if (way != QLatin1String("ignore") && way != QLatin1String("fix"))
            QVERIFY(!dialog.isVisible());
    }

    // Desk-error dialog.

    void deskErrorIgnore_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("always");
        QTest::newRow("ignore") << "ignore" << false;
        QTest::newRow("ignore, always") << "ignore" << true;
        QTest::newRow("closed by the user") << "close" << false;
        QTest::newRow("closed by the user, always") << "close" << true;
    }

    // Ignoring and a user close both move to STATE_ERROR_STANDBY and store the always-ignore box
    // as it was ticked; neither calls the host.
    void deskErrorIgnore()
    {
        QFETCH(QString, way);
        QFETCH(bool, always);
        Rig rig(STATE_ERROR);
        gui::dialog::DeskError dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("DialogDeskError"));
        QCOMPARE(dialog.fixButton()->text(), QStringLiteral(" Fix connection "));
        dialog.show();
        dialogtest::grab(&dialog, QStringLiteral("desk-error-dialog"));
        dialog.alwaysIgnoreBox()->setChecked(always);
        if (way == QLatin1String("ignore"))
            QTest::mouseClick(dialog.ignoreButton(), Qt::LeftButton);
        else
            QVERIFY(support::closeByUser(&dialog));
        QCOMPARE(rig.machine().currentState(), ushort(STATE_ERROR_STANDBY));
        QCOMPARE(dialogtest::storedSettings().AlwaysIgnoreDeskError, always);
        // No host method may be called on this path.
        QVERIFY(rig.host.calls.isEmpty());
    }

    // A cable that opens while its desk gives no answer is not a missing connection.
    void deskErrorSaysWhatIsWrong_data()
    {
        QTest::addColumn<bool>("silentCable");
        QTest::addColumn<QString>("text");
        QTest::newRow("no cable") << false << "No desk connection found.";
        QTest::newRow("a cable whose desk does not answer")
            << true << "The desk cable is plugged in, but the desk does not answer. Check that the desk has power.";
    }

    // A Linak driver on a simulated HID bus looks for a desk. With no cable there is nothing to
    // find; with a cable whose reads all fail, the desk never answers. Either way the desk is not
    // connected, and the dialog's text has to name the right case.
    void deskErrorSaysWhatIsWrong()
    {
        QFETCH(bool, silentCable);
        QFETCH(QString, text);
        const QString path = QStringLiteral("/dev/hidraw3");
        auto bus = std::make_shared<support::desk::SimulatedHidBus>();
        auto cable = std::make_shared<support::desk::SimulatedCable>();
        dialogtest::Host host(state::postura::TIMER_MODE_COMPUTER_USE, bus);
        auto linak = std::make_shared<desk::driver::Linak>(nullptr, bus);
        // No pause between retries, so the failing reads finish at once.
        linak->setRetryPause(0);
        host.desk().addDriver(linak->type(), linak);
        if (silentCable) {
            // Fails the next 2^30 reads, far more than the driver's retries will use.
            cable->failNextGets(1 << 30);
            bus->addCable(path, cable);
        }
        const auto [driver, device] = host.desk().suggestDriver();
        // The suggestion may carry no driver, so one is attached only when suggested.
        if (driver)
            host.desk().setDriver(driver, device);
        QVERIFY(!host.desk().isConnected());
        gui::dialog::DeskError dialog;
        dialog.show();
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("textLabel"))->text(), text);
        dialogtest::grab(&dialog, silentCable ? QStringLiteral("desk-error-dialog-silent-cable")
                                              : QStringLiteral("desk-error-dialog-no-cable"));
        // Detaches the driver before host goes out of scope.
        host.desk().setDriver(nullptr, QString());
    }

    void deskErrorFix_data()
    {
        QTest::addColumn<uint>("standingPosition");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("wizard");
        QTest::addColumn<ushort>("state");
        QTest::newRow("never set up, cancelled")
            << 0u << false << "showConfigurationWizardForDeskError" << ushort(STATE_ERROR_STANDBY);
        QTest::newRow("never set up, done")
            << 0u << true << "showConfigurationWizardForDeskError" << ushort(STATE_ERROR);
        QTest::newRow("set up, still no desk")
            << 11000u << false << "showDeskErrorWizard" << ushort(STATE_ERROR_STANDBY);
        QTest::newRow("set up, desk back") << 11000u << true << "showDeskErrorWizard" << ushort(STATE_ERROR);
    }

    // The fix button opens one wizard, chosen by the stored standing preset: 0 means never set up
    // and gives the configuration wizard, any other value gives the desk-error wizard. On success
    // the state stays STATE_ERROR for the controller to handle; on failure it moves to
    // STATE_ERROR_STANDBY. This path never sets always-ignore.
    void deskErrorFix()
    {
        QFETCH(uint, standingPosition);
        QFETCH(bool, fixed);
        QFETCH(QString, wizard);
        QFETCH(ushort, state);
        Rig rig(STATE_ERROR);
        data::Settings settings = dialogtest::storedSettings();
        settings.setStandingPosition(standingPosition);
        dialogtest::storeSettings(settings);
        // The answer the scripted host gives when a wizard is run.
        rig.host.wizardResult = fixed;
        gui::dialog::DeskError dialog;
        dialog.show();
        QTest::mouseClick(dialog.fixButton(), Qt::LeftButton);
        QCOMPARE(rig.host.calls, QStringList{wizard});
        // A mend that worked leaves the state to the controller's desk reactions.
        QCOMPARE(rig.machine().currentState(), state);
        QVERIFY(!dialogtest::storedSettings().AlwaysIgnoreDeskError);
    }

    // About box.

    void aboutShowsTheBuildAndDeletesItself()
    {
        // The QPointer becomes null once the dialog, with WA_DeleteOnClose, deletes itself after
        // OK closes it.
        QPointer<gui::dialog::About> about = new gui::dialog::About;
        QCOMPARE(about->objectName(), QStringLiteral("DialogAbout"));
        QVERIFY(about->testAttribute(Qt::WA_DeleteOnClose));
        const auto text = [&](const char* name) { return about->findChild<QLabel*>(QLatin1String(name))->text(); };
        QCOMPARE(text("titleLabel"), QStringLiteral("Korvane Postura"));
        QVERIFY(
            QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+$")).match(text("versionLabel")).hasMatch());
        // Revision label: sha1# and then exactly 12 lowercase hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^sha1#[0-9a-f]{12}$")).match(text("revisionLabel")).hasMatch());
        // This year or last is accepted, so the check still holds just after a new year begins.
        QVERIFY(text("rightsLabel").contains(QString::number(QDate::currentDate().year())) ||
                text("rightsLabel").contains(QString::number(QDate::currentDate().year() - 1)));
        QCOMPARE(about->okButton()->text(), QStringLiteral("OK"));
        QVERIFY(about->minimumWidth() >= 450);
        // Escape leaves the box open and OK closes it; only the deletion is checked, not the exec
        // result.
        const int result = run(*about, [&] {
            dialogtest::grab(about, QStringLiteral("about"));
            QTest::keyClick(about, Qt::Key_Escape);
            QVERIFY(about->isVisible());
            QTest::mouseClick(about->okButton(), Qt::LeftButton);
        });
        Q_UNUSED(result)
        QVERIFY(about.isNull());
    }

    void aboutOpensOnlyItsOwnLink_data()
    {
        QTest::addColumn<QString>("reported");
        QTest::newRow("its own") << "https://www.qt.io/";
        QTest::newRow("a local file") << "file:///etc/passwd";
        QTest::newRow("another site") << "https://example.invalid/";
    }

    // Whatever URL the Qt label reports as activated, the recording desktop sees exactly one
    // opened URL, the dialog's own, and the dialog stays open.
    void aboutOpensOnlyItsOwnLink()
    {
        QFETCH(QString, reported);
        support::RecordingDesktop links;
        gui::dialog::About about;
        // The dialog lives on the stack, so it must not delete itself on close.
        about.setAttribute(Qt::WA_DeleteOnClose, false);
        about.show();
        // Emits the label's signal through the meta-object, as a click on a link would, with the
        // row's URL.
        QVERIFY(QMetaObject::invokeMethod(about.qtLabel(), "linkActivated", Q_ARG(QString, reported)));
        QCOMPARE(links.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://www.qt.io/"))});
        QVERIFY(about.isVisible());
    }

    // The translator is installed only while the dialog is built, so the texts come from
    // construction. The Qt label is rich text, so the translated title's <, > and & show up
    // escaped; the title label shows them unescaped because it is plain text.
    void aboutEscapesTheTranslatedTitle()
    {
        MarkupTitle translation;
        QCoreApplication::installTranslator(&translation);
        gui::dialog::About about;
        about.setAttribute(Qt::WA_DeleteOnClose, false);
        QCoreApplication::removeTranslator(&translation);
        const QString text = about.qtLabel()->text();
        QVERIFY2(text.startsWith(QStringLiteral("Korvane &lt;b&gt;Postura&lt;/b&gt; &amp; Co uses the Qt Library.")),
                 qPrintable(text));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("titleLabel"))->text(),
                 QStringLiteral("Korvane <b>Postura</b> & Co"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("titleLabel"))->textFormat(), Qt::PlainText);
    }

    // Automatic-adjust notice.

    void noticeAnswers_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("displayAfter");
        QTest::newRow("OK") << false << "ok" << int(QDialog::Accepted) << true;
        QTest::newRow("OK, don't show again") << true << "ok" << int(QDialog::Accepted) << false;
        QTest::newRow("Cancel") << false << "cancel" << int(QDialog::Rejected) << true;
        QTest::newRow("Cancel, don't show again") << true << "cancel" << int(QDialog::Rejected) << true;
        QTest::newRow("closed, don't show again") << true << "close" << int(QDialog::Rejected) << true;
    }

    // Only OK with the box ticked turns the notice off; Cancel or a user close leave it on
    // whatever the box says. The box keeps its tick in the dialog across shows.
    void noticeAnswers()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(bool, displayAfter);
        data::Settings settings = dialogtest::storedSettings();
        // Starts with the notice enabled, so each row can only turn it off.
        settings.setDeskAutoAdjustNoticeDisplay(true);
        dialogtest::storeSettings(settings);

        gui::dialog::DeskAutoAdjustNotice notice;
        QCOMPARE(notice.objectName(), QStringLiteral("DialogDeskAutoAdjustNotice"));
        QVERIFY(notice.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!notice.dontShowAgainBox()->isChecked());
        const int answered = run(notice, [&] {
            dialogtest::grab(&notice, QStringLiteral("auto-adjust-notice"));
            // Escape does not answer it.
            QTest::keyClick(&notice, Qt::Key_Escape);
            QVERIFY(notice.isVisible());
            notice.dontShowAgainBox()->setChecked(ticked);
            if (answer == QLatin1String("ok"))
                QTest::mouseClick(notice.okButton(), Qt::LeftButton);
            else if (answer == QLatin1String("cancel"))
                QTest::mouseClick(notice.cancelButton(), Qt::LeftButton);
            else
                support::closeByUser(&notice);
        });
        QCOMPARE(answered, result);
        QCOMPARE(dialogtest::storedSettings().DeskAutoAdjustNoticeDisplay, displayAfter);
        // The next run starts with the box as the user left it.
        notice.show();
        QCOMPARE(notice.dontShowAgainBox()->isChecked(), ticked);
    }
};

POSTURA_TEST_MAIN(TestDialogPrompts)
#include "test_dialog_prompts.moc"
