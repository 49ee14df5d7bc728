// The adjust-workstation dialog after a first setup, on a private X server of the size the test is
// given, framed by openbox, with trayer's strip along the top of the screen, or a top panel whose
// host takes the icon over D-Bus (StatusNotifierItem): the real setup wizard is run to its end with
// its answers as they come (no desk the program can move), then the dialog opens; in each language
// its frame, as the X server has it, lies wholly in the free area, and every control in it is in
// reach.
#include "ControllerRig.h"

#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/dialog/Taking.h"
#include "gui/wizard/Base.h"
#include "gui/wizard/Types.h"
#include "openbox_desktop.h"
#include "support/gui/Language.h"
#include "test_dialog_rig.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace desktoptest;
using namespace state::postura;
using support::gui::ControllerRig;

namespace {

// Waits until the window's frame, read from the X server, kept its place and size for a few looks
// in a row; the callers judge it, settled or not.
QRect settledServerFrame(const QWidget* window)
{
    QRect frame;
    int same = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QRect now = serverFrame(window);
            same = now.isValid() && now == frame ? same + 1 : 0;
            frame = now;
            return same >= 3;
        },
        kWaitMs);
    return frame;
}

} // namespace

class TestFirstSetupDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!noDesktopReason().isEmpty())
            QSKIP(qPrintable(noDesktopReason()));
        QVERIFY(gui::Application::current()->parseCommandLine({QStringLiteral("postura")}));
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // Trayer's strip at the top is taken from the free area.
        QVERIFY2(free.top() > 0, qPrintable(rect(free)));
    }

    void adjustDialogAfterTheSetup_data()
    {
        QTest::addColumn<int>("language");
        for (const auto& [language, name] : support::kLayoutLanguages)
            QTest::addRow("%s", name) << int(language);
    }
    void adjustDialogAfterTheSetup()
    {
        QFETCH(int, language);
        const support::Language translation(ControllerRig::install(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // No cable: the setup's first question about the desk is answered "No (or not sure)", its
        // first answer.
        ControllerRig rig(false);
        // The area the desktop has: trayer's takes embedded icons, the top panel's host registered ones.
        rig.notificationArea.set(!statusNotifierArea(), statusNotifierArea());
        data::Settings fresh;
        fresh.UserId = data::settings().UserId;
        ControllerRig::storeSettings(fresh);
        gui::Controller_& controller = rig.make();
        rig.seams->realWizards = true;
        rig.pollDesk();

        // Every page as it comes, Next until the end; a page that keeps the wizard where it is
        // is pressed again.
        QList<int> visited;
        QTimer driver;
        driver.setInterval(50);
        connect(&driver, &QTimer::timeout, [&] {
            gui::wizard::Base* wizard = gui::wizard::Base::running();
            if (!wizard || !wizard->isVisible() || !wizard->currentPage())
                return;
            const int id = wizard->currentId();
            if (visited.isEmpty() || visited.last() != id)
                visited << id;
            if (id == gui::wizard::PAGE_COMPLETE)
                wizard->button(QWizard::FinishButton)->click();
            else
                wizard->next();
        });
        driver.start();
        QVERIFY(controller.initialize(*gui::Application::current()));
        driver.stop();
        QVERIFY2(visited.contains(gui::wizard::PAGE_CONNECT_CABLE), qPrintable(QString::number(visited.size())));
        QCOMPARE(visited.last(), int(gui::wizard::PAGE_COMPLETE));
        QCOMPARE(data::settings().ConfigurationProgress, 100u);
        QCOMPARE(data::settings().ConnectedDesk, false);

        // The dialog as the user opens it after the setup: it may already be asking.
        QTRY_VERIFY_WITH_TIMEOUT(rig.state() != STATE_START, kWaitMs);
        if (!controller.dialogTaking() || !controller.dialogTaking()->isVisible())
            gui::triggerAction(gui::ActionTake, true);
        QTRY_VERIFY_WITH_TIMEOUT(controller.dialogTaking() && controller.dialogTaking()->isVisible(), kWaitMs);
        gui::dialog::Taking* dialog = controller.dialogTaking();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QRect frame = settledServerFrame(dialog);
        const QString where = QStringLiteral("%1: the dialog at %2 (%3x%4 inside) in a free area %5")
                                  .arg(QLocale::languageToString(QLocale::Language(language)), rect(frame))
                                  .arg(dialog->width())
                                  .arg(dialog->height())
                                  .arg(rect(free));
        QVERIFY2(frame.size() != dialog->size(), qPrintable(where + QStringLiteral(" unframed")));
        QVERIFY2(free.contains(frame), qPrintable(where));
        QCOMPARE(dialogtest::firstOutOfReach(dialog), QString());
        // The whole dialog in view: its parts give up their blank room before anything scrolls.
        const auto* area = dialog->findChild<QAbstractScrollArea*>(QStringLiteral("topArea"));
        QVERIFY(area);
        QVERIFY2(!area->horizontalScrollBar()->isVisible() && !area->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("%1: the part above the buttons scrolls, %2x%3 of it shown")
                                .arg(where)
                                .arg(area->viewport()->width())
                                .arg(area->viewport()->height())));
    }
};

int main(int argc, char** argv)
{
    return desktoptest::runOnOpenbox<TestFirstSetupDesktop, gui::Application>(
        argc, argv, "800x600", {"--edge", "top", "--align", "right", "--height", "20"});
}

#include "test_first_setup_desktop.moc"
