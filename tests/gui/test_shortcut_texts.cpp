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
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The keyboard shortcut wherever the user reads it: in the user's language, while the settings
// keep the key names it is registered by.

namespace {

using gui::dialog::Warning;

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

void storeShortcut(const QString& hotkey)
{
    data::Settings settings = dialogtest::storedSettings();
    settings.setHotkey(hotkey);
    settings.setHotkeyEnabled(true);
    settings.setWarningHelpDisplayCount(1);
    dialogtest::storeSettings(settings);
}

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
    auto* move = dialog.findChild<QTimer*>(QStringLiteral("moveTimer"));
    for (int step = 0; step < 1000 && move->isActive(); ++step)
        dialog.onTimeoutMove();
}

QStringList balloonTexts(mainwindowtest::Host& host)
{
    host.machine().setDeskPosition(state::postura::DESK_POSITION_SITTING);
    Warning dialog;
    settle(dialog);
    QStringList texts;
    if (gui::widget::BalloonTip::current()) {
        for (const QLabel* label : gui::widget::BalloonTip::current()->findChildren<QLabel*>())
            texts << label->text();
    }
    gui::widget::BalloonTip::hideBalloon();
    return texts;
}

QImage reminderPicture(mainwindowtest::Host& host, bool withShortcut, QFont* font = nullptr)
{
    data::Settings settings = dialogtest::storedSettings();
    settings.setHotkeyEnabled(withShortcut);
    settings.setWarningHelpDisplayCount(0);
    dialogtest::storeSettings(settings);
    host.machine().setDeskPosition(state::postura::DESK_POSITION_STANDING);
    Warning dialog;
    dialog.show();
    if (font)
        *font = dialog.font();
    return dialog.findChild<gui::widget::Label*>(QStringLiteral("imageLabel"))
        ->pixmap(Qt::ReturnByValue)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The width of what the shortcut adds to the picture.
int paintedWidth(const QImage& painted, const QImage& plain)
{
    int left = painted.width();
    int right = -1;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (painted.pixel(x, y) != plain.pixel(x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return right - left + 1;
}

gui::wizard::Hotkey* openShortcutWizard()
{
    auto* wizard = new gui::wizard::Hotkey;
    wizard->show();
    return wizard;
}

} // namespace

class TestShortcutTexts : public QObject
{
    Q_OBJECT

private slots:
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
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        mainwindowtest::Host host;
        // A desk that can move, so that the reminder's balloon names the shortcut.
        host.useDriver(std::make_shared<support::analysis::FakeDeskDriver>(desk::DriverType::Linak, 31));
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
            // The key names stand one below the other; the widest decides the painted width.
            QFont font;
            const QImage plain = reminderPicture(host, false);
            const QImage painted = reminderPicture(host, true, &font);
            int widest = 0;
            for (const QString& part : shown.split(QLatin1Char('+')))
                widest = qMax(widest, QFontMetrics(font, &painted).tightBoundingRect(part).width());
            const int width = paintedWidth(painted, plain);
            QVERIFY2(qAbs(width - widest) <= 2,
                     qPrintable(QStringLiteral("painted %1 px, %2 is %3 px").arg(width).arg(shown).arg(widest)));
        } else {
            std::unique_ptr<gui::wizard::Hotkey> wizard(openShortcutWizard());
            auto* options = qobject_cast<gui::wizard::configuration::HotkeyOptions*>(
                wizard->page(gui::wizard::PAGE_HOTKEY_OPTIONS));
            if (place == QLatin1String("shortcut list")) {
                QCOMPARE(options->options()->checkedId(), 0u);
                QCOMPARE(options->shortcuts()->currentText(), shown);
            } else {
                options->options()->setCheckedId(1);
                wizard->next();
                auto* capture =
                    qobject_cast<gui::wizard::configuration::Hotkey*>(wizard->page(gui::wizard::PAGE_HOTKEY));
                QCOMPARE(capture->shortcutEdit()->text(), shown);
                QVERIFY(capture->isComplete());
            }
            wizard->button(QWizard::FinishButton)->click();
        }
        // Whatever is shown, the settings keep the key names.
        QCOMPARE(dialogtest::storedSettings().Hotkey, stored);
    }

    // A key pressed on the capture page reads in the user's language and is stored by its name.
    void capturedKeyInTheUsersLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("shown");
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
        storeShortcut(QStringLiteral("F8"));
        std::unique_ptr<gui::wizard::Hotkey> wizard(openShortcutWizard());
        qobject_cast<gui::wizard::configuration::HotkeyOptions*>(wizard->page(gui::wizard::PAGE_HOTKEY_OPTIONS))
            ->options()
            ->setCheckedId(1);
        wizard->next();
        auto* capture = qobject_cast<gui::wizard::configuration::Hotkey*>(wizard->page(gui::wizard::PAGE_HOTKEY));
        host.listener.start();
        capture->setButton()->click();
        for (bool down : {true, false}) {
            host.source->key(17, down);
            host.source->key(192, down);
        }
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
