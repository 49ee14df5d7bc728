/*
 * Tests StoreBase's caching rules through FakeStore, which turns load and save into entries in
 * calls and copies text between content and file. Each test first reads once so the store is
 * loaded. It then drives the cache expiry and the save debounce itself: expire and debounceFires
 * call the base's onLoad and onSave slots by name, so no timer runs except in the last test. The
 * checks cover loading once until expiry, writing a burst of changes only once, keeping an unsaved
 * change across an expiry, and saving before a forced reload.
 */
#include "data/StoreBase.h"
#include "support/TestMain.h"

#include <QStringList>

namespace {

// A store over a pretend file: "file" is what load reads and save writes.
class FakeStore : public data::StoreBase
{
public:
    using StoreBase::StoreBase;

    QString file = QStringLiteral("from file");
    QString content;
    QStringList calls;

    // content is set before replaceContent, so an immediate save writes the new value, as "save
    // second" shows.
    void replace(const QString& value, bool immediate)
    {
        content = value;
        replaceContent(immediate);
    }
    QString read(bool force = false)
    {
        ensureLoaded(force);
        return content;
    }
    // Called by name on the object's own thread, so the slot runs before invokeMethod returns and
    // the test can check the result at once.
    void expire() { QMetaObject::invokeMethod(this, "onLoad"); }
    void debounceFires() { QMetaObject::invokeMethod(this, "onSave"); }

protected:
    void load() override
    {
        calls << QStringLiteral("load");
        content = file;
    }
    void save() override
    {
        // Each save is logged with the text it wrote, so "save three" proves that only the last
        // value of a burst reached the file.
        calls << QStringLiteral("save ") + content;
        file = content;
    }
};

} // namespace

class TestStoreBase : public QObject
{
    Q_OBJECT

private slots:
    void loadsOnceUntilTheCacheExpires()
    {
        FakeStore store;
        QVERIFY(!store.isLoaded());
        QCOMPARE(store.read(), QStringLiteral("from file"));
        store.file = QStringLiteral("changed outside");
        QCOMPARE(store.read(), QStringLiteral("from file"));
        QCOMPARE(store.calls, QStringList{"load"});

        // After expiry isLoaded is false, so the next read loads again and picks up the outside
        // change.
        store.expire();
        QVERIFY(!store.isLoaded());
        QCOMPARE(store.read(), QStringLiteral("changed outside"));
        QCOMPARE(store.calls, (QStringList{"load", "load"}));
    }

    void burstOfChangesIsWrittenOnceWithTheLastValue()
    {
        FakeStore store;
        store.read();
        store.replace(QStringLiteral("one"), false);
        store.replace(QStringLiteral("two"), false);
        store.replace(QStringLiteral("three"), false);
        QVERIFY(!store.isSaved());
        QCOMPARE(store.calls, QStringList{"load"});
        store.debounceFires();
        QVERIFY(store.isSaved());
        QCOMPARE(store.calls, (QStringList{"load", "save three"}));
    }

    void pendingChangeSurvivesTheExpiry()
    {
        FakeStore store;
        store.read();
        store.replace(QStringLiteral("mine"), false);
        store.file = QStringLiteral("changed outside");
        // A pending change keeps the store loaded through the expiry: the read returns "mine" and
        // adds no load.
        store.expire();
        QVERIFY(store.isLoaded());
        QCOMPARE(store.read(), QStringLiteral("mine"));

        store.debounceFires();
        QCOMPARE(store.read(), QStringLiteral("mine"));
        store.expire();
        QCOMPARE(store.read(), QStringLiteral("mine"));
        QCOMPARE(store.calls, (QStringList{"load", "save mine", "load"}));
    }

    void changeJustAfterTheExpiryIsNotOverwritten()
    {
        FakeStore store;
        store.read();
        // The change arrives after the expiry but before any reload; the read must not load over
        // it, and calls shows no second load.
        store.expire();
        QVERIFY(!store.isLoaded());
        store.replace(QStringLiteral("mine"), false);
        QCOMPARE(store.read(), QStringLiteral("mine"));
        store.debounceFires();
        QCOMPARE(store.read(), QStringLiteral("mine"));
        QCOMPARE(store.calls, (QStringList{"load", "save mine"}));
    }

    void forcedReloadWritesThePendingChangeFirst()
    {
        FakeStore store;
        store.read();
        store.replace(QStringLiteral("mine"), false);
        // A forced read with a change pending saves it first, giving the order load, save mine,
        // load.
        QCOMPARE(store.read(true), QStringLiteral("mine"));
        QVERIFY(store.isSaved());
        QCOMPARE(store.calls, (QStringList{"load", "save mine", "load"}));
    }

    void forcedReloadReadsTheFile()
    {
        FakeStore store;
        store.read();
        store.file = QStringLiteral("changed outside");
        QCOMPARE(store.read(true), QStringLiteral("changed outside"));
    }

    void immediateSaveWritesAtOnce()
    {
        FakeStore store;
        store.read();
        store.replace(QStringLiteral("first"), false);
        store.replace(QStringLiteral("second"), true);
        QVERIFY(store.isSaved());
        QCOMPARE(store.calls, (QStringList{"load", "save second"}));
        // The debounce started before still fires and writes the same content again.
        store.debounceFires();
        QCOMPARE(store.calls, (QStringList{"load", "save second", "save second"}));
    }

    void timersDriveExpiryAndWrite()
    {
        // Real timers here: QTRY_ waits until the save, and then the expiry, happen by themselves.
        FakeStore store(40, 20);
        store.read();
        store.replace(QStringLiteral("mine"), false);
        QTRY_COMPARE(store.calls, (QStringList{"load", "save mine"}));
        QTRY_VERIFY(!store.isLoaded());
        store.read();
        QCOMPARE(store.calls, (QStringList{"load", "save mine", "load"}));
    }
};

POSTURA_TEST_CORE_MAIN(TestStoreBase)
#include "test_store_base.moc"
