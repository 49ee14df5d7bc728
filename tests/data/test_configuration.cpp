/*
 * Checks how configuration and presets files are loaded through ConfigurationDataStore_ and
 * PresetsDataStore_. Each test writes its content into a new file inside a temporary folder,
 * builds a store on that path, and checks the record the store returns. init gives every test
 * function and every data row its own file name, so no store ever sees an earlier test's content.
 * Data-driven rows name a key as text, and numberOf turns that name back into the loaded field, so
 * one test body covers every number. support::LogCapture shows which lines a load writes, and
 * checks that a complaint about a bad value or a damaged, missing or folder file is written once,
 * however often the file is read again.
 */
#include "data/ConfigurationDataStore.h"
#include "data/PresetsDataStore.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <utility>

using data::Configuration;
using data::ConfigurationDataStore_;
using data::PresetsDataStore_;

namespace {
// Returns the unsigned field of c whose name is key, so a data row can pick the field by its text
// name. An unknown key makes QMap::value return an empty std::function, and calling that throws
// std::bad_function_call, so every key used in the data rows must appear in this table.
unsigned int numberOf(const Configuration& c, const QString& key)
{
    // The table is static, so it is built on the first call and reused after that. Each lambda
    // returns its field as unsigned int.
    static const QMap<QString, std::function<unsigned int(const Configuration&)>> fields{
        {"StartPosition", [](const Configuration& c) { return c.StartPosition; }},
        {"SittingDuration", [](const Configuration& c) { return c.SittingDuration; }},
        {"StandingDuration", [](const Configuration& c) { return c.StandingDuration; }},
        {"TimerMode", [](const Configuration& c) { return c.TimerMode; }},
        {"ReminderLevel", [](const Configuration& c) { return c.ReminderLevel; }},
        {"Postpones", [](const Configuration& c) { return c.Postpones; }},
        {"PostponeDuration", [](const Configuration& c) { return c.PostponeDuration; }},
        {"DisplayUnit", [](const Configuration& c) { return c.DisplayUnit; }},
        {"DeskBaseHeight", [](const Configuration& c) { return c.DeskBaseHeight; }},
        {"MinimumDeskHeight", [](const Configuration& c) { return c.MinimumDeskHeight; }},
        {"MaximumDeskHeight", [](const Configuration& c) { return c.MaximumDeskHeight; }},
        {"DeskAutoAdjust", [](const Configuration& c) { return c.DeskAutoAdjust; }},
        {"DeskAdjustDuration", [](const Configuration& c) { return c.DeskAdjustDuration; }},
        {"ReminderOverdue1Duration", [](const Configuration& c) { return c.ReminderOverdue1Duration; }},
        {"ReminderOverdue2Duration", [](const Configuration& c) { return c.ReminderOverdue2Duration; }},
        {"ReminderOverdue3Duration", [](const Configuration& c) { return c.ReminderOverdue3Duration; }},
        {"ReminderBounceInterval", [](const Configuration& c) { return c.ReminderBounceInterval; }},
        {"SynchronizeInterval", [](const Configuration& c) { return c.SynchronizeInterval; }},
        {"SurveysInterval", [](const Configuration& c) { return c.SurveysInterval; }},
    };
    return fields.value(key)(c);
}
} // namespace

// Test class run by QtTest: each private slot is one test, init runs before each test and each
// data row, and the helpers above the slots share the current file path.
class TestConfiguration : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write; the folder and its contents are removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Path of the current test's file, set by init. In damagedFilesAreReportedOnce this path may
    // instead be a folder, or may not exist at all.
    QString m_path;
    // Counts init calls so that each file name is new; for example, the third call gives "file3".
    int m_counter = 0;

    // If the write fails, QVERIFY returns only from this helper and the caller goes on, but QtTest
    // still records the failure and reports the test as failed.
    void writeFile(const QByteArray& content) { QVERIFY(support::data::writeFile(m_path, content)); }

    // Writes the content, then builds the store, so the store's first read sees this content and
    // nothing cached from another path.
    Configuration loadFrom(const QByteArray& content)
    {
        writeFile(content);
        ConfigurationDataStore_ store(m_path);
        return store.configuration(false);
    }

    // Same order as loadFrom: write first, then build the store. Calling presets() on a new store
    // reads the file without any onLoad call.
    data::Presets presetsFrom(const QByteArray& content)
    {
        writeFile(content);
        PresetsDataStore_ store(m_path);
        return store.presets();
    }

private slots:
    // Runs before each test function and before each data row, so rows of one data-driven test
    // also get distinct files: file1, file2, and so on.
    void init() { m_path = m_dir.filePath(QStringLiteral("file%1").arg(++m_counter)); }

    // An empty file gives every key the value used when that key is absent. These values differ
    // from a default-constructed Configuration: SittingDuration is 40 here but 25 in
    // newRecordDefaults, and Postpones is 1 here but 3 there.
    void emptyFileGivesTheAbsentKeyValues()
    {
        support::LogCapture log;
        const Configuration c = loadFrom(QByteArray());
        QCOMPARE(c.SittingDuration, 40U);
        QCOMPARE(c.StandingDuration, 20U);
        QCOMPARE(c.Postpones, 1U);
        QCOMPARE(c.PostponeDuration, 5U);
        QCOMPARE(c.DisplayUnit, 1U);
        QCOMPARE(c.DeskBaseHeight, 6400U);
        QCOMPARE(c.MinimumDeskHeight, 4000U);
        QCOMPARE(c.MaximumDeskHeight, 8000U);
        QCOMPARE(c.SupportContact, QStringLiteral("Korvane"));
        // Only checked for being non-empty, so the exact support address can change without
        // breaking this test.
        QVERIFY(!c.SupportURL.isEmpty());
        QVERIFY(!c.AllowTimerMode);
        QVERIFY(c.ForceConfiguration);
        QVERIFY(c.AllowDeskCalibration);
        QVERIFY(!c.AllowDeskAutoAdjust);
        QCOMPARE(c.SynchronizeInterval, 60U);
        QCOMPARE(c.SurveysInterval, 300U);
        QCOMPARE(c.ReminderBounceInterval, 30U);
        QCOMPARE(c.ReminderOverdue1Duration, 3U);
        QCOMPARE(c.ReminderOverdue2Duration, 3U);
        QCOMPARE(c.ReminderOverdue3Duration, 3U);
        QVERIFY(c.MonitorOnlyEndDate.isNull());
        QVERIFY(c.RemoteDataLocation.isEmpty());
        // No sync address was given, so synchronization counts as not configured.
        QVERIFY(!c.isSynchronizeConfigured());
        // Together, these three lines show that an empty file still goes through the full load,
        // including its entering and leaving messages.
        QVERIFY(log.contains("data.ConfigurationDataStore: Loading configuration."));
        QVERIFY(log.contains("data.ConfigurationDataStore: Entering configuration."));
        QVERIFY(log.contains("data.ConfigurationDataStore: Leaving configuration."));
    }

    // These are the member defaults of Configuration itself, which the loader does not use for
    // absent keys. For example, DisplayUnit is 0 here but 1 after loading an empty file, and
    // AllowTimerMode is true here but false there.
    void newRecordDefaults()
    {
        const Configuration c;
        QCOMPARE(c.SittingDuration, 25U);
        QCOMPARE(c.StandingDuration, 15U);
        QCOMPARE(c.Postpones, 3U);
        QCOMPARE(c.DisplayUnit, 0U);
        QVERIFY(c.AllowTimerMode);
        QVERIFY(c.SupportContact.isEmpty());
    }

    // Each row stores one key=value line and gives the number expected after loading. Limits
    // differ per key: StandingDuration 90 becomes 60, while SittingDuration 90 stays 90. Some keys
    // clamp an out-of-range value to the nearest bound; others replace it with the absent-key
    // value.
    void storedNumbersAreClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<unsigned int>("loaded");
        QTest::newRow("standing 90") << "StandingDuration"
                                     << "90" << 60U;
        QTest::newRow("sitting 90") << "SittingDuration"
                                    << "90" << 90U;
        QTest::newRow("sitting 0") << "SittingDuration"
                                   << "0" << 1U;
        // A value that is not a number loads the same as 0: it ends up at SittingDuration's lower
        // bound of 1.
        QTest::newRow("sitting not a number") << "SittingDuration"
                                              << "soon" << 1U;
        QTest::newRow("start position 5") << "StartPosition"
                                          << "5" << 2U;
        QTest::newRow("timer mode 2") << "TimerMode"
                                      << "2" << 1U;
        QTest::newRow("reminder level 3") << "ReminderLevel"
                                          << "3" << 1U;
        QTest::newRow("postpones 8") << "Postpones"
                                     << "8" << 5U;
        QTest::newRow("postpone duration 0") << "PostponeDuration"
                                             << "0" << 1U;
        QTest::newRow("postpone duration 30") << "PostponeDuration"
                                              << "30" << 20U;
        QTest::newRow("display unit 4") << "DisplayUnit"
                                        << "4" << 1U;
        // These four rows pin the height bounds. MinimumDeskHeight 3000 rises to 4000 and 9000
        // falls to 8000. MaximumDeskHeight 7000 rises to 8000 and 25000 falls to 20000.
        QTest::newRow("minimum height 3000") << "MinimumDeskHeight"
                                             << "3000" << 4000U;
        QTest::newRow("minimum height 9000") << "MinimumDeskHeight"
                                             << "9000" << 8000U;
        QTest::newRow("maximum height 7000") << "MaximumDeskHeight"
                                             << "7000" << 8000U;
        QTest::newRow("maximum height 25000") << "MaximumDeskHeight"
                                              << "25000" << 20000U;
        QTest::newRow("base height 9000") << "DeskBaseHeight"
                                          << "9000" << 8000U;
        QTest::newRow("auto adjust 7") << "DeskAutoAdjust"
                                       << "7" << 2U;
        QTest::newRow("adjust duration 0") << "DeskAdjustDuration"
                                           << "0" << 1U;
        QTest::newRow("adjust duration 25") << "DeskAdjustDuration"
                                            << "25" << 20U;
        // SynchronizeInterval is not clamped. Both 0 and 2000 give 60, the absent-key value, while
        // 1440 is kept. Likewise, SurveysInterval 1 gives 300 and 600 is kept.
        QTest::newRow("synchronize 0") << "SynchronizeInterval"
                                       << "0" << 60U;
        QTest::newRow("synchronize 2000") << "SynchronizeInterval"
                                          << "2000" << 60U;
        QTest::newRow("synchronize 1440") << "SynchronizeInterval"
                                          << "1440" << 1440U;
        QTest::newRow("surveys 1") << "SurveysInterval"
                                   << "1" << 300U;
        QTest::newRow("surveys 600") << "SurveysInterval"
                                     << "600" << 600U;
        // The reminder values mix both rules. A value below range falls back to the absent-key
        // value: overdue 0 gives 3, and bounce 5 gives 30. A value above range is clamped: overdue
        // 15 gives 10, and bounce 400 gives 300.
        QTest::newRow("overdue 0 keeps") << "ReminderOverdue2Duration"
                                         << "0" << 3U;
        QTest::newRow("overdue 15") << "ReminderOverdue2Duration"
                                    << "15" << 10U;
        QTest::newRow("overdue 7") << "ReminderOverdue1Duration"
                                   << "7" << 7U;
        QTest::newRow("bounce 5 keeps") << "ReminderBounceInterval"
                                        << "5" << 30U;
        QTest::newRow("bounce 400") << "ReminderBounceInterval"
                                    << "400" << 300U;
    }

    // Builds a single line such as "StandingDuration=90\n", loads it, and reads back the named
    // field through numberOf.
    void storedNumbersAreClamped()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(unsigned int, loaded);
        QCOMPARE(numberOf(loadFrom(QStringLiteral("%1=%2\n").arg(key, stored).toUtf8()), key), loaded);
    }

    // The same store is reloaded with configuration(true). The second file has a bounce interval
    // below range and no overdue key at all. The test expects the earlier good values to stay (60
    // and 8) instead of falling back to the absent-key values 30 and 3.
    void keptValuesSurviveAReload()
    {
        writeFile("ReminderBounceInterval=60\nReminderOverdue3Duration=8\n");
        ConfigurationDataStore_ store(m_path);
        QCOMPARE(store.configuration(false).ReminderBounceInterval, 60U);
        writeFile("ReminderBounceInterval=5\n");
        const Configuration c = store.configuration(true);
        QCOMPARE(c.ReminderBounceInterval, 60U);
        QCOMPARE(c.ReminderOverdue3Duration, 8U);
    }

    // Only share paths survive loading. Backslashes become slashes and a trailing slash is added
    // when missing. A drive path or a local folder becomes empty, and so does an empty value.
    void remoteDataLocation_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("drive path") << "C:\\data\\postura"
                                    << "";
        QTest::newRow("local folder") << "/srv/postura/"
                                      << "";
        QTest::newRow("backslash share") << "\\\\server\\share\\postura\\"
                                         << "//server/share/postura/";
        QTest::newRow("slash share") << "//server/share/postura"
                                     << "//server/share/postura/";
        QTest::newRow("empty") << ""
                               << "";
    }

    void remoteDataLocation()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        // Goes through the setter directly, with no file and no store involved.
        Configuration c;
        c.setRemoteDataLocation(stored);
        QCOMPARE(c.RemoteDataLocation, loaded);
    }

    // A collection folder given as a local path is dropped, so nothing is ever pushed: one line
    // says so for each such value, not one at every reload.
    void aLocalRemoteDataLocationIsSaidOnce()
    {
        // The capture starts before the store is built, so the message from the first load is
        // caught too.
        support::LogCapture log;
        writeFile("RemoteDataLocation=/srv/collect\n");
        ConfigurationDataStore_ store(m_path);
        // Three reloads of the same local path: each one drops the value, but the assertion below
        // expects only one log line.
        for (int load = 0; load < 3; ++load)
            QVERIFY(store.configuration(true).RemoteDataLocation.isEmpty());
        const QString line = QStringLiteral("data.ConfigurationDataStore: The configuration file %1 gives "
                                            "RemoteDataLocation as %2, which is no share path "
                                            "(//server/share/folder); no copy of the data file is put anywhere.");
        // The filter keeps only lines that mention the key, so other load messages do not affect
        // the count.
        QCOMPARE(log.messages().filter(QStringLiteral("RemoteDataLocation")),
                 QStringList{line.arg(m_path, QStringLiteral("/srv/collect"))});
        // A proper share path in between is kept, and a trailing slash is added to it.
        writeFile("RemoteDataLocation=//srv/shr/collect\n");
        QCOMPARE(store.configuration(true).RemoteDataLocation, QStringLiteral("//srv/shr/collect/"));
        // A new, different unusable value adds exactly one more line over two reloads, so the rule
        // is one line per value.
        writeFile("RemoteDataLocation=collect/here\n");
        store.configuration(true);
        store.configuration(true);
        QCOMPARE(log.messages().filter(QStringLiteral("RemoteDataLocation")),
                 QStringList({line.arg(m_path, QStringLiteral("/srv/collect")),
                              line.arg(m_path, QStringLiteral("collect/here"))}));
    }

    // A comma inside SupportContact is kept as part of the text. The sync address gains a trailing
    // slash, while the portal address already ends with one and is left as it is. With both
    // addresses set, synchronization counts as configured.
    void textsDatesAndAddresses()
    {
        const Configuration c = loadFrom("SupportContact=IT desk,room 4\nMonitorOnlyEndDate=2026-04-30\n"
                                         "VantorSyncUrl=https://vantor.example/api\n"
                                         "VantorPortalUrl=https://vantor.example/portal/\n"
                                         "RemoteDataLocation=//server/share/postura/\n");
        QCOMPARE(c.SupportContact, QStringLiteral("IT desk,room 4"));
        QCOMPARE(c.MonitorOnlyEndDate, QDate(2026, 4, 30));
        QCOMPARE(c.syncUrl(), QStringLiteral("https://vantor.example/api/"));
        QCOMPARE(c.portalUrl(), QStringLiteral("https://vantor.example/portal/"));
        QVERIFY(c.isSynchronizeConfigured());
        QCOMPARE(c.RemoteDataLocation, QStringLiteral("//server/share/postura/"));
        // A default-constructed Configuration has no sync address at all.
        QVERIFY(Configuration().syncUrl().isEmpty());
    }

    void serverAddressesMustBeSecure_data()
    {
        QTest::addColumn<QString>("syncUrl");
        QTest::addColumn<bool>("configured");
        QTest::newRow("https") << "https://vantor.example/api" << true;
        QTest::newRow("HTTPS upper case") << "HTTPS://vantor.example/api" << true;
        QTest::newRow("http elsewhere") << "http://vantor.example/api" << false;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080/api/" << true;
        QTest::newRow("http on localhost") << "http://localhost/api/" << true;
        QTest::newRow("http on ::1") << "http://[::1]:8080/" << true;
        QTest::newRow("http on a loopback look-alike") << "http://127.0.0.1.example/" << false;
        QTest::newRow("no host") << "https:///api" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://vantor.example/" << false;
        QTest::newRow("empty") << "" << false;
    }

    // First, the row's address is set as the sync address next to a portal address that passes.
    // After the swap, the row's address is the portal address instead. Getting the same result
    // both ways shows that both addresses must pass.
    void serverAddressesMustBeSecure()
    {
        QFETCH(QString, syncUrl);
        QFETCH(bool, configured);
        Configuration c;
        c.setVantorSyncUrl(syncUrl);
        c.setVantorPortalUrl(QStringLiteral("https://vantor.example/portal/"));
        QCOMPARE(c.isSynchronizeConfigured(), configured);
        // The portal address follows the same rule.
        std::swap(c.VantorSyncUrl, c.VantorPortalUrl);
        QCOMPARE(c.isSynchronizeConfigured(), configured);
    }

    // Each row is either not in yyyy-MM-dd form with two-digit month and day, or is no real
    // calendar day, or carries a time. Every one must load as a null date.
    void monitorOnlyEndDateNeedsTheIsoForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("day first") << "30.04.2026";
        QTest::newRow("short month") << "2026-4-30";
        QTest::newRow("no such day") << "2026-02-30";
        QTest::newRow("with time") << "2026-04-30T10:00";
    }

    void monitorOnlyEndDateNeedsTheIsoForm()
    {
        QFETCH(QString, stored);
        QVERIFY(loadFrom("MonitorOnlyEndDate=" + stored.toUtf8() + "\n").MonitorOnlyEndDate.isNull());
    }

    // Preset elements are read in document order, including one nested inside a group. The element
    // name is case-sensitive, so <Preset> is skipped. A missing stand reads as 0, an unreadable
    // sit reads as 0, and a missing name gives an empty name. Of the six elements, five are kept.
    void presetsInDocumentOrder()
    {
        support::LogCapture log;
        const data::Presets presets = presetsFrom("<?xml version=\"1.0\"?>\n<presets>\n"
                                                  "  <preset name=\"Light\" sit=\"50\" stand=\"10\"/>\n"
                                                  "  <group><preset name=\"Nested\" sit=\"40\" stand=\"20\"/></group>\n"
                                                  "  <Preset name=\"Capital\" sit=\"1\" stand=\"1\"/>\n"
                                                  "  <preset name=\"Sit only\" sit=\"45\"/>\n"
                                                  "  <preset name=\"Twin\" sit=\"40\" stand=\"20\"/>\n"
                                                  "  <preset sit=\"many\" stand=\"5\"/>\n"
                                                  "</presets>\n");
        QCOMPARE(presets.size(), 5);
        QStringList names;
        for (const data::Preset& preset : presets)
            names << QStringLiteral("%1:%2:%3/%4").arg(preset.id).arg(preset.name).arg(preset.sit).arg(preset.stand);
        QCOMPARE(names, (QStringList{"0:Light:50/10", "1:Nested:40/20", "2:Sit only:45/0", "3:Twin:40/20", "4::0/5"}));
        // Twin at id 3 has the same 40/20 as Nested, yet findId returns 1, so the first match
        // wins. A pair with no match gives -1.
        QCOMPARE(presets.findId(40, 20), 1);
        QCOMPARE(presets.findId(40, 21), -1);
        QCOMPARE(presets.value(0).name, QStringLiteral("Light"));
        // Indexes past the end, and -1, give a default Preset with an empty name and zero minutes.
        const data::Preset outside = presets.value(presets.size());
        QVERIFY(outside.name.isEmpty());
        QCOMPARE(outside.sit, 0U);
        QCOMPARE(outside.stand, 0U);
        QVERIFY(presets.value(-1).name.isEmpty());
        QVERIFY(log.contains("data.PresetsDataStore: Loading presets."));
        QVERIFY(log.contains("data.PresetsDataStore: Entering presets."));
    }

    // An unknown element that is never closed does not stop the reading: preset C after it is
    // still read, giving 3. A document cut off in the middle keeps the two presets read before the
    // break, with ids still counting from 0. Text that is not XML gives no presets.
    void malformedPresetsKeepWhatWasRead()
    {
        const data::Presets presets = presetsFrom("<presets><preset name=\"A\" sit=\"30\" stand=\"30\"/>"
                                                  "<preset name=\"B\" sit=\"20\" stand=\"10\"/><oops>"
                                                  "<preset name=\"C\" sit=\"1\" stand=\"1\"/></presets>");
        QCOMPARE(presets.size(), 3);
        const data::Presets broken = presetsFrom("<presets><preset name=\"A\" sit=\"30\" stand=\"30\"/>"
                                                 "<preset name=\"B\" sit=\"20\" stand=\"10\"/><preset name=\"C\" <<");
        QCOMPARE(broken.size(), 2);
        QCOMPARE(broken.value(1).id, 1);
        QVERIFY(presetsFrom("not xml at all").isEmpty());
    }

    // A damaged installation file is named in the log once, however often it is read again.
    void damagedFilesAreReportedOnce_data()
    {
        // Chooses which store reads the file: false for the configuration store, true for the
        // presets store.
        QTest::addColumn<bool>("presets");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("line"); // %1: the file; empty: nothing is reported
        // Bytes that are not INI content. The message says that absent values take their defaults.
        QTest::newRow("garbage configuration")
            << false << QByteArray("\x89PNG\r\n\x1a\n not an ini file\n")
            << "data.ConfigurationDataStore: The configuration file %1 is not a valid INI file; the values it does "
               "not give take their defaults.";
        // The files shipped in the distribution folder must load without any complaint, which is
        // why the expected line is empty.
        QTest::newRow("shipped configuration")
            << false << support::data::readFile(support::distFolder() + "/configuration.ini") << QString();
        // The message carries the XML reader's own error text and the line it failed on.
        QTest::newRow("garbage presets") << true << QByteArray("not xml at all")
                                         << "data.PresetsDataStore: The presets file %1 could not be read (Start tag "
                                            "expected., line 1); it gives no presets.";
        QTest::newRow("presets broken after two")
            << true
            << QByteArray("<presets>\n<preset name=\"A\" sit=\"30\" stand=\"30\"/>\n"
                          "<preset name=\"B\" sit=\"20\" stand=\"10\"/>\n<preset name=\"C\" <<")
            << "data.PresetsDataStore: The presets file %1 could not be read past line 4 (Expected '>' or '/', "
               "but got '<'.); only its first 2 presets are used.";
        QTest::newRow("shipped presets") << true << support::data::readFile(support::distFolder() + "/presets.xml")
                                         << QString();
        // Content "folder": a folder in the file's place; "missing": no file at all.
        QTest::newRow("configuration is a folder")
            << false << QByteArray("folder")
            << "data.ConfigurationDataStore: The configuration file %1 is not used: it is a folder, not a file; "
               "every value takes its default.";
        QTest::newRow("presets is a folder") << true << QByteArray("folder")
                                             << "data.PresetsDataStore: The presets file %1 is not used: it is a "
                                                "folder, not a file; no presets are offered.";
        QTest::newRow("presets missing") << true << QByteArray("missing")
                                         << "data.PresetsDataStore: The presets file %1 does not exist; no presets "
                                            "are offered.";
    }

    // Each row sets up a file, a folder or nothing at the path, then loads twice through the
    // chosen store and expects at most one complaint.
    void damagedFilesAreReportedOnce()
    {
        QFETCH(bool, presets);
        QFETCH(QByteArray, content);
        QFETCH(QString, line);
        // Guards the data rows: a row must give content, either file bytes or one of the words
        // "folder" or "missing".
        QVERIFY(!content.isEmpty());
        if (content == "folder")
            QVERIFY(QDir().mkpath(m_path));
        else if (content != "missing")
            writeFile(content);
        // The capture starts after the file is written and before the stores exist, so the
        // complaints from the first load are caught.
        support::LogCapture log;
        ConfigurationDataStore_ configuration(m_path);
        PresetsDataStore_ presetsStore(m_path);
        // Configuration rows reread the file with configuration(true). Presets rows call the
        // onLoad slot by name through the meta-object system, then ask for the list.
        const auto load = [&] {
            if (!presets) {
                configuration.configuration(true);
                return;
            }
            QMetaObject::invokeMethod(&presetsStore, "onLoad");
            presetsStore.presets();
        };
        // Loading twice means a complaint that repeats would show up as a second line.
        load();
        load();
        // Removes the folder made for folder rows. For the other rows the path is a file or does
        // not exist, so rmdir does nothing.
        QDir().rmdir(m_path);
        // The pattern matches the four kinds of complaint seen in the data rows.
        const QStringList errors =
            log.messages().filter(QRegularExpression(" could not be read| not a valid | is not used| does not exist"));
        if (line.isEmpty()) {
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
            return;
        }
        // Exactly one line, with the file's path filled in.
        QCOMPARE(errors, QStringList{line.arg(m_path)});
        // After an unusable configuration file, the absent-key value 40 applies.
        if (!presets)
            QCOMPARE(configuration.configuration(false).SittingDuration, 40U);
    }

    // A configuration saved by an editor that puts a byte order mark first: its first key counts,
    // and a mark on a line of its own (before a comment or a blank line) makes no line that cannot
    // be read.
    void byteOrderMarkKeepsTheFirstKey_data()
    {
        QTest::addColumn<QByteArray>("content");
        // All four rows use CRLF line ends. The byte order mark is placed before a comment, before
        // a blank line, before a section header, and directly before the key.
        QTest::newRow("before a comment") << QByteArray("\xEF\xBB\xBF; set by IT\r\nSittingDuration=55\r\n");
        QTest::newRow("before a blank line") << QByteArray("\xEF\xBB\xBF\r\nSittingDuration=55\r\n");
        QTest::newRow("before a section") << QByteArray("\xEF\xBB\xBF[General]\r\nSittingDuration=55\r\n");
        QTest::newRow("before the key") << QByteArray("\xEF\xBB\xBFSittingDuration=55\r\n");
    }

    // In every row the first key must load as 55, and no line may call the file invalid.
    void byteOrderMarkKeepsTheFirstKey()
    {
        QFETCH(QByteArray, content);
        writeFile(content);
        support::LogCapture log;
        ConfigurationDataStore_ configuration(m_path);
        QCOMPARE(configuration.configuration(true).SittingDuration, 55U);
        QCOMPARE(log.messages().filter(QStringLiteral(" is not a valid INI file")), QStringList());
    }

    // Once the file is deleted, onLoad leaves the store not loaded. Calling presets() afterwards
    // still returns the one preset read earlier, and the store then reports itself loaded again.
    void missingPresetsFileKeepsTheLastList()
    {
        writeFile("<presets><preset name=\"A\" sit=\"30\" stand=\"30\"/></presets>");
        PresetsDataStore_ store(m_path);
        QCOMPARE(store.presets().size(), 1);
        QVERIFY(QFile::remove(m_path));
        QMetaObject::invokeMethod(&store, "onLoad");
        QVERIFY(!store.isLoaded());
        QCOMPARE(store.presets().size(), 1);
        QVERIFY(store.isLoaded());
    }
};

POSTURA_TEST_CORE_MAIN(TestConfiguration)
#include "test_configuration.moc"
