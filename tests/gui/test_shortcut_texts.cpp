/*
 * Checks that a stored keyboard shortcut reads in the user's language wherever it is shown, while
 * the settings keep its untranslated key names. The places checked are the settings checkbox, the
 * reminder's help balloon, the reminder's arrow picture, and the wizard's shortcut list and
 * capture page. Each row loads a translation and makes a host, then stores the shortcut in the
 * settings before any widget is built, because every widget reads the stored settings when it is
 * made. Texts are compared with the translated source strings. The picture is compared pixel by
 * pixel against the same reminder drawn with the shortcut turned off, so that only the painted key
 * names remain. The last test presses keys through the host's key source on the capture page and
 * checks both the shown text and the stored name.
 */
#include "gui/dialog/Warning.h"
#include "gui/widget/Label.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/widget/Settings.h"
#include "gui/wizard/Hotkey.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/Hotkey.h"
#include "gui/wizard/configuration/HotkeyOptions.h"
#include "support/TestMain.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/gui/Language.h"
#include "test_dialog_rig.h"
#include "test_main_window_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

// The keyboard shortcut wherever the user reads it: in the user's language, while the settings
// keep the key names it is registered by.

namespace {

using gui::dialog::Warning;

// Looks the text up under the context of the class that shows it, so each expected string follows
// whichever language the current row loaded.
QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Stores the shortcut enabled. reminderPicture later sets its own enabled flag and help count, so
// it relies only on the key names stored here.
void storeShortcut(const QString& hotkey)
{
    data::Settings settings = dialogtest::storedSettings();
    settings.setHotkey(hotkey);
    settings.setHotkeyEnabled(true);
    settings.setWarningHelpDisplayCount(1);
    dialogtest::storeSettings(settings);
}

// A fresh page built after storeShortcut, so loadData fills the checkbox from the stored shortcut;
// the checkbox is looked up by its object name.
QString settingsLabel(mainwindowtest::Host& host)
{
    gui::widget::Settings page(host);
    page.loadData();
    return page.findChild<QCheckBox*>(QStringLiteral("hotkey"))->text();
}

// The reminder at rest, where it opens its help balloon.
void settle(Warning& dialog)
{
    dialog.show();
    // The move timer's slot is called directly instead of waiting for the timer. The 1000-step cap
    // stops the loop even if the timer never goes inactive.
    auto* move = dialog.findChild<QTimer*>(QStringLiteral("moveTimer"));
    for (int step = 0; step < 1000 && move->isActive(); ++step)
        dialog.onTimeoutMove();
}

QStringList balloonTexts(mainwindowtest::Host& host)
{
    // The posture is set before the dialog is built, so the dialog starts from a sitting desk.
    host.machine().setDeskPosition(state::postura::DESK_POSITION_SITTING);
    Warning dialog;
    settle(dialog);
    QStringList texts;
    // With no balloon open the list stays empty, and the check in the caller then prints an empty
    // join.
    if (gui::widget::BalloonTip::current()) {
        for (const QLabel* label : gui::widget::BalloonTip::current()->findChildren<QLabel*>())
            texts << label->text();
    }
    // The balloon is hidden so the next row starts without one.
    gui::widget::BalloonTip::hideBalloon();
    return texts;
}

// The settings are written before the dialog exists, so the same stored shortcut is drawn or left
// out depending on withShortcut. The font is read after show so it is the font the dialog paints
// with.
QImage reminderPicture(mainwindowtest::Host& host, bool withShortcut, QFont* font = nullptr,
                       ushort posture = state::postura::DESK_POSITION_STANDING)
{
    data::Settings settings = dialogtest::storedSettings();
    settings.setHotkeyEnabled(withShortcut);
    settings.setWarningHelpDisplayCount(0);
    dialogtest::storeSettings(settings);
    host.machine().setDeskPosition(posture);
    Warning dialog;
    dialog.show();
    if (font)
        *font = dialog.font();
    // Both pictures are converted to one pixel format, so equal pixels compare equal whatever
    // format the pixmap had.
    return dialog.findChild<gui::widget::Label*>(QStringLiteral("imageLabel"))
        ->pixmap(Qt::ReturnByValue)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The width of what the shortcut adds to the picture.
int paintedWidth(const QImage& painted, const QImage& plain)
{
    const auto [left, right] = dialogtest::drawnColumns(painted, plain);
    // The column bounds are inclusive: columns 10 to 29 give 20 px.
    return right - left + 1;
}

// How wide the arrow is where the shortcut is painted: its narrowest opaque row there.
int shaftWidth(const QImage& painted, const QImage& plain)
{
    // Starts from the full width, so a picture with no painted row returns the plain width.
    // Otherwise the result is the fewest opaque plain pixels over the rows where the pictures
    // differ: rows with 40 and 36 opaque pixels give 36.
    int shaft = plain.width();
    for (int y = 0; y < painted.height(); ++y) {
        bool text = false;
        for (int x = 0; x < painted.width() && !text; ++x)
            text = painted.pixel(x, y) != plain.pixel(x, y);
        if (!text)
            continue;
        int opaque = 0;
        for (int x = 0; x < plain.width(); ++x)
            opaque += qAlpha(plain.pixel(x, y)) > 0 ? 1 : 0;
        shaft = qMin(shaft, opaque);
    }
    return shaft;
}

gui::wizard::Hotkey* openShortcutWizard()
{
    // The wizard has no parent; each caller owns it through a unique_ptr.
    auto* wizard = new gui::wizard::Hotkey;
    wizard->show();
    return wizard;
}

} // namespace

class TestShortcutTexts : public QObject
{
    Q_OBJECT

private slots:
    // The cursor is moved before any dialog opens, so no reminder starts under it.
    void initTestCase()
    {
        dialogtest::installation();
        dialogtest::configure({});
        // Far from the bottom right corner, where the reminder rests.
        QCursor::setPos(0, 0);
    }

    void shownInTheUsersLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        const struct
        {
            QLocale::Language language;
            const char* stored;
            const char* shown;
        } shortcuts[] = {{QLocale::English, "` key", "` key"},
                         {QLocale::English, "Ctrl+Bksp", "Ctrl+Bksp"},
                         {QLocale::Dutch, "` key", "` toets"},
                         {QLocale::Dutch, "Ctrl+Bksp", "Ctrl+Backspace"}};
        // Every place is crossed with every shortcut, 5 by 4, giving 20 rows named like "Dutch,
        // shortcut page, Ctrl+Bksp".
        for (const char* place :
             {"settings label", "reminder balloon", "reminder picture", "shortcut list", "shortcut page"}) {
            for (const auto& shortcut : shortcuts) {
                QTest::addRow("%s, %s, %s", QLocale::languageToString(shortcut.language).toLatin1().constData(), place,
                              shortcut.stored)
                    << int(shortcut.language) << QString::fromLatin1(place) << QString::fromLatin1(shortcut.stored)
                    << QString::fromUtf8(shortcut.shown);
            }
        }
    }

    void shownInTheUsersLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, place);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The translation stays loaded while this object lives, which is the whole row.
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        mainwindowtest::Host host;
        // A desk that can move, so that the reminder's balloon names the shortcut.
        host.useDriver(std::make_shared<support::analysis::FakeDeskDriver>(desk::DriverType::Linak, 31));
        // Stored after the driver is set and before any widget of this row is made.
        storeShortcut(stored);

        if (place == QLatin1String("settings label")) {
            QCOMPARE(settingsLabel(host),
                     translated("gui::widget::Settings", "Enable keyboard shortcut: %1").arg(shown));
        } else if (place == QLatin1String("reminder balloon")) {
            const QStringList texts = balloonTexts(host);
            const QString expected =
                translated("gui::dialog::Warning", "Click on arrow or press %1 to change your workstation height")
                    .arg(shown);
            QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1String(" | "))));
        } else if (place == QLatin1String("reminder picture")) {
            // The key names stand one below the other; the widest decides the painted width. A name
            // wider than the arrow's shaft is drawn smaller, within the shaft.
            QFont font;
            // The plain picture is drawn first; the painted one also hands back the dialog's font,
            // so the text is measured in the font it was painted with.
            const QImage plain = reminderPicture(host, false);
            const QImage painted = reminderPicture(host, true, &font);
            int widest = 0;
            // Each key name is measured on its own, with the painted image as the paint device:
            // for "Ctrl+Backspace" the wider of "Ctrl" and "Backspace" counts.
            for (const QString& part : shown.split(QLatin1Char('+')))
                widest = qMax(widest, QFontMetrics(font, &painted).tightBoundingRect(part).width());
            const int width = paintedWidth(painted, plain);
            const int shaft = shaftWidth(painted, plain);
            const QString where = QStringLiteral("painted %1 px, %2 is %3 px, the shaft %4 px")
                                      .arg(width)
                                      .arg(shown)
                                      .arg(widest)
                                      .arg(shaft);
            // A name at least 10 px narrower than the shaft must be painted within 2 px of its
            // measured width, say 28 to 32 px for 30. A name wider than the shaft must come out
            // narrower than both. A name in between is not checked here.
            if (widest + 10 <= shaft)
                QVERIFY2(qAbs(width - widest) <= 2, qPrintable(where));
            else if (widest > shaft)
                QVERIFY2(width < widest && width < shaft, qPrintable(where));
        } else {
            std::unique_ptr<gui::wizard::Hotkey> wizard(openShortcutWizard());
            // The options page is looked up by its page id; the cast fails to null if that page
            // has another type.
            auto* options = qobject_cast<gui::wizard::configuration::HotkeyOptions*>(
                wizard->page(gui::wizard::PAGE_HOTKEY_OPTIONS));
            if (place == QLatin1String("shortcut list")) {
                // A stored shortcut from the list leaves option 0 checked, with the list showing
                // its translated name.
                QCOMPARE(options->options()->checkedId(), 0u);
                QCOMPARE(options->shortcuts()->currentText(), shown);
            } else {
                // Option 1 leads next to the capture page, which must show the stored shortcut
                // translated and already count as complete.
                options->options()->setCheckedId(1);
                wizard->next();
                auto* capture =
                    qobject_cast<gui::wizard::configuration::Hotkey*>(wizard->page(gui::wizard::PAGE_HOTKEY));
                QCOMPARE(capture->shortcutEdit()->text(), shown);
                QVERIFY(capture->isComplete());
            }
            // Finishing lets the wizard write its result, so the settings check after the branches
            // also covers what the wizard stores.
            wizard->button(QWizard::FinishButton)->click();
        }
        // Whatever is shown, the settings keep the key names.
        QCOMPARE(dialogtest::storedSettings().Hotkey, stored);
    }

    // On the reminder's arrow each key name of the shortcut stands on a line of its own, whole and
    // inside the arrow, in every language, on the arrow up and on the arrow down.
    void shortcutFitsTheArrow_data()
    {
        // One row for each layout language, shortcut and posture.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ushort>("posture");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            for (const char* stored : {"Ctrl+Bksp", "Ctrl+Alt+PgDown", "` key", "Shift+F12", "Ctrl+Shift+Del"}) {
                // Sitting draws the arrow up and standing the arrow down, so both arrows are
                // tried.
                for (const auto& [posture, arrow] : {std::pair{state::postura::DESK_POSITION_SITTING, "arrow up"},
                                                     std::pair{state::postura::DESK_POSITION_STANDING, "arrow down"}})
                    QTest::addRow("%s, %s, %s", name, stored, arrow)
                        << int(language) << QString::fromLatin1(stored) << ushort(posture);
            }
        }
    }

    void shortcutFitsTheArrow()
    {
        QFETCH(int, language);
        QFETCH(QString, stored);
        QFETCH(ushort, posture);
        // This test sets no desk driver; only the picture is checked.
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        mainwindowtest::Host host;
        storeShortcut(stored);
        const QImage plain = reminderPicture(host, false, nullptr, posture);
        const QImage painted = reminderPicture(host, true, nullptr, posture);
        // Each painted picture is saved for inspection, in the folder named by the environment
        // variable or else the temporary folder. Characters other than word characters become
        // underscores, so "Ctrl+Bksp" is saved as "Ctrl_Bksp".
        painted.save(QDir(qEnvironmentVariable("POSTURA_SCREENSHOT_DIR", QDir::tempPath()))
                         .filePath(QStringLiteral("reminder-%1-%2-%3.png")
                                       .arg(language)
                                       .arg(QString(stored).replace(QRegularExpression(QStringLiteral("\\W")),
                                                                    QStringLiteral("_")))
                                       .arg(posture)));
        // Every pixel of the text on the arrow, a pixel clear of its edge.
        const auto onArrow = [&plain](int x, int y) {
            // Both horizontal neighbours must be opaque in the plain picture, so a pixel in the
            // first or last column, or touching the arrow's edge, fails.
            return x > 0 && x + 1 < plain.width() && qAlpha(plain.pixel(x - 1, y)) > 0 &&
                   qAlpha(plain.pixel(x + 1, y)) > 0;
        };
        QList<int> rows;
        // Records each row where the pictures differ. The first pixel off the arrow ends the row's
        // test through QVERIFY2.
        for (int y = 0; y < painted.height(); ++y) {
            bool drawn = false;
            for (int x = 0; x < painted.width(); ++x) {
                if (painted.pixel(x, y) == plain.pixel(x, y))
                    continue;
                drawn = true;
                QVERIFY2(onArrow(x, y), qPrintable(QStringLiteral("text at %1,%2 off the arrow").arg(x).arg(y)));
            }
            if (drawn)
                rows << y;
        }
        // One line per key name: runs of rows with text, a gap between them.
        int lines = 0;
        // A new line starts wherever a row is not right after the previous one: rows 10, 11, 12,
        // 20 and 21 make two lines.
        for (int i = 0; i < rows.size(); ++i) {
            if (i == 0 || rows.at(i) > rows.at(i - 1) + 1)
                ++lines;
        }
        // "Ctrl+Alt+PgDown" needs three lines and "` key" one.
        QCOMPARE(lines, stored.split(QLatin1Char('+')).size());
    }

    // A key pressed on the capture page reads in the user's language and is stored by its name.
    void capturedKeyInTheUsersLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shown");
        // The shown text is in the row's language, while the stored name below is the same in both
        // rows.
        QTest::newRow("English") << int(QLocale::English) << "Ctrl+` key";
        QTest::newRow("Dutch") << int(QLocale::Dutch) << "Ctrl+` toets";
    }

    void capturedKeyInTheUsersLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, shown);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        mainwindowtest::Host host;
        // F8 is stored first, so the final check shows that the captured shortcut replaced it.
        storeShortcut(QStringLiteral("F8"));
        std::unique_ptr<gui::wizard::Hotkey> wizard(openShortcutWizard());
        // Option 1 makes the wizard's next page the capture page.
        qobject_cast<gui::wizard::configuration::HotkeyOptions*>(wizard->page(gui::wizard::PAGE_HOTKEY_OPTIONS))
            ->options()
            ->setCheckedId(1);
        wizard->next();
        auto* capture = qobject_cast<gui::wizard::configuration::Hotkey*>(wizard->page(gui::wizard::PAGE_HOTKEY));
        // The listener runs only around the capture, from before the set button is clicked until
        // after the capture ends.
        host.listener.start();
        capture->setButton()->click();
        // Both keys go down in order, then both come up in the same order.
        for (bool down : {true, false}) {
            host.source->key(17, down);
            host.source->key(192, down);
        }
        // The capture's timeout slot is called directly, so the test does not wait for its timer.
        capture->onCaptureTimeout();
        host.listener.stop();
        QCOMPARE(capture->shortcutEdit()->text(), shown);
        QVERIFY(capture->isComplete());
        wizard->button(QWizard::FinishButton)->click();
        QCOMPARE(dialogtest::storedSettings().Hotkey, QStringLiteral("Ctrl+` key"));
    }
};

POSTURA_TEST_MAIN(TestShortcutTexts)
#include "test_shortcut_texts.moc"
