/*
 * Drives SettingsDataStore_, the store that keeps Settings in an INI file, through loading,
 * clamping, user-id checks and recovery, saving, write checks, locking and injected system errors.
 * Each test function or data row gets its own file name from init() inside one QTemporaryDir. It
 * writes raw bytes there or builds data files in a second folder, then constructs a store and
 * reads the result back three ways: through QSettings, through LogCapture's lines and through
 * QSignalSpy on notSaved. Some tests start the POSTURA_SETTINGS_WRITER helper as separate
 * processes, some under strace, to write, hold the lock or quit. Others swap the file for a FIFO
 * from inside core::FileCheck's hook at a chosen look.
 */
#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "data/SettingsDataStore.h"
#include "data/UserId.h"
#include "platform/lock/FileLock.h"
#include "support/FifoWatchdog.h"
#include "support/LocationWait.h"
#include "support/LogCapture.h"
#include "support/ProcessFaults.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"
#include "support/data/Inspector.h"
#include "support/data/ReadOnlyFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>

using data::Settings;
using data::SettingsDataStore_;

namespace {
// A valid user id in canonical form: lower case, without braces. It serves as the id written into
// settings files and as the name and stored id of data files, so that recovery can match a file's
// name to its stored id.
const QString kUserId = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
// A second valid id. It shows which of two data files recovery picked, and it is stored under
// kUserId's name to build a data file whose name and content disagree.
const QString kOtherUserId = QStringLiteral("9b2e61a4-0c1d-4e8f-a7b3-52d6f0e1c9aa");
// The explicit size of 38 keeps the embedded zero bytes. Built from the literal alone, the
// QByteArray would end at the first zero. The tests use these bytes as a settings file the store
// reports as unreadable and, through writeDataFile with an empty id, as a data file with no
// readable table.
const QByteArray kGarbage("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR not settings at all\n", 38);

// A data file as small as the id recovery reads: named <name>.ptad, with one UserInformation row
// holding storedId, last written the given number of minutes ago. An empty storedId writes garbage.
void writeDataFile(const QString& folder, const QString& name, const QString& storedId, int minutesAgo)
{
    // The name is taken as given, so rows can use upper case, braces or a name that is not a UUID,
    // and the recovery's matching of names to stored ids is exercised.
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".ptad");
    // An empty id means a .ptad file that holds no rows at all, only kGarbage, to check that
    // recovery passes over a data file it cannot read.
    if (storedId.isEmpty()) {
        QVERIFY(support::data::writeFile(path, kGarbage));
    } else {
        // The statements build only the one table the recovery reads and then insert one row
        // holding storedId. The 'x' name and the empty EMail and Token values only fill NOT NULL
        // columns.
        support::data::inspectRows(path, "CREATE TABLE UserInformation (Id TEXT NOT NULL, Name TEXT NOT NULL, "
                                         "EMail TEXT NOT NULL, Token TEXT NOT NULL DEFAULT '')");
        support::data::inspectRows(
            path, QStringLiteral("INSERT INTO UserInformation VALUES ('%1', 'x', '', '')").arg(storedId));
        // The inspector is closed before the modification time is set below, so no later write
        // through it moves that time again.
        support::data::closeInspector(path);
    }
    // QFile::setFileTime works only on an open file, hence the open. Recovery compares data files
    // by this time: minutesAgo 10 sets it 600 seconds before now, so a row's newer file is the one
    // with fewer minutes.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
}

// The copies a damaged settings file was kept as, beside it.
QStringList keptCopies(const QString& settingsPath)
{
    // Copies are looked for with the pattern <completeBaseName>.damaged-*.ini in the settings
    // file's own folder, for example settings4.damaged-*.ini for settings4.ini. Because every
    // row's file name carries its own counter, copies made by earlier rows in the shared folder
    // are not counted.
    const QFileInfo file(settingsPath);
    return QDir(file.path()).entryList({file.completeBaseName() + QStringLiteral(".damaged-*.ini")}, QDir::Files);
}

// The unsigned fields the clamp table reads back, by key.
unsigned int numberOf(const Settings& s, const QString& key)
{
    // Maps the "Section/Key" text used in the clamp rows to the Settings field that key loads
    // into. The map is static, so it is built once for the whole run.
    static const QMap<QString, std::function<unsigned int(const Settings&)>> fields{
        {"Settings/DeskControllerId", [](const Settings& s) { return s.DeskControllerId; }},
        {"Settings/DeskAutoAdjust", [](const Settings& s) { return s.DeskAutoAdjust; }},
        {"Settings/SittingDuration", [](const Settings& s) { return s.SittingDuration; }},
        {"Settings/StandingDuration", [](const Settings& s) { return s.StandingDuration; }},
        {"Settings/TimerMode", [](const Settings& s) { return s.TimerMode; }},
        {"Settings/StartPosition", [](const Settings& s) { return s.StartPosition; }},
        {"Settings/SittingPosition", [](const Settings& s) { return s.SittingPosition; }},
        {"Settings/Postpones", [](const Settings& s) { return s.Postpones; }},
        {"Settings/PostponeDuration", [](const Settings& s) { return s.PostponeDuration; }},
        {"Settings/DisplayUnit", [](const Settings& s) { return s.DisplayUnit; }},
        {"Settings/DisplayUnitDesk", [](const Settings& s) { return s.DisplayUnitDesk; }},
        {"Settings/DeskBaseHeight", [](const Settings& s) { return s.DeskBaseHeight; }},
        {"Settings/UserWeight", [](const Settings& s) { return s.UserWeight; }},
        {"State/ReminderLevel", [](const Settings& s) { return s.ReminderLevel; }},
        {"State/ConfigurationProgress", [](const Settings& s) { return s.ConfigurationProgress; }},
        {"State/StatisticsDaysToDisplay", [](const Settings& s) { return s.StatisticsDaysToDisplay; }},
        {"State/StatisticsDataToDisplay", [](const Settings& s) { return s.StatisticsDataToDisplay; }},
        {"State/WarningHelpDisplayCount", [](const Settings& s) { return s.WarningHelpDisplayCount; }},
    };
    // For a key that is not in the map, QMap::value gives an empty std::function, and calling it
    // throws std::bad_function_call. Every key in storedNumbersAreClamped_data must therefore be
    // listed above.
    return fields.value(key)(s);
}
} // namespace

// Holds one temporary folder for the whole run and a fresh settings path for each test function or
// row. The slots below are the test cases QTest runs in order.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Created with the test object and removed with it, so every settings file, kept copy and lock
    // probe of the run lives inside it.
    QTemporaryDir m_dir;
    // The settings file of the current test function or data row. It names no existing file until
    // a test writes one or a store creates one.
    QString m_path;
    // Numbers the settings files so that no row sees another row's file or kept copies.
    // somethingElseAtTheLockPathIsLeftAlone also uses it to name its own target file.
    int m_counter = 0;

    // Writes raw bytes rather than going through QSettings, so broken lines and non-text content
    // reach the store exactly as given.
    void writeIni(const QByteArray& content) { QVERIFY(support::data::writeFile(m_path, content)); }

    // A new store on a freshly written file, so the values come from the file and not from a
    // cache. The store is destroyed on return, after its Settings have been copied out.
    Settings loadFrom(const QByteArray& content)
    {
        writeIni(content);
        SettingsDataStore_ store(m_path);
        return store.settings(false);
    }

private slots:
    // QTest calls init before every test function and before every data row. Pre-incrementing
    // gives settings1.ini, settings2.ini and so on, so each case starts with no file at m_path.
    void init() { m_path = m_dir.filePath(QStringLiteral("settings%1.ini").arg(++m_counter)); }

    // With no file, every key is absent. The values loaded for absent keys differ from those of a
    // default-constructed Settings (compare newRecordDefaults): sitting 1 here against 25,
    // Postpones 2 against 3, Hotkey F8 against empty.
    void missingFileGivesTheAbsentKeyValues()
    {
        support::LogCapture log;
        SettingsDataStore_ store(m_path);
        const Settings s = store.settings(false);
        QCOMPARE(s.SittingDuration, 1U);
        QCOMPARE(s.StandingDuration, 1U);
        QCOMPARE(s.PostponeDuration, 1U);
        QCOMPARE(s.Postpones, 2U);
        QCOMPARE(s.Hotkey, QStringLiteral("F8"));
        QCOMPARE(s.UserWeight, 75U);
        QCOMPARE(s.WarningHelpDisplayCount, 3U);
        for (unsigned int one : {s.DeskAutoAdjust, s.TimerMode, s.ReminderLevel, s.DisplayUnit, s.DisplayUnitDesk})
            QCOMPARE(one, 1U);
        for (bool on : {s.DeskHasDisplay, s.DeskHasPresets, s.DisplayStatusPanel, s.TakingHelpDisplay,
                        s.DeskAutoAdjustNoticeDisplay})
            QVERIFY(on);
        for (unsigned int zero :
             {s.DeskControllerId, s.SittingPosition, s.StandingPosition, s.StartPosition, s.SittingPositionDisplay,
              s.StandingPositionDisplay, s.DeskBaseHeight, s.ConfigurationProgress, s.StatisticsDaysToDisplay,
              s.StatisticsDataToDisplay, s.ConfigurationVersion, s.Language})
            QCOMPARE(zero, 0U);
        for (bool off : {s.ConnectedDesk, s.DisplayDeskHeight, s.ConfigurationConnectedDesk, s.AlwaysIgnoreDeskError,
                         s.HotkeyEnabled})
            QVERIFY(!off);
        // DeskControllerId is 0 here, and hasDeskControllerId answers false for it.
        QVERIFY(!s.hasDeskControllerId());

        QCOMPARE(s.UserId.size(), 36);
        QVERIFY(!s.UserId.contains('{'));
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("Settings/UserId").toString(), s.UserId);
        QVERIFY(log.contains("data.SettingsDataStore: New user id generated. " + s.UserId));
        QVERIFY(log.contains("data.SettingsDataStore: Loading settings."));
    }

    // Only the Settings struct is built here, with no store and no file. These are the values a
    // new record starts from, which are not the absent-key values the loader gives.
    void newRecordDefaults()
    {
        const Settings s;
        QVERIFY(s.UserId.isEmpty());
        QCOMPARE(s.SittingDuration, 25U);
        QCOMPARE(s.StandingDuration, 15U);
        QCOMPARE(s.Postpones, 3U);
        QCOMPARE(s.PostponeDuration, 5U);
        QVERIFY(s.Hotkey.isEmpty());
    }

    // Stored text, then the value loaded. Out-of-range numbers land on the nearest bound, for
    // example SittingDuration 500 becomes 120 and 0 becomes 1. Some keys take only a few values:
    // DeskControllerId keeps 1 and turns 2 into 0.
    void storedNumbersAreClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<unsigned int>("loaded");
        QTest::newRow("controller id 2 is not 1") << "Settings/DeskControllerId"
                                                  << "2" << 0U;
        QTest::newRow("controller id 1") << "Settings/DeskControllerId"
                                         << "1" << 1U;
        QTest::newRow("sitting 0") << "Settings/SittingDuration"
                                   << "0" << 1U;
        QTest::newRow("sitting 500") << "Settings/SittingDuration"
                                     << "500" << 120U;
        // Text that is not a number, and a negative number, both load as the lower bound 1, not as
        // 0 or as a wrapped unsigned value.
        QTest::newRow("sitting not a number") << "Settings/SittingDuration"
                                              << "abc" << 1U;
        QTest::newRow("sitting negative") << "Settings/SittingDuration"
                                          << "-5" << 1U;
        QTest::newRow("standing 121") << "Settings/StandingDuration"
                                      << "121" << 120U;
        QTest::newRow("standing 120 kept") << "Settings/StandingDuration"
                                           << "120" << 120U;
        // The weight range is 24 to 200, so 10 loads as 24 and 250 as 200.
        QTest::newRow("weight 10") << "Settings/UserWeight"
                                   << "10" << 24U;
        QTest::newRow("weight 250") << "Settings/UserWeight"
                                    << "250" << 200U;
        QTest::newRow("postpones 9") << "Settings/Postpones"
                                     << "9" << 5U;
        QTest::newRow("postpone duration 0") << "Settings/PostponeDuration"
                                             << "0" << 1U;
        QTest::newRow("postpone duration 21") << "Settings/PostponeDuration"
                                              << "21" << 20U;
        QTest::newRow("auto adjust 3") << "Settings/DeskAutoAdjust"
                                       << "3" << 2U;
        QTest::newRow("timer mode 5") << "Settings/TimerMode"
                                      << "5" << 1U;
        QTest::newRow("start position 3") << "Settings/StartPosition"
                                          << "3" << 2U;
        // SittingPosition has no range: 123456 comes back unchanged. numberOf still lists it so
        // that the absence of a clamp is checked.
        QTest::newRow("sitting position unclamped") << "Settings/SittingPosition"
                                                    << "123456" << 123456U;
        QTest::newRow("display unit 2") << "Settings/DisplayUnit"
                                        << "2" << 1U;
        QTest::newRow("desk display unit 3") << "Settings/DisplayUnitDesk"
                                             << "3" << 2U;
        QTest::newRow("base height 25000") << "Settings/DeskBaseHeight"
                                           << "25000" << 20000U;
        QTest::newRow("reminder level 2") << "State/ReminderLevel"
                                          << "2" << 1U;
        // ReminderLevel's lower bound is 0, so 0 stays while 2 drops to 1.
        QTest::newRow("reminder level 0") << "State/ReminderLevel"
                                          << "0" << 0U;
        QTest::newRow("progress 150") << "State/ConfigurationProgress"
                                      << "150" << 100U;
        QTest::newRow("days to display 101") << "State/StatisticsDaysToDisplay"
                                             << "101" << 100U;
        QTest::newRow("data to display 2") << "State/StatisticsDataToDisplay"
                                           << "2" << 1U;
        QTest::newRow("help count 7") << "State/WarningHelpDisplayCount"
                                      << "7" << 3U;
    }

    // Builds a file with one key. For the row "sitting 500" the content is
    // "[Settings]\nSittingDuration=500\n", and numberOf then reads SittingDuration from the loaded
    // Settings, expecting 120.
    void storedNumbersAreClamped()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(unsigned int, loaded);
        // Every key in the table has exactly one slash, so parts[0] is the INI section and
        // parts[1] the key inside it.
        const QStringList parts = key.split('/');
        const Settings s = loadFrom(QStringLiteral("[%1]\n%2=%3\n").arg(parts[0], parts[1], stored).toUtf8());
        QCOMPARE(numberOf(s, key), loaded);
    }

    // The rows match QVariant's conversion of text to bool: empty text, "0" and "false" in any
    // case give false, and any other text gives true.
    void flagsFollowTheTextConversion_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("FALSE") << "FALSE" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Writes the same text to two flags whose absent-key values differ: HotkeyEnabled is false
    // when absent, DeskHasDisplay true. The empty row therefore shows that an empty value reads as
    // false and does not fall back to the absent-key value.
    void flagsFollowTheTextConversion()
    {
        QFETCH(QString, stored);
        QFETCH(bool, loaded);
        const Settings s =
            loadFrom(QStringLiteral("[Settings]\nHotkeyEnabled=%1\nDeskHasDisplay=%1\n").arg(stored).toUtf8());
        QCOMPARE(s.HotkeyEnabled, loaded);
        QCOMPARE(s.DeskHasDisplay, loaded);
    }

    // An empty Hotkey falls back to F8, as a missing one does. QSettings' INI format reads an
    // unquoted value containing a comma as a list, so the plain "Ctrl+," row checks that the store
    // turns such a list back into the one text.
    void hotkeyText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("empty") << QByteArray("Hotkey=") << "F8";
        QTest::newRow("plain") << QByteArray("Hotkey=Ctrl+Alt+S") << "Ctrl+Alt+S";
        QTest::newRow("with a comma") << QByteArray("Hotkey=Ctrl+,") << "Ctrl+,";
        QTest::newRow("quoted comma") << QByteArray("Hotkey=\"Ctrl+,\"") << "Ctrl+,";
    }

    void hotkeyText()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, loaded);
        QCOMPARE(loadFrom("[Settings]\n" + line + "\n").Hotkey, loaded);
    }

    // The id names the data file: any spelling of a UUID is kept as written, anything else replaced.
    void userIdIsKeptAsWrittenWhenItIsAUuid_data()
    {
        // The braced and upper-case spellings are kept as written. A UUID followed by a path, and
        // a UUID with only its opening brace, are both replaced.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("canonical") << kUserId << true;
        QTest::newRow("upper case") << kUserId.toUpper() << true;
        QTest::newRow("braced") << "{" + kUserId + "}" << true;
        QTest::newRow("braced upper case") << "{" + kUserId.toUpper() + "}" << true;
        QTest::newRow("not a uuid") << "not-an-id" << false;
        QTest::newRow("uuid and a path") << kUserId + "/../../x" << false;
        QTest::newRow("opening brace only") << "{" + kUserId << false;
        QTest::newRow("empty") << QString() << false;
    }

    void userIdIsKeptAsWrittenWhenItIsAUuid()
    {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        support::LogCapture log;
        // The temporary QSettings writes the key when it is destroyed at the end of the statement,
        // before the store opens the file.
        QSettings(m_path, QSettings::IniFormat).setValue("Settings/UserId", stored);
        SettingsDataStore_ store(m_path);
        const QString id = store.settings(false).UserId;
        // Whether the id was kept or replaced, the file ends up holding exactly the id the store
        // uses in memory.
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("Settings/UserId").toString(), id);
        if (kept) {
            QCOMPARE(id, stored);
            // A kept id produces no log line about the user id at all: neither the replacement
            // line nor "New user id generated.".
            QVERIFY(log.messages().filter("user id").isEmpty());
            return;
        }
        QVERIFY(id != stored);
        // A replacement is canonical. Parsing it and printing it without braces gives the same
        // text back, which holds only for the lower-case, brace-less form QUuid prints.
        QCOMPARE(QUuid::fromString(id).toString(QUuid::WithoutBraces), id);
        QCOMPARE(
            log.contains(
                QStringLiteral("data.SettingsDataStore: The user id \"%1\" is not valid and is replaced.").arg(stored)),
            !stored.isEmpty());
    }

    // A plain file is made at m_path and the store is given m_path/settings.ini, so the settings
    // file's folder is a file and nothing can be created there.
    void unwritableFileKeepsTheUserIdOfTheProcess()
    {
        support::LogCapture log;
        QFile blocker(m_path);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = m_path + "/settings.ini";

        SettingsDataStore_ store(path);
        const QString id = store.settings(false).UserId;
        // Even though the id cannot be written, a 36-character id exists in memory for this
        // process.
        QCOMPARE(id.size(), 36);
        // Its folder is a file: no file can be made there, and the check says so before any write.
        QVERIFY2(log.contains("data.SettingsDataStore: The settings file " + path +
                              " cannot be written: this user may not make a new file in its folder " + m_path +
                              "; changes to the settings are not saved."),
                 qPrintable(log.messages().join('\n')));
        // A forced reload still cannot find an id in the file, yet it keeps the process's id
        // instead of making a second one. Only one "New user id generated." line exists.
        QCOMPARE(store.settings(true).UserId, id);
        QCOMPARE(log.messages().filter("New user id generated.").size(), 1);

        // The save is refused: notSaved is emitted once and isSaved turns false. The change still
        // stays in memory, so the store reads back 30.
        Settings changed = store.settings(false);
        changed.setSittingDuration(30);
        QSignalSpy notSaved(&store, SIGNAL(notSaved()));
        store.setSettings(changed, true);
        QCOMPARE(notSaved.count(), 1);
        QVERIFY(!store.isSaved());
        QCOMPARE(store.settings(false).SittingDuration, 30U);
    }

    // A settings file this user may read but not write is the user's (or the administrator's)
    // choice: the program runs on its values, keeps the changes made meanwhile in memory and
    // leaves the file as it is; one line says that changes are not saved.
    void readOnlyFileIsReadAndLeftAsItIs_data()
    {
        // In the "without a user id" row the file holds no id, so the store must make one in
        // memory, and it cannot write it to the file.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("userId"); // empty: one is made in memory
        QTest::newRow("with its user id") << QByteArray("[Settings]\nUserId=" + kUserId.toLatin1() +
                                                        "\nSittingDuration=40\n[State]\nConfigurationProgress=100\n")
                                          << kUserId;
        QTest::newRow("without a user id")
            << QByteArray("[Settings]\nSittingDuration=40\n[State]\nConfigurationProgress=100\n") << QString();
    }
    void readOnlyFileIsReadAndLeftAsItIs()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, userId);
        writeIni(content);
        const support::data::ReadOnlyFile readOnly(m_path);
        // ReadOnlyFile reports through failure() when it could not make the file read-only for
        // this user, and the row is skipped then.
        if (!readOnly.failure().isEmpty())
            QSKIP(qPrintable(readOnly.failure()));
        support::LogCapture log;
        SettingsDataStore_ store(m_path);
        Settings s = store.settings(false);
        QCOMPARE(s.SittingDuration, 40U);
        QCOMPARE(s.ConfigurationProgress, 100U);
        QCOMPARE(s.UserId.size(), 36);
        if (!userId.isEmpty())
            QCOMPARE(s.UserId, userId);

        // Three attempted writes follow: a settings save, a geometry write and a forced reload
        // through the onLoad slot, which invokeMethod reaches by name. After the reload the values
        // still show the in-memory 30, not the file's 40, and the id is unchanged.
        s.setSittingDuration(30);
        store.setSettings(s, true);
        store.setGeometry(QStringLiteral("DialogMain"), "bytes");
        QMetaObject::invokeMethod(&store, "onLoad");
        QCOMPARE(store.settings(false).SittingDuration, 30U);
        QCOMPARE(store.settings(true).SittingDuration, 30U);
        QCOMPARE(store.settings(false).UserId, s.UserId);
        // The file's bytes are compared whole, so not even a rewrite with the same values would
        // pass. No damaged copy is made either, although the second row's file has no id.
        QCOMPARE(support::data::readFile(m_path), content);
        QVERIFY(keptCopies(m_path).isEmpty());
        // Of the lines that mention "written", exactly one exists: the single "may not write it"
        // line. The three attempts above do not repeat it.
        const QStringList said = log.messages().filter(QStringLiteral("written"));
        QCOMPARE(said, QStringList{QStringLiteral("data.SettingsDataStore: The settings file %1 cannot be written: "
                                                  "this user may not write it; changes to the settings are not saved.")
                                       .arg(m_path)});
    }

    void saveWritesTheSettingsKeysAndKeepsTheRest()
    {
        // The file holds the id, a legacy goal key and a section the store does not know. The
        // geometry bytes carry an explicit size so the leading control bytes are stored as given.
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\nPosturaTimeGoal=4\n[Other]\nKey=value\n");
        SettingsDataStore_ store(m_path);
        store.setGeometry("DialogMain", QByteArray("\x01\x02geometry", 10));
        store.setStateMachineState("machine state");
        store.setSurveysState("surveys state");

        Settings s = store.settings(false);
        s.setSittingDuration(45);
        s.setHotkey("Ctrl+,");
        s.setHotkeyEnabled(true);
        store.setSettings(s, true);

        QSettings ini(m_path, QSettings::IniFormat);
        QStringList keys = ini.allKeys();
        // Removes the six keys the settings save does not produce itself. PosturaTimeGoal survives
        // because takeLegacyGoals was not called, whereas the legacy-goals test shows that a save
        // after taking drops it.
        for (const char* other : {"Settings/UserId", "Settings/PosturaTimeGoal", "Other/Key", "DialogMain/geometry",
                                  "State/StateMachine", "State/Surveys"})
            QVERIFY2(keys.removeOne(QLatin1String(other)), other);
        // The 35 keys left are the ones the save writes for Settings, so this count changes
        // whenever a field is added to or removed from what is saved.
        QCOMPARE(keys.size(), 35);
        QCOMPARE(ini.value("Settings/UserId").toString(), kUserId);
        QCOMPARE(ini.value("Other/Key").toString(), QStringLiteral("value"));
        QCOMPARE(ini.value("Settings/SittingDuration").toString(), QStringLiteral("45"));
        // A bool is written as the text "true", and the comma hotkey survives the round trip
        // through a second store below.
        QCOMPARE(ini.value("Settings/HotkeyEnabled").toString(), QStringLiteral("true"));
        QCOMPARE(store.geometry("DialogMain"), QByteArray("\x01\x02geometry", 10));
        QCOMPARE(store.stateMachineState(), QByteArray("machine state"));
        QCOMPARE(store.surveysState(), QByteArray("surveys state"));
        // A dialog that has no stored geometry gives empty bytes.
        QVERIFY(store.geometry("DialogOther").isEmpty());

        SettingsDataStore_ reread(m_path);
        QCOMPARE(reread.settings(false).Hotkey, QStringLiteral("Ctrl+,"));
        QCOMPARE(reread.settings(false).SittingDuration, 45U);
    }

    // The store loads, an outside write sets 50, and onLoad reads that 50 in. The change to 30
    // made after that reload, saved as not immediate and pushed out through onSave, is what
    // reaches the file.
    void changeAfterTheExpiryWinsOverTheFile()
    {
        SettingsDataStore_ store(m_path);
        Settings s = store.settings(false);
        QSettings(m_path, QSettings::IniFormat).setValue("Settings/SittingDuration", 50);
        QMetaObject::invokeMethod(&store, "onLoad");
        s.setSittingDuration(30);
        store.setSettings(s, false);
        QCOMPARE(store.settings(false).SittingDuration, 30U);
        QMetaObject::invokeMethod(&store, "onSave");
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("Settings/SittingDuration").toUInt(), 30U);
    }

    // Another program changes the file after the program read it; past the cache's expiry the
    // program changes a key of its own: the other program's value stays, in the file and in what
    // the program reads next, beside the program's change.
    void outsideEditStaysBesideTheProgramsChange_data()
    {
        // offThread moves the store's work to the Settings location's executor. immediate is the
        // second argument of setSettings, where false defers the write.
        QTest::addColumn<bool>("offThread");
        QTest::addColumn<bool>("immediate");
        QTest::newRow("on the executor, at once") << true << true;
        QTest::newRow("on the executor, debounced") << true << false;
        QTest::newRow("at once, at once") << false << true;
        QTest::newRow("at once, debounced") << false << false;
    }

    void outsideEditStaysBesideTheProgramsChange()
    {
        QFETCH(bool, offThread);
        QFETCH(bool, immediate);
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\nSittingDuration=25\nUserWeight=80\n");
        SettingsDataStore_ store(m_path, QString(), 50, 50);
        if (offThread)
            store.setLocation(core::Location::Settings);
        // This first read loads the file before the outside edit below, so the store holds 25 from
        // then on.
        QCOMPARE(store.settings(false).SittingDuration, 25U);
        {
            // The scope makes the other QSettings write its two keys on destruction, before the
            // wait for the cache to expire.
            QSettings other(m_path, QSettings::IniFormat);
            other.setValue("Settings/SittingDuration", 66);
            other.setValue("Other/Key", "kept");
        }
        // isLoaded turns false once the loaded copy has expired. The wait allows up to 60 s.
        QTRY_VERIFY_WITH_TIMEOUT(!store.isLoaded(), 60000);
        // On the executor this copy is the one held before the file answers.
        Settings s = store.settings(false);
        s.setUserWeight(99);
        store.setSettings(s, immediate);
        // Waits for the save, then for the Settings executor to run out of work, before reading
        // the file.
        QTRY_VERIFY_WITH_TIMEOUT(store.isSaved(), 60000);
        QVERIFY(support::waitForLocation(core::Location::Settings));

        const QSettings ini(m_path, QSettings::IniFormat);
        // The held copy still said 25, but the file keeps the other program's 66 beside this
        // program's 99, along with Other/Key. The save therefore writes only the key that was
        // changed, and a later read in memory sees 66 too.
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), 66U);
        QCOMPARE(ini.value("Settings/UserWeight").toUInt(), 99U);
        QCOMPARE(ini.value("Other/Key").toString(), QStringLiteral("kept"));
        QCOMPARE(store.settings(false).SittingDuration, 66U);
        QCOMPARE(store.settings(false).UserWeight, 99U);
    }

    // A change saved as not immediate is not in the file yet, although the load has already made
    // the file to write the id. Destroying the store at the end of the scope writes it.
    void destructionWritesThePendingChange()
    {
        {
            SettingsDataStore_ store(m_path);
            Settings s = store.settings(false);
            s.setStandingDuration(20);
            store.setSettings(s, false);
            QVERIFY(!QSettings(m_path, QSettings::IniFormat).contains("Settings/StandingDuration"));
        }
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("Settings/StandingDuration").toUInt(), 20U);
    }

    // A geometry write and a plain load of a file that already has a valid id leave only three
    // keys. Neither the stores nor their destruction write the settings keys when no setting was
    // changed.
    void destructionWithoutChangesLeavesTheFile()
    {
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\nSittingDuration=50\n");
        {
            SettingsDataStore_ store(m_path);
            store.setGeometry("DialogMain", "bytes");
        }
        {
            SettingsDataStore_ store(m_path);
            QCOMPARE(store.settings(false).SittingDuration, 50U);
        }
        const QSettings ini(m_path, QSettings::IniFormat);
        QCOMPARE(ini.allKeys(), (QStringList{"DialogMain/geometry", "Settings/SittingDuration", "Settings/UserId"}));
    }

    // The second column is what takeLegacyGoals returns as "a,b" text. It comes back only when
    // both old keys are present and PosturaTimeGoal is not zero; otherwise it is empty.
    void legacyGoalsAreTakenOnceAndDroppedWithTheNextSave_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QByteArray>("goals");
        QTest::newRow("both, capped") << QByteArray("PosturaTimeGoal=20\nStandPercentageGoal=5\n")
                                      << QByteArray("11,4");
        QTest::newRow("both, small") << QByteArray("PosturaTimeGoal=3\nStandPercentageGoal=30\n") << QByteArray("2,17");
        QTest::newRow("only one") << QByteArray("PosturaTimeGoal=3\n") << QByteArray();
        QTest::newRow("zero") << QByteArray("PosturaTimeGoal=0\nStandPercentageGoal=5\n") << QByteArray();
    }

    // The goals are handed out once per store, and the second take is empty. A following save,
    // even of unchanged settings, removes both old keys and keeps SittingDuration.
    void legacyGoalsAreTakenOnceAndDroppedWithTheNextSave()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QByteArray, goals);
        writeIni("[Settings]\nSittingDuration=30\n" + keys);
        SettingsDataStore_ store(m_path);
        QCOMPARE(store.takeLegacyGoals(), goals);
        QCOMPARE(store.takeLegacyGoals(), QByteArray());
        // Until the converted goals are saved the old ones stay in the file.
        QVERIFY(QSettings(m_path, QSettings::IniFormat).contains(QStringLiteral("Settings/PosturaTimeGoal")));
        store.setSettings(store.settings(false), true);
        const QSettings ini(m_path, QSettings::IniFormat);
        QVERIFY(!ini.contains(QStringLiteral("Settings/PosturaTimeGoal")));
        QVERIFY(!ini.contains(QStringLiteral("Settings/StandPercentageGoal")));
        QCOMPARE(ini.value(QStringLiteral("Settings/SittingDuration")).toUInt(), 30u);
    }

    // A lost id must not orphan the history: the id comes back from the data folder.
    void garbageFileKeepsTheHistoryOfTheDataFolder_data()
    {
        QTest::addColumn<QStringList>("dataFiles"); // "name|stored id|minutes ago"
        QTest::addColumn<QString>("recovered");     // empty: a new id
        const QString a = kUserId;
        const QString b = kOtherUserId;
        // Recovery takes the newest data file whose name is a UUID and whose stored id equals the
        // name exactly, in the same spelling. Upper-case and braced names come back as spelled.
        QTest::newRow("one data file") << QStringList{a + "|" + a + "|10"} << a;
        QTest::newRow("the newest of two") << QStringList{a + "|" + a + "|60", b + "|" + b + "|5"} << b;
        // The file only a minute old is named b but stores a, so it is passed over and b is not
        // taken. The file named a wins, although it is 60 minutes old.
        QTest::newRow("newer file of another id") << QStringList{b + "|" + a + "|1", a + "|" + a + "|60"} << a;
        QTest::newRow("upper-case name") << QStringList{a.toUpper() + "|" + a.toUpper() + "|1"} << a.toUpper();
        QTest::newRow("braced name") << QStringList{"{" + a + "}|{" + a + "}|1"} << "{" + a + "}";
        // A braced name whose file stores the brace-less id does not match, so a new id is made.
        QTest::newRow("name in another spelling than its id") << QStringList{"{" + a + "}|" + a + "|1"} << QString();
        QTest::newRow("name not a uuid") << QStringList{"not-an-id|not-an-id|1"} << QString();
        QTest::newRow("no data file inside") << QStringList{a + "||1"} << QString();
        QTest::newRow("empty folder") << QStringList{} << QString();
    }

    // The settings file is always kGarbage here, so a copy of it is kept in every row, whether or
    // not an id comes back. The id in use, recovered or new, is written to the file.
    void garbageFileKeepsTheHistoryOfTheDataFolder()
    {
        QFETCH(QStringList, dataFiles);
        QFETCH(QString, recovered);
        QTemporaryDir dataFolder;
        for (const QString& entry : dataFiles) {
            const QStringList parts = entry.split('|');
            writeDataFile(dataFolder.path(), parts.at(0), parts.at(1), parts.at(2).toInt());
        }
        writeIni(kGarbage);
        support::LogCapture log;

        SettingsDataStore_ store(m_path, dataFolder.path());
        const QString id = store.settings(false).UserId;
        if (recovered.isEmpty()) {
            // A new id must differ from both ids present in the data folder, and it is canonical
            // and announced in the log.
            QVERIFY(id != kUserId && id != kOtherUserId);
            QCOMPARE(QUuid::fromString(id).toString(QUuid::WithoutBraces), id);
            QVERIFY(log.contains("data.SettingsDataStore: New user id generated. " + id));
        } else {
            QCOMPARE(id, recovered);
            QVERIFY(!log.messages().filter("New user id generated.").size());
        }
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("Settings/UserId").toString(), id);
        const QStringList copies = keptCopies(m_path);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(support::data::readFile(QFileInfo(m_path).path() + "/" + copies.first()), kGarbage);
    }

    // Every row has a data file named and storing kUserId, so the id comes back in each case.
    // sitting shows how much is still read: the broken line leaves SittingDuration 30 readable,
    // while garbage gives the absent-key value 1.
    void damagedFileIsKeptAsideAndReadAsFarAsItGoes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<unsigned int>("sitting");
        QTest::newRow("garbage") << kGarbage << true << 1U;
        QTest::newRow("one broken line") << QByteArray("[Settings]\nSittingDuration=30\nthis line is broken\n") << true
                                         << 30U;
        // A readable file with an invalid id, or with no id while history exists, is kept as a
        // copy too, but under the "holds no valid user id" wording.
        QTest::newRow("invalid id") << QByteArray("[Settings]\nUserId=not-an-id\nSittingDuration=30\n") << false << 30U;
        QTest::newRow("no id") << QByteArray("[Settings]\nSittingDuration=30\n") << false << 30U;
    }

    void damagedFileIsKeptAsideAndReadAsFarAsItGoes()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, unreadable);
        QFETCH(unsigned int, sitting);
        QTemporaryDir dataFolder;
        writeDataFile(dataFolder.path(), kUserId, kUserId, 1);
        writeIni(content);
        support::LogCapture log;

        SettingsDataStore_ store(m_path, dataFolder.path());
        const Settings s = store.settings(false);
        QCOMPARE(s.UserId, kUserId);
        QCOMPARE(s.SittingDuration, sitting);
        const QStringList copies = keptCopies(m_path);
        QCOMPARE(copies.size(), 1);
        const QString copy = QFileInfo(m_path).path() + "/" + copies.first();
        QCOMPARE(support::data::readFile(copy), content);
        // The two wordings tell the cases apart: an unreadable file "is kept as" the copy, and a
        // file without a valid id has "a copy" kept.
        const QString reason = unreadable ? QStringLiteral(" could not be read; it is kept as ")
                                          : QStringLiteral(" holds no valid user id; a copy is kept as ");
        QVERIFY2(log.contains("data.SettingsDataStore: The settings file " + m_path + reason + copy + "."),
                 qPrintable(log.messages().join('\n')));
        // The file was written, so nothing may say otherwise; and it reads cleanly now.
        QVERIFY(log.messages().filter("could not be written").isEmpty());
        QSettings ini(m_path, QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/UserId").toString(), kUserId);
        // After the rewrite, QSettings reads the file with no FormatError, so the broken line is
        // gone and the recovered id is in place.
        QCOMPARE(ini.status(), QSettings::NoError);

        // Later loads find nothing wrong.
        log.clear();
        // A forced reload finds the rewritten file sound: no new copy and no line about the
        // settings file.
        QCOMPARE(store.settings(true).UserId, kUserId);
        QCOMPARE(keptCopies(m_path).size(), 1);
        QVERIFY(log.messages().filter("The settings file").isEmpty());
    }

    // A pipe put in the file's place after any look at it: nothing waits for it (the watchdog frees
    // an open that does, after 3 s), nothing replaces it, and a change that could not be written
    // waits in memory and reaches the file once it is a file again.
    void pipePutInPlaceAfterALookIsNeitherWaitedForNorReplaced_data()
    {
        // look counts the core::FileCheck looks at this path. At that look the hook below swaps
        // the file for a FIFO. Five operations times looks 1 to 3 make 15 rows.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("look"); // the look at the file after which the pipe is put in its place
        for (const char* operation : {"load", "save", "geometry read", "geometry written", "legacy goals"}) {
            for (int look = 1; look <= 3; ++look)
                QTest::newRow(qPrintable(QStringLiteral("%1, after look %2").arg(operation).arg(look)))
                    << operation << look;
        }
    }
    void pipePutInPlaceAfterALookIsNeitherWaitedForNorReplaced()
    {
        QFETCH(QString, operation);
        QFETCH(int, look);
        // The content gives every operation something to read: legacy goals for takeLegacyGoals
        // and a DialogMain geometry in QSettings' @ByteArray notation for the geometry read.
        const QByteArray good = "[Settings]\nUserId=" + kUserId.toLatin1() +
                                "\nSittingDuration=33\nPosturaTimeGoal=3\nStandPercentageGoal=30\n"
                                "[DialogMain]\ngeometry=@ByteArray(bytes)\n";
        writeIni(good);
        support::LogCapture log;
        // Held by a unique_ptr so that the store can be destroyed at a chosen point, after the
        // file is restored, to check the pending write its destruction makes.
        auto store = std::make_unique<SettingsDataStore_>(m_path);
        Settings changed = store->settings(false);
        changed.setSittingDuration(44);

        int looks = 0;
        bool swapped = false;
        const QString path = m_path;
        // The hook sees every path FileCheck looks at and counts only this one. At the chosen look
        // it removes the file and makes a FIFO of mode 0600 in its place, and swapped records
        // whether mkfifo succeeded.
        core::FileCheck::setCheckedHook([&](const QString& checked) {
            if (checked != path || ++looks != look)
                return;
            QFile::remove(path);
            swapped = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        });
        QElapsedTimer took;
        {
            // The watchdog lives only for the operation. The 2000 ms limit below is under its 3 s
            // release, so any row where an open waited on the pipe fails on time even though the
            // watchdog freed it.
            const support::FifoWatchdog watchdog({m_path});
            took.start();
            if (operation == QLatin1String("load"))
                store->settings(true);
            else if (operation == QLatin1String("save"))
                store->setSettings(changed, true);
            else if (operation == QLatin1String("geometry read"))
                store->geometry(QStringLiteral("DialogMain"));
            else if (operation == QLatin1String("geometry written"))
                store->setGeometry(QStringLiteral("DialogOther"), "other bytes");
            else
                store->takeLegacyGoals();
        }
        // Cleared before any check, so that the stores made below run without it and the lambda,
        // which holds references to this function's locals, is not called after they are gone.
        core::FileCheck::setCheckedHook({});
        QVERIFY2(took.elapsed() < 2000, qPrintable(QStringLiteral("it took %1 ms").arg(took.elapsed())));
        if (!swapped) {
            // Looked at fewer times than that: the operation went its usual way.
            if (operation == QLatin1String("save"))
                QCOMPARE(SettingsDataStore_(m_path).settings(false).SittingDuration, 44U);
            else if (operation == QLatin1String("geometry written"))
                QCOMPARE(SettingsDataStore_(m_path).geometry(QStringLiteral("DialogOther")), QByteArray("other bytes"));
            return;
        }
        const QFileInfo pipe(m_path);
        // The FIFO still stands at the path: it exists but is not a regular file, so no operation
        // replaced it with a file.
        QVERIFY2(!pipe.isFile() && pipe.exists(), "the pipe was replaced");
        // Only a save holds a change that must wait, so only the save rows are followed further.
        if (operation != QLatin1String("save"))
            return;
        QVERIFY(!store->isSaved());
        QVERIFY2(!log.messages().filter(m_path).isEmpty(), qPrintable(log.messages().join('\n')));
        QCOMPARE(store->settings(false).SittingDuration, 44U);
        // A file again: the change that waited is written at the end.
        QVERIFY(QFile::remove(m_path));
        writeIni(good);
        store.reset();
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("Settings/SittingDuration").toUInt(), 44U);
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("DialogMain/geometry").toByteArray(),
                 QByteArray("bytes"));
    }

    // A settings file kept elsewhere behind a link (a user's own arrangement) is written where the
    // link leads; the link and the file's permissions stay.
    void linkedFileIsWrittenThroughTheLink()
    {
        // The target is made with mode 0640 (owner read and write, group read), and the path
        // becomes a symbolic link to it.
        const QString target = m_path + QStringLiteral(".target");
        QVERIFY(support::data::writeFile(target, "[Settings]\nUserId=" + kUserId.toLatin1() + "\n"));
        QVERIFY(
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(QFile::link(target, m_path));
        {
            SettingsDataStore_ store(m_path);
            Settings s = store.settings(false);
            s.setSittingDuration(50);
            store.setSettings(s, true);
            store.setGeometry(QStringLiteral("DialogMain"), "bytes");
        }
        // After a save and a geometry write, the path is still a link to the same target rather
        // than a regular file.
        QCOMPARE(QFileInfo(m_path).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        const QSettings ini(target, QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), 50U);
        QCOMPARE(ini.value("Settings/UserId").toString(), kUserId);
        QCOMPARE(ini.value("DialogMain/geometry").toByteArray(), QByteArray("bytes"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &info), 0);
        // The target's permission bits are still 0640, as set above.
        QCOMPARE(info.st_mode & 0777, 0640u);
    }

    // What a save needs: the file, if there is one, writable, and a new file can be made in the
    // folder of the file the path leads to. A check that passes lets the save through; one that
    // fails says why, and the save is refused and told.
    void writeCheckJudgesWhatTheSaveNeeds_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("through");  // "": the file itself; "link": a link in a writable folder to it
        QTest::addColumn<QString>("readOnly"); // "file", "folder" (of the file the path leads to) or ""
        QTest::addColumn<QString>("reason");   // empty: the save goes through
        // %1 is filled with the folder of the file the path leads to. For link rows that is the
        // settings folder, not the folder holding the link.
        const QString noNewFile = QStringLiteral("this user may not make a new file in its folder %1");
        QTest::newRow("both writable") << true << ""
                                       << ""
                                       << "";
        QTest::newRow("missing file, folder writable") << false << ""
                                                       << ""
                                                       << "";
        QTest::newRow("file writable, folder takes no new file") << true << ""
                                                                 << "folder" << noNewFile;
        QTest::newRow("missing file, folder takes no new file") << false << ""
                                                                << "folder" << noNewFile;
        QTest::newRow("folder writable, file read-only") << true << ""
                                                         << "file"
                                                         << "this user may not write it";
        QTest::newRow("link to a file in a writable folder") << true << "link"
                                                             << ""
                                                             << "";
        QTest::newRow("link to a file in a folder that takes no new file") << true << "link"
                                                                           << "folder" << noNewFile;
    }
    void writeCheckJudgesWhatTheSaveNeeds()
    {
        QFETCH(bool, fileExists);
        QFETCH(QString, through);
        QFETCH(QString, readOnly);
        QFETCH(QString, reason);
        QTemporaryDir places;
        // The file sits in its own subfolder so that the subfolder can refuse new files while the
        // link, in the outer folder, stays untouched.
        const QString folder = places.filePath(QStringLiteral("settings"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/settings.ini");
        const QByteArray content = "[Settings]\nUserId=" + kUserId.toLatin1() + "\nSittingDuration=30\n";
        if (fileExists)
            QVERIFY(support::data::writeFile(file, content));
        QString path = file;
        if (through == QLatin1String("link")) {
            path = places.filePath(QStringLiteral("settings.ini"));
            QVERIFY(QFile::link(file, path));
        }
        // Loading writes the id and so makes the file even in rows that have none. Those rows
        // remove it again, so the check and the save see a missing file.
        SettingsDataStore_ store(path);
        Settings s = store.settings(false);
        // The load wrote the id; a missing file is missing for the save.
        if (!fileExists)
            QVERIFY(QFile::remove(file));
        std::unique_ptr<support::ReadOnlyFolder> noNewFiles;
        std::unique_ptr<support::data::ReadOnlyFile> readOnlyFile;
        if (readOnly == QLatin1String("folder")) {
            // The folder is made to take no new file. When that cannot be done, failure() says why
            // and the row is skipped.
            noNewFiles =
                std::make_unique<support::ReadOnlyFolder>(folder, support::ReadOnlyFolder::Contents::KeptWritable);
            if (!noNewFiles->failure().isEmpty())
                QSKIP(qPrintable(noNewFiles->failure()));
        } else if (readOnly == QLatin1String("file")) {
            readOnlyFile = std::make_unique<support::data::ReadOnlyFile>(file);
            if (!readOnlyFile->failure().isEmpty())
                QSKIP(qPrintable(readOnlyFile->failure()));
        }
        const QByteArray before = support::data::readFile(file);

        // writeCheck reports before any write whether a save can go through and, if not, the
        // reason in words. The refused save then emits notSaved once and leaves the file's bytes
        // as they were.
        const core::FileCheck check = store.writeCheck();
        QCOMPARE(check.isUnusable(), !reason.isEmpty());
        QCOMPARE(check.reason(), reason.contains(QLatin1String("%1")) ? reason.arg(folder) : reason);
        QSignalSpy notSaved(&store, SIGNAL(notSaved()));
        s.setSittingDuration(45);
        store.setSettings(s, true);
        QCOMPARE(notSaved.count(), reason.isEmpty() ? 0 : 1);
        QCOMPARE(store.isSaved(), reason.isEmpty());
        if (reason.isEmpty())
            QCOMPARE(QSettings(file, QSettings::IniFormat).value("Settings/SittingDuration").toUInt(), 45U);
        else
            QCOMPARE(support::data::readFile(file), before);
        // The permissions are restored before the listing and before QTemporaryDir has to remove
        // the folder's contents.
        noNewFiles.reset();
        readOnlyFile.reset();
        // Nothing of the refused saves is left in the folder but the file.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 fileExists || reason.isEmpty() ? QStringList{"settings.ini"} : QStringList());
    }

    // A settings file without a user id: with a data file whose id can be taken, the file lost its
    // id and a copy of it is kept; without one it is a file prepared for a first run (by an
    // administrator), which gets a new id as a first run does, no copy and no error. Every other
    // key of the file stays.
    void fileWithoutAUserIdIsDamagedOnlyWhenThereIsHistory_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("dataFile"); // the id stored in the data file named kUserId; "": none, "garbage"
        QTest::addColumn<bool>("recovered");
        QTest::addColumn<bool>("copyKept");
        const QByteArray prepared("[Settings]\nSittingDuration=30\nHotkey=F9\n[State]\nConfigurationProgress=100\n"
                                  "[Custom]\nKey=value\n");
        const QByteArray invalid("[Settings]\nUserId=not-an-id\nSittingDuration=30\nHotkey=F9\n[State]\n"
                                 "ConfigurationProgress=100\n[Custom]\nKey=value\n");
        // The rows where a data file stores an id other than kUserId, or holds garbage, give no
        // usable history, so the file is treated as prepared for a first run. An invalid id, by
        // contrast, gets a copy kept even with no data file.
        QTest::newRow("no id, no data file: new id") << prepared << "" << false << false;
        QTest::newRow("no id, a data file: its id") << prepared << kUserId << true << true;
        QTest::newRow("no id, a data file of another id: new id") << prepared << kOtherUserId << false << false;
        QTest::newRow("no id, a data file that is none: new id") << prepared << "garbage" << false << false;
        QTest::newRow("invalid id, no data file: new id, copy") << invalid << "" << false << true;
        QTest::newRow("invalid id, a data file: its id, copy") << invalid << kUserId << true << true;
    }
    void fileWithoutAUserIdIsDamagedOnlyWhenThereIsHistory()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, dataFile);
        QFETCH(bool, recovered);
        QFETCH(bool, copyKept);
        QTemporaryDir dataFolder;
        if (!dataFile.isEmpty())
            writeDataFile(dataFolder.path(), kUserId, dataFile == QLatin1String("garbage") ? QString() : dataFile, 1);
        writeIni(content);
        support::LogCapture log;

        // The store is a temporary destroyed at the end of this statement. The checks read what
        // its load wrote to the file.
        const Settings s = SettingsDataStore_(m_path, dataFolder.path()).settings(false);
        QVERIFY(data::isUserId(s.UserId));
        QCOMPARE(s.UserId == kUserId, recovered);
        QCOMPARE(keptCopies(m_path).size(), copyKept ? 1 : 0);
        QCOMPARE(log.messages().filter(QStringLiteral("holds no valid user id")).size(), copyKept ? 1 : 0);
        if (!recovered)
            QVERIFY(log.contains(QStringLiteral("data.SettingsDataStore: New user id generated. ") + s.UserId));
        // Whichever id is used is written into the file, and the prepared keys, including the
        // unknown Custom section, are still there.
        QSettings ini(m_path, QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/UserId").toString(), s.UserId);
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), 30U);
        QCOMPARE(ini.value("Settings/Hotkey").toString(), QStringLiteral("F9"));
        QCOMPARE(ini.value("State/ConfigurationProgress").toUInt(), 100U);
        QCOMPARE(ini.value("Custom/Key").toString(), QStringLiteral("value"));
        QCOMPARE(s.SittingDuration, 30U);
        QCOMPARE(s.ConfigurationProgress, 100U);
    }

    // Two instances (the old one on its way out and the new one at a restart) write the file at
    // once, over and over: each read, change and write is whole, so no key either wrote is lost,
    // and the lock file is gone once both have ended.
    void twoProcessesWritingAtOnceLoseNoKey()
    {
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\n");
        // Each process writes 150 keys. The check reads them as "<prefix><n>/geometry" holding n,
        // for n from 0 to 149.
        constexpr int kCount = 150;
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(POSTURA_SETTINGS_WRITER),
                    {QStringLiteral("write"), m_path, QStringLiteral("First"), QString::number(kCount)});
        second.start(QStringLiteral(POSTURA_SETTINGS_WRITER),
                     {QStringLiteral("write"), m_path, QStringLiteral("Second"), QString::number(kCount)});
        // Each writer gets up to 300000 ms, five minutes, and must then have exited with 0, or its
        // error output is shown.
        QVERIFY(first.waitForFinished(300000));
        QVERIFY(second.waitForFinished(300000));
        for (QProcess* writer : {&first, &second})
            QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
        QSettings ini(m_path, QSettings::IniFormat);
        QStringList lost;
        for (const char* prefix : {"First", "Second"}) {
            for (int n = 0; n < kCount; ++n) {
                const QString key = QStringLiteral("%1%2/geometry").arg(QLatin1String(prefix)).arg(n);
                // Every key either writer wrote must be present with its own value. Keys that are
                // missing or hold a wrong value are collected and named together.
                if (ini.value(key).toByteArray() != QByteArray::number(n))
                    lost << key;
            }
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 keys lost: %2").arg(lost.size()).arg(lost.join(' '))));
        QCOMPARE(ini.value("Settings/UserId").toString(), kUserId);
        // No file remains at the settings path plus ".lock" once both writers have ended.
        QVERIFY(!QFile::exists(m_path + QStringLiteral(".lock")));
    }

    // A save the disk refuses (full, over the quota, an I/O error) says why in its error line.
    void failedSaveNamesTheSystemsReason_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("number");
        QTest::newRow("disk full") << "ENOSPC" << ENOSPC;
        QTest::newRow("quota reached") << "EDQUOT" << EDQUOT;
        QTest::newRow("I/O error") << "EIO" << EIO;
    }

    void failedSaveNamesTheSystemsReason()
    {
        QFETCH(QString, error);
        QFETCH(int, number);
        // The test runs only where strace can be found, because strace makes the failure.
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\n");
        const QByteArray before = support::data::readFile(m_path);
        QProcess writer;
        // -f follows child processes, -qq and -o /dev/null keep strace's own output out of the
        // way, and the inject option makes each fsync fail with the row's errno.
        writer.start(support::strace(),
                     {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                      QStringLiteral("-e"), QStringLiteral("inject=fsync:error=%1").arg(error),
                      QStringLiteral(POSTURA_SETTINGS_WRITER), QStringLiteral("write"), m_path,
                      QStringLiteral("Failing"), QStringLiteral("1")});
        QVERIFY(writer.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(writer.readAllStandardError());
        // The writer ends with exit code 1, and every line naming this file's failed write ends
        // with the system's text for that errno, for example the text for ENOSPC.
        QCOMPARE(writer.exitCode(), 1);
        const QStringList lines =
            said.split(QLatin1Char('\n'))
                .filter(
                    QStringLiteral("data.SettingsDataStore: The settings file %1 could not be written: ").arg(m_path));
        QVERIFY2(!lines.isEmpty(), qPrintable(said));
        for (const QString& line : lines)
            QVERIFY2(line.endsWith(qt_error_string(number) + QLatin1Char('.')), qPrintable(line));
        // The failed save leaves the file's bytes exactly as they were before.
        QCOMPARE(support::data::readFile(m_path), before);
    }

    // The lock makes nothing in the folder, whatever the umask, and a holder that is killed leaves
    // nothing that holds the next one back: while it lives a save waits a moment and the change
    // waits in memory; once it is killed the next save goes through.
    void killedLockHolderDoesNotBlockTheNextSave()
    {
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\n");
        // The folder's full listing, hidden entries included, is taken before any lock, to show
        // later that locking added no entry.
        const QDir folder(m_dir.path());
        const QStringList before =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        {
            // umask(0) returns the previous mask, which is restored right after the lock and
            // before QVERIFY can return early. Otherwise a failure would leave the mask at 0 for
            // the rest of the run.
            const mode_t umask = ::umask(0);
            platform::FileLock lock(m_path);
            const bool locked = lock.tryLock(1000);
            ::umask(umask);
            QVERIFY(locked);
            QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
        }

        QProcess holder;
        // In "hold" mode the helper prints "held" once it holds the lock, so reading that line
        // means the lock is taken.
        holder.start(QStringLiteral(POSTURA_SETTINGS_WRITER), {QStringLiteral("hold"), m_path});
        QVERIFY(holder.waitForReadyRead(60000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));
        support::LogCapture log;
        SettingsDataStore_ store(m_path);
        Settings s = store.settings(false);
        s.setSittingDuration(45);
        QSignalSpy notSaved(&store, SIGNAL(notSaved()));
        // While another process holds the lock, the immediate save is refused: notSaved is emitted
        // once, isSaved is false, and the line names the lock's path as FileLock reports it.
        store.setSettings(s, true);
        QCOMPARE(notSaved.count(), 1);
        QVERIFY(!store.isSaved());
        QVERIFY2(log.contains(QStringLiteral("data.SettingsDataStore: The settings file %1 is not written now: %2 is "
                                             "held by another process.")
                                  .arg(m_path, platform::FileLock(m_path).path())),
                 qPrintable(log.messages().join('\n')));

        ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished(60000));
        // SIGKILL gives the holder no chance to release anything. The next save still goes
        // through, notSaved stays at 1, and the folder listing is the same as before.
        store.setSettings(s, true);
        QCOMPARE(notSaved.count(), 1);
        QVERIFY(store.isSaved());
        QCOMPARE(QSettings(m_path, QSettings::IniFormat).value("Settings/SittingDuration").toUInt(), 45U);
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    }

    // On a file system that gives no lock (NFS without a lock manager, an I/O error, and others),
    // saves go on as they did before there was a lock: every change is written, one line says once
    // that it is written without the lock, and no lock file is left.
    void fileSystemWithoutLocksStillSaves_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ENOLCK") << "ENOLCK"
                                << "No locks available";
        QTest::newRow("EOPNOTSUPP") << "EOPNOTSUPP"
                                    << "Operation not supported";
        QTest::newRow("ENOSYS") << "ENOSYS"
                                << "Function not implemented";
        QTest::newRow("EIO") << "EIO"
                             << "Input/output error";
    }
    void fileSystemWithoutLocksStillSaves()
    {
        QFETCH(QString, error);
        QFETCH(QString, reason);
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\n");
        constexpr int kCount = 5;
        QProcess writer;
        // Every flock call of the writer fails with the row's errno, while its five writes go on.
        writer.start(support::strace(),
                     {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                      QStringLiteral("-e"), QStringLiteral("inject=flock:error=%1").arg(error),
                      QStringLiteral(POSTURA_SETTINGS_WRITER), QStringLiteral("write"), m_path, QStringLiteral("Key"),
                      QString::number(kCount)});
        QVERIFY(writer.waitForFinished(300000));
        const QString said = QString::fromLocal8Bit(writer.readAllStandardError());
        QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0, qPrintable(said));
        QSettings ini(m_path, QSettings::IniFormat);
        for (int n = 0; n < kCount; ++n)
            QCOMPARE(ini.value(QStringLiteral("Key%1/geometry").arg(n)).toByteArray(), QByteArray::number(n));
        // The writer's keys and SittingDuration, which the check expects to equal kCount, are all
        // in the file.
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), unsigned(kCount));
        QCOMPARE(ini.value("Settings/UserId").toString(), kUserId);
        const QString line = QStringLiteral("data.SettingsDataStore: The settings file %1 is written without a "
                                            "lock: %2 cannot be locked: %3.")
                                 .arg(m_path, platform::FileLock(m_path).path(), reason);
        // The whole error output is that one line, so the missing lock is reported once and not at
        // each of the five writes.
        QVERIFY2(said.trimmed().split(QLatin1Char('\n')) == QStringList{line}, qPrintable(said));
        QVERIFY(!QFile::exists(m_path + QStringLiteral(".lock")));
    }

    // Whatever is at the name the lock file once had (a user's file, a link, a FIFO, a folder, or
    // an earlier version's lock file that a kill left, of any mode) is neither changed nor removed,
    // nor is what a link there leads to, and it holds no save back.
    void somethingElseAtTheLockPathIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("hard link to a file of 0644") << "hard link 0644";
        QTest::newRow("hard link to an empty private file") << "hard link 0600";
        QTest::newRow("private file with content") << "content";
        QTest::newRow("symbolic link to a file") << "symbolic link";
        QTest::newRow("FIFO") << "FIFO";
        QTest::newRow("folder") << "folder";
        QTest::newRow("an empty lock file of 0755 a kill left") << "empty 0755";
    }
    void somethingElseAtTheLockPathIsLeftAlone()
    {
        QFETCH(QString, kind);
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\n");
        // The lock's former file name beside the settings file. The target file is numbered like
        // the settings file so that rows do not share it.
        const QString lockPath = m_path + QStringLiteral(".lock");
        const QByteArray lock = QFile::encodeName(lockPath);
        const QString other = m_dir.filePath(QStringLiteral("other%1").arg(m_counter));
        const QByteArray target = QFile::encodeName(other);
        const auto makeFile = [&target](const QByteArray& content, mode_t mode) {
            QVERIFY(support::data::writeFile(QFile::decodeName(target), content));
            QCOMPARE(::chmod(target.constData(), mode), 0);
        };
        // The hard-link rows put a second name for the target at the lock path, once with content
        // and mode 0644 and once empty with mode 0600.
        if (kind.startsWith(QLatin1String("hard link"))) {
            makeFile(kind == QLatin1String("hard link 0644") ? QByteArray("the user's\n") : QByteArray(),
                     kind == QLatin1String("hard link 0644") ? 0644 : 0600);
            QCOMPARE(::link(target.constData(), lock.constData()), 0);
        } else if (kind == QLatin1String("empty 0755")) {
            QVERIFY(support::data::writeFile(lockPath, QByteArray()));
            QCOMPARE(::chmod(lock.constData(), 0755), 0);
        } else if (kind == QLatin1String("content")) {
            QVERIFY(support::data::writeFile(lockPath, "the user's\n"));
            QCOMPARE(::chmod(lock.constData(), 0600), 0);
        } else if (kind == QLatin1String("symbolic link")) {
            makeFile("the user's\n", 0644);
            QCOMPARE(::symlink(target.constData(), lock.constData()), 0);
        } else if (kind == QLatin1String("FIFO")) {
            QCOMPARE(::mkfifo(lock.constData(), 0600), 0);
        } else {
            QCOMPARE(::mkdir(lock.constData(), 0700), 0);
        }
        // What is at the name, and what it leads to: kind, mode, links, inode and bytes.
        const auto state = [&lock, &target]() {
            QByteArray text;
            for (const QByteArray& path : {lock, target}) {
                struct stat info = {};
                if (::lstat(path.constData(), &info) != 0)
                    text += "missing;";
                else
                    text += QByteArray::number(info.st_mode, 8) + ' ' + QByteArray::number(qulonglong(info.st_nlink)) +
                            ' ' + QByteArray::number(qulonglong(info.st_ino)) + ' ' +
                            (S_ISREG(info.st_mode) ? support::data::readFile(QFile::decodeName(path)) : QByteArray()) +
                            ';';
            }
            return text;
        };
        const QByteArray found = state();

        support::LogCapture log;
        SettingsDataStore_ store(m_path);
        QSignalSpy notSaved(&store, SIGNAL(notSaved()));
        store.setGeometry(QStringLiteral("Dialog"), "place");
        Settings s = store.settings(false);
        s.setSittingDuration(45);
        store.setSettings(s, true);
        // The same description after a geometry write and a save means nothing at the lock path,
        // or at what it leads to, was changed, replaced or removed. The save went through without
        // notSaved and without a line naming that path.
        QCOMPARE(state(), found);
        QCOMPARE(notSaved.count(), 0);
        QVERIFY(store.isSaved());
        QVERIFY2(log.messages().filter(lockPath).isEmpty(), qPrintable(log.messages().join('\n')));
        QSettings ini(m_path, QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), 45U);
        QCOMPARE(ini.value("Dialog/geometry").toByteArray(), QByteArray("place"));
        QCOMPARE(ini.value("Settings/UserId").toString(), kUserId);
    }

    // The writes of a quit while another instance holds the lock and does not let go (stopped):
    // the lock is waited for once, not at each write, and the posture, a dialog's place and the
    // record are all written.
    void quitWithTheLockHeldWaitsOnceAndWritesAll()
    {
        if (support::strace().isEmpty())
            QSKIP("strace is needed (scripts/deps.sh installs it).");
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\n");
        // The holder takes the lock and is stopped while holding it, so it never lets go during
        // the quit.
        const support::StoppedLockHolder holder(QStringLiteral(POSTURA_SETTINGS_WRITER), m_path);
        QVERIFY(holder.isHolding());

        QTemporaryDir folder;
        const QString trace = folder.filePath(QStringLiteral("trace"));
        QProcess quitting;
        // strace records only flock and write calls, into the trace file. The helper's lines to
        // standard output mark the end of each of the quit's three writes.
        quitting.start(support::strace(), {QStringLiteral("-qq"), QStringLiteral("-e"),
                                           QStringLiteral("trace=flock,write"), QStringLiteral("-o"), trace,
                                           QStringLiteral(POSTURA_SETTINGS_WRITER), QStringLiteral("quit"), m_path});
        QVERIFY(quitting.waitForFinished(300000));
        const QString said = QString::fromLocal8Bit(quitting.readAllStandardError());
        QVERIFY2(quitting.exitStatus() == QProcess::NormalExit && quitting.exitCode() == 0, qPrintable(said));
        // The three lines show the posture, the dialog's place and the record were each written,
        // and the file holds all three. The error output says once that this happens without the
        // lock.
        QCOMPARE(quitting.readAllStandardOutput(), QByteArray("posture\nplace\nrecord\n"));
        QSettings ini(m_path, QSettings::IniFormat);
        QCOMPARE(ini.value("State/StateMachine").toByteArray(), QByteArray("posture"));
        QCOMPARE(ini.value("Quit/geometry").toByteArray(), QByteArray("place"));
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), 45U);
        QCOMPARE(ini.value("Settings/UserId").toString(), kUserId);
        QCOMPARE(said.split(QLatin1Char('\n')).filter(QStringLiteral("without its lock at the quit")).size(), 1);
        // The lock's tries between the lines said: many in the first wait, one for each write after it.
        QFile traced(trace);
        QVERIFY(traced.open(QIODevice::ReadOnly));
        // Counts flock calls between the lines written to standard output. tries[0] counts those
        // before "posture", and each "write(1, " starts a new count. A trace giving "7 1 1 0"
        // passes: a long first wait, then a single try before each later write and none after the
        // last.
        QList<int> tries{0};
        for (const QByteArray& line : traced.readAll().split('\n')) {
            if (line.startsWith("flock("))
                ++tries.last();
            else if (line.startsWith("write(1, "))
                tries << 0;
        }
        QStringList counts;
        for (const int count : tries)
            counts << QString::number(count);
        QVERIFY2(tries.size() == 4 && tries.at(0) > 1 && tries.mid(1) == (QList<int>{1, 1, 0}),
                 qPrintable(counts.join(' ')));
        // Neither the stopped holder nor the quit made anything at the lock file's old name.
        QVERIFY(!QFile::exists(m_path + QStringLiteral(".lock")));
    }

    // Another instance holds the lock for a while: the save goes to the settings location's executor and waits there,
    // and once the holder is gone it is written without another change to bring it.
    void lockHeldByAnotherProcessHoldsNoSaveForGood()
    {
        writeIni("[Settings]\nUserId=" + kUserId.toLatin1() + "\n");
        QProcess holder;
        holder.start(QStringLiteral(POSTURA_SETTINGS_WRITER), {QStringLiteral("hold"), m_path});
        QVERIFY(holder.waitForReadyRead(60000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));
        SettingsDataStore_ store(m_path);
        // With the Settings location set, the save runs on that location's executor. The memory
        // shows 45 at once, while the file waits for the lock.
        store.setLocation(core::Location::Settings);
        Settings s = store.settings(false);
        s.setSittingDuration(45);
        store.setSettings(s, true);
        QCOMPARE(store.settings(false).SittingDuration, 45U);
        ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished(60000));
        // No further setSettings is made. The file must show 45 within 60 s of the holder being
        // killed, so the waiting save goes through by itself.
        QTRY_COMPARE_WITH_TIMEOUT(QSettings(m_path, QSettings::IniFormat).value("Settings/SittingDuration").toUInt(),
                                  45U, 60000);
    }

    // Another user who may enter the settings folder holds a lock on it (and on the file): that
    // holds back no save of this user's. A first run's id is written at once, so the next start
    // finds it and keeps no copy of the file as damaged.
    void lockOfAnotherUserHoldsNoSave()
    {
        // Holding a lock as another user needs setpriv to change the uid, which only root may do.
        if (::geteuid() != 0)
            QSKIP("Needs root, to hold the lock as another user.");
        // The folder is made enterable by others (0755), and the file readable by them (0644), and
        // the file holds no user id.
        QTemporaryDir shared(QStringLiteral("/tmp/postura-shared-XXXXXX"));
        QVERIFY(shared.isValid());
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
        const QString path = shared.filePath(QStringLiteral("settings.ini"));
        QVERIFY(support::data::writeFile(path, "[Settings]\nSittingDuration=30\n"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        QTemporaryDir dataFolder;
        // A scratch user that exists nowhere else: flock(1) holds both until it is killed.
        const QStringList asOther = {QStringLiteral("--reuid=54321"), QStringLiteral("--regid=54321"),
                                     QStringLiteral("--clear-groups"), QStringLiteral("flock"), QStringLiteral("-x")};
        QProcess folderHolder;
        folderHolder.start(QStringLiteral("setpriv"),
                           asOther + QStringList{shared.path(), QStringLiteral("sleep"), QStringLiteral("600")});
        QProcess fileHolder;
        fileHolder.start(QStringLiteral("setpriv"),
                         asOther + QStringList{path, QStringLiteral("sleep"), QStringLiteral("600")});
        // Kills both holders on every way out of the function, including an early return from a
        // failed QVERIFY.
        const auto stop = qScopeGuard([&folderHolder, &fileHolder] {
            for (QProcess* holder : {&folderHolder, &fileHolder}) {
                holder->kill();
                holder->waitForFinished(60000);
            }
        });
        // Probes a lock by trying a non-blocking exclusive flock. EWOULDBLOCK means another
        // process holds it. If the probe gets the lock instead, closing the descriptor lets it go
        // again.
        const auto held = [](const QString& what) {
            const int fd = ::open(QFile::encodeName(what).constData(), O_RDONLY | O_CLOEXEC);
            const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            if (fd >= 0)
                ::close(fd);
            return taken;
        };
        QTRY_VERIFY_WITH_TIMEOUT(held(shared.path()) && held(path), 60000);

        QString id;
        {
            // The data folder is empty, so this is a first run: a new id is made and, per the
            // checks, written to the file along with the saved 45 while both locks are held.
            SettingsDataStore_ store(path, dataFolder.path());
            store.setLocation(core::Location::Settings);
            id = store.settings(false).UserId;
            Settings s = store.settings(false);
            s.setSittingDuration(45);
            store.setSettings(s, true);
            QVERIFY(support::waitForLocation(core::Location::Settings));
            QVERIFY(store.isSaved());
        }
        // The history the first run made under its id.
        writeDataFile(dataFolder.path(), id, id, 1);
        const QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/UserId").toString(), id);
        QCOMPARE(ini.value("Settings/SittingDuration").toUInt(), 45U);
        SettingsDataStore_ again(path, dataFolder.path());
        QCOMPARE(again.settings(false).UserId, id);
        QCOMPARE(keptCopies(path), QStringList());
    }

    // With no settings file but a matching data file, the id comes from the data folder, and
    // nothing is kept as a copy because there is no file to keep.
    void missingFileTakesTheIdOfTheDataFolderWithoutACopy()
    {
        QTemporaryDir dataFolder;
        writeDataFile(dataFolder.path(), kUserId, kUserId, 1);
        SettingsDataStore_ store(m_path, dataFolder.path());
        QCOMPARE(store.settings(false).UserId, kUserId);
        QVERIFY(keptCopies(m_path).isEmpty());
    }

    void accessorsUseTheSettingsLocation()
    {
        support::TempInstall install;
        support::LogCapture log;
        // The free functions data::settings and data::setSettings go through
        // SettingsDataStore_::instance(), whose file is the one Environment_ names as the settings
        // file.
        Settings s = data::settings();
        s.setPostpones(4);
        data::setSettings(s, true);
        // The program's store writes on the settings location's executor.
        QVERIFY(support::waitForLocation(core::Location::Settings));
        QCOMPARE(SettingsDataStore_::instance().filePath(), core::Environment_::instance().settingsFilePath());
        QCOMPARE(QSettings(core::Environment_::instance().settingsFilePath(), QSettings::IniFormat)
                     .value("Settings/Postpones")
                     .toUInt(),
                 4U);
        const QStringList lines = log.messages();
        // Each line must be present among the captured messages: entering and leaving both
        // accessors, and the save itself.
        for (const char* line : {"Entering settings.", "Leaving settings.", "Entering setSettings.",
                                 "Leaving setSettings.", "Saving settings."})
            QVERIFY2(lines.contains(QStringLiteral("data.SettingsDataStore: ") + line), line);
        // The raw file text holds "Postpones=4", not only the value QSettings reads back.
        QVERIFY(support::data::readFile(core::Environment_::instance().settingsFilePath()).contains("Postpones=4"));
    }
};

POSTURA_TEST_CORE_MAIN(TestSettings)
#include "test_settings.moc"
