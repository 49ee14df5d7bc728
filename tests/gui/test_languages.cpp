/*
 * Checks gui::Languages against translation files laid out in a temporary installation: which
 * languages get registered, which load, what installUserLanguage keeps in the settings, and how a
 * text such as "Yes" translates afterwards. Every test first lays its files out with install(),
 * which clears the previous layout and initializes Languages again, and cleanup resets Languages
 * after each test so no translator carries over. Log lines are captured to see what the module
 * reported, and settings writes are awaited on the settings location's executor before the
 * settings file is compared.
 */
#include "core/Environment.h"
#include "core/Manager.h"
#include "data/SettingsDataStore.h"
#include "gui/Languages.h"
#include "gui/MessageBox.h"
#include "support/LocationWait.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/gui/AppTestMain.h"
#include "support/gui/MessageBoxRecorder.h"

#include <QDir>
#include <QFile>

class TestLanguages : public QObject
{
    Q_OBJECT

private:
    // One temporary installation for the whole test object; install() clears its translations
    // folder and pta.qm, so each row starts from only the files it names.
    support::TempInstall m_install;

    // Lays out the translation files of an installation: "English", "Dutch" (the built files),
    // "custom" (pta.qm, a copy of the Dutch file), "corrupt Dutch" and "empty English" (0 bytes).
    void install(const QStringList& files)
    {
        // The old folder and pta.qm go first: otherwise a file from an earlier row, such as the
        // pta.qm of "custom file wins", would still be found and change the result.
        QDir translations(m_install.filePath(QStringLiteral("translations")));
        translations.removeRecursively();
        QFile::remove(m_install.filePath(QStringLiteral("pta.qm")));
        QVERIFY(translations.mkpath(QStringLiteral(".")));
        // The folder of the built .qm files; every layout copies from it, and
        // builtTranslationsAreBesideTheExecutable checks that both files are there.
        const QString built = QStringLiteral(POSTURA_TRANSLATIONS_DIR);
        for (const QString& file : files) {
            if (file == QLatin1String("custom")) {
                QVERIFY(QFile::copy(built + QStringLiteral("/Dutch.qm"), m_install.filePath(QStringLiteral("pta.qm"))));
            } else if (file == QLatin1String("corrupt Dutch")) {
                // 200 bytes of a single repeated value: a Dutch.qm that exists and is registered
                // but cannot be loaded, for the "failed to load" rows.
                m_install.writeFile(QStringLiteral("translations/Dutch.qm"), QByteArray(200, '\x5a'));
            } else if (file == QLatin1String("empty English")) {
                // Zero bytes, yet still accepted as English, as the "empty English file" rows
                // expect.
                m_install.writeFile(QStringLiteral("translations/English.qm"), QByteArray());
            } else {
                const QString name = file + QStringLiteral(".qm");
                QVERIFY2(QFile::copy(built + QLatin1Char('/') + name, translations.filePath(name)), qPrintable(name));
            }
        }
        // Reset before initialize so registration scans the fresh folder instead of adding to what
        // an earlier layout registered.
        gui::Languages::reset();
        gui::Languages::initialize();
    }

    static QByteArray settingsFileContent()
    {
        QFile file(core::Environment_::instance().settingsFilePath());
        // An unreadable or missing file gives an empty array, so the before/after comparison still
        // works when nothing has been written yet.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // "Yes" in the gui::MessageBox context: the installed translator's text, or the English source
    // when no translator applies.
    static QString yes() { return QCoreApplication::translate("gui::MessageBox", "Yes"); }

    static void storeLanguage(unsigned int language)
    {
        // Read, change only the language, write back, so the rest of the stored settings stays as
        // it was.
        data::Settings settings = data::settings(true);
        settings.setLanguage(language);
        data::setSettings(settings, true);
        // Written on the settings location's executor: the file holds it once that is done.
        QVERIFY(support::waitForLocation(core::Location::Settings));
    }

private slots:
    void cleanup() { gui::Languages::reset(); }

    void builtTranslationsAreBesideTheExecutable()
    {
        const QString folder = QStringLiteral(POSTURA_TRANSLATIONS_DIR);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/English.qm")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Dutch.qm")));
    }

    // ids come in the Manager's order and names follow them: QLocale::Dutch is 30 and English 31,
    // so "English and Dutch" lists Nederlands first; a custom pta.qm leaves only id 0.
    void registeredLanguages_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<ushort>>("ids");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("English and Dutch") << QStringList{"English", "Dutch"} << QList<ushort>{30, 31}
                                           << QStringList{"Nederlands (Dutch)", "English (English)"};
        QTest::newRow("Dutch only") << QStringList{"Dutch"} << QList<ushort>{30} << QStringList{"Nederlands (Dutch)"};
        QTest::newRow("custom file wins")
            << QStringList{"English", "Dutch", "custom"} << QList<ushort>{0} << QStringList{"Custom"};
        QTest::newRow("no files") << QStringList{} << QList<ushort>{} << QStringList{};
    }

    void registeredLanguages()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<ushort>, ids);
        QFETCH(QStringList, names);
        // Captured before install() because the "Language available" lines are logged while
        // initialize registers the files.
        support::LogCapture capture;
        install(files);

        const auto& languages = core::Manager<gui::LanguageInfo>::instance();
        QCOMPARE(languages.ids(), ids);
        QStringList registered;
        // For each id the registered info must name that language, point at an existing file and
        // have been logged by its name.
        for (ushort id : ids) {
            const gui::LanguageInfo info = languages.get(id);
            QCOMPARE(info.language, static_cast<int>(id));
            QVERIFY2(QFileInfo::exists(info.file), qPrintable(info.file));
            registered << info.name;
            QVERIFY(capture.contains(QStringLiteral("gui.Languages: Language available: %1").arg(info.name)));
        }
        QCOMPARE(registered, names);
    }

    void languageInfoOfAnUnregisteredLanguageIsEmpty()
    {
        install({QStringLiteral("Dutch")});
        const gui::LanguageInfo info = gui::Languages::languageInfo(QLocale::German);
        QCOMPARE(info.language, 0);
        QVERIFY(info.name.isEmpty());
        QVERIFY(info.file.isEmpty());
        // A registered language gets the file in the installation's translations folder, unlike
        // the German lookup above.
        QCOMPARE(gui::Languages::languageInfo(QLocale::Dutch).file,
                 m_install.filePath(QStringLiteral("translations/Dutch.qm")));
    }

    void loadLanguage_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("yes");
        // A custom pta.qm is loaded whatever language is asked for, which is why the English row
        // with it translates "Yes" to "Ja"; language 0 without that file is logged as "Default".
        QTest::newRow("Dutch") << QStringList{"English", "Dutch"} << int(QLocale::Dutch) << true
                               << "Language loaded: Nederlands (Dutch)"
                               << "Ja";
        QTest::newRow("English") << QStringList{"English", "Dutch"} << int(QLocale::English) << true
                                 << "Language loaded: English (English)"
                                 << "Yes";
        QTest::newRow("English without its file")
            << QStringList{"Dutch"} << int(QLocale::English) << false << "Language not supported: English"
            << "Yes";
        QTest::newRow("German") << QStringList{"English", "Dutch"} << int(QLocale::German) << false
                                << "Language not supported: German"
                                << "Yes";
        QTest::newRow("custom without its file")
            << QStringList{"English", "Dutch"} << 0 << false << "Language not supported: Default"
            << "Yes";
        QTest::newRow("custom file for any language")
            << QStringList{"English", "custom"} << int(QLocale::English) << true << "Language loaded: Custom"
            << "Ja";
        QTest::newRow("corrupt file") << QStringList{"English", "corrupt Dutch"} << int(QLocale::Dutch) << false
                                      << "Language failed to load: Nederlands (Dutch)"
                                      << "Yes";
        // The texts are English already: only their plural forms would come from the file.
        QTest::newRow("empty English file") << QStringList{"empty English", "Dutch"} << int(QLocale::English) << true
                                            << "Language loaded: English (English)"
                                            << "Yes";
    }

    void loadLanguage()
    {
        QFETCH(QStringList, files);
        QFETCH(int, language);
        QFETCH(bool, loaded);
        QFETCH(QString, logged);
        QFETCH(QString, yes);
        install(files);
        // Captured after install() so only the lines logged by this load are searched; on failure
        // every captured message is printed.
        support::LogCapture capture;
        QCOMPARE(gui::Languages::loadLanguage(static_cast<QLocale::Language>(language)), loaded);
        QVERIFY2(capture.contains(QStringLiteral("gui.Languages: ") + logged),
                 qPrintable(capture.messages().join('\n')));
        QCOMPARE(TestLanguages::yes(), yes);
    }

    void switchingToEnglishRemovesTheTranslator()
    {
        install({QStringLiteral("English"), QStringLiteral("Dutch")});
        // "Ja" after Dutch and "Yes" after English show that loading English drops the Dutch
        // translator rather than adding to it.
        QVERIFY(gui::Languages::loadLanguage(QLocale::Dutch));
        QCOMPARE(yes(), QStringLiteral("Ja"));
        QVERIFY(gui::Languages::loadLanguage(QLocale::English));
        QCOMPARE(yes(), QStringLiteral("Yes"));
    }

    void userLanguage_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<uint>("stored");
        QTest::addColumn<int>("system");
        QTest::addColumn<uint>("storedAfter");
        QTest::addColumn<QString>("yes");
        // Counts the "Language not supported" lines: for example stored Dutch with only English
        // installed and a Dutch system logs two, yet 30 stays stored; a German system with nothing
        // stored logs one and stores German.
        QTest::addColumn<int>("unsupportedLines");
        QTest::newRow("stored Dutch") << QStringList{"English", "Dutch"} << 30u << int(QLocale::English) << 30u << "Ja"
                                      << 0;
        QTest::newRow("nothing stored, Dutch system")
            << QStringList{"English", "Dutch"} << 0u << int(QLocale::Dutch) << 30u << "Ja" << 0;
        // The system language is stored even when it has no translation.
        QTest::newRow("stored Dutch gone, Dutch system")
            << QStringList{"English"} << 30u << int(QLocale::Dutch) << 30u << "Yes" << 2;
        QTest::newRow("nothing stored, German system")
            << QStringList{"English", "Dutch"} << 0u << int(QLocale::German) << uint(QLocale::German) << "Yes" << 1;
        QTest::newRow("German stored and system") << QStringList{"English", "Dutch"} << uint(QLocale::German)
                                                  << int(QLocale::German) << uint(QLocale::German) << "Yes" << 2;
        // LANG=C names no language: nothing to complain about.
        QTest::newRow("nothing stored, C locale")
            << QStringList{"English", "Dutch"} << 0u << int(QLocale::C) << uint(QLocale::C) << "Yes" << 0;
        QTest::newRow("C stored, C locale")
            << QStringList{"English", "Dutch"} << uint(QLocale::C) << int(QLocale::C) << uint(QLocale::C) << "Yes" << 0;
        // A file that fails to load leaves the user's choice for a later start with a good file.
        QTest::newRow("corrupt Dutch, English system")
            << QStringList{"English", "corrupt Dutch"} << 30u << int(QLocale::English) << 30u << "Yes" << 0;
        QTest::newRow("empty English file, English chosen, Dutch system")
            << QStringList{"empty English", "Dutch"} << 31u << int(QLocale::Dutch) << 31u << "Yes" << 0;
        QTest::newRow("custom file") << QStringList{"English", "custom"} << 16u << int(QLocale::German) << 16u << "Ja"
                                     << 0;
    }

    void userLanguage()
    {
        QFETCH(QStringList, files);
        QFETCH(uint, stored);
        QFETCH(int, system);
        QFETCH(uint, storedAfter);
        QFETCH(QString, yes);
        QFETCH(int, unsupportedLines);
        install(files);
        // Stored before the capture starts, so only lines from installUserLanguage are counted.
        storeLanguage(stored);
        support::LogCapture capture;

        // The system language is passed in, so each row can set it without touching the real
        // environment.
        gui::Languages::installUserLanguage(static_cast<QLocale::Language>(system));
        QCOMPARE(data::settings(true).Language, storedAfter);
        QCOMPARE(TestLanguages::yes(), yes);
        QCOMPARE(capture.messages().filter(QStringLiteral("Language not supported")).size(), unsupportedLines);
    }

    // English texts come from the code, but "1 day" needs the English plural forms; the dates
    // follow the language of the texts, not the system's.
    void englishTextsHaveTheirPluralForms_data()
    {
        QTest::addColumn<uint>("stored");
        QTest::addColumn<int>("system");
        QTest::newRow("English chosen") << uint(QLocale::English) << int(QLocale::Dutch);
        QTest::newRow("German system, no German translation") << 0u << int(QLocale::German);
        QTest::newRow("C locale") << 0u << int(QLocale::C);
    }

    void englishTextsHaveTheirPluralForms()
    {
        QFETCH(uint, stored);
        QFETCH(int, system);
        install({QStringLiteral("English"), QStringLiteral("Dutch")});
        storeLanguage(stored);
        gui::Languages::installUserLanguage(static_cast<QLocale::Language>(system));
        // n is passed as the plural count, which picks the "%n" form; 1 and 3 show both English
        // forms.
        const auto days = [](int n) {
            return QCoreApplication::translate("gui::dialog::Main", "%n days recorded since %1", nullptr, n);
        };
        QCOMPARE(days(1), QStringLiteral("1 day recorded since %1"));
        QCOMPARE(days(3), QStringLiteral("3 days recorded since %1"));
        // Dates follow the language of the texts: English even when the system is German or C.
        QCOMPARE(gui::Languages::locale().language(), QLocale::English);
    }

    void userLanguageNotStoredWhenAsked()
    {
        install({QStringLiteral("English")});
        storeLanguage(QLocale::Swahili); // no translation of it is installed
        // The file is read before the call and compared after the settings location has finished,
        // so a write the call had made would show as different bytes.
        const QByteArray before = settingsFileContent();
        gui::Languages::installUserLanguage(QLocale::English, false);
        QCOMPARE(TestLanguages::yes(), QStringLiteral("Yes"));
        // A write it asked for would have reached the file by now.
        QVERIFY(support::waitForLocation(core::Location::Settings));
        QCOMPARE(settingsFileContent(), before);
    }

    void messageBoxCaptionsComeFromTheTranslation()
    {
        install({QStringLiteral("English"), QStringLiteral("Dutch")});
        QVERIFY(gui::Languages::loadLanguage(QLocale::Dutch));
        // initialize again after the Dutch load: the captions are taken from the translator in
        // place when initialize runs, and after reset the next initialize gives English ones.
        gui::MessageBox::initialize();
        // The recorder answers every box with Yes and keeps what would have been shown, so no box
        // waits for a user.
        support::MessageBoxRecorder recorder(QMessageBox::Yes);
        QCOMPARE(gui::MessageBox::question(nullptr, QStringLiteral("Doorgaan?")), QMessageBox::Yes);
        QCOMPARE(recorder.shown().size(), 1);
        QCOMPARE(recorder.shown().at(0).buttonTexts, (QStringList{"Ja", "Nee"}));
        QCOMPARE(recorder.shown().at(0).title, QStringLiteral("Korvane Postura"));
        QCOMPARE(gui::MessageBox::caption(QMessageBox::RestoreDefaults), QStringLiteral("Standaardwaarden herstellen"));

        gui::Languages::reset();
        gui::MessageBox::initialize();
        QCOMPARE(gui::MessageBox::caption(QMessageBox::Yes), QStringLiteral("Yes"));
    }
};

POSTURA_TEST_APP_MAIN(TestLanguages)
#include "test_languages.moc"
