// SQLite's own opens once the data layer has started: a pipe put in place of a checked data file
// is refused at once, whichever connection opens it.
#include "core/FileCheck.h"
#include "data/Database.h"
#include "data/Initialize.h"
#include "support/FifoWatchdog.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
// Far above any open that returns at once, even on a loaded machine: an open still waiting then
// waits for a writer that never comes, and the watchdog lets it go.
constexpr int kHangMs = 20000;
} // namespace

class TestDatabaseOpens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { data::initialize(); }

    // The file passes the check as a regular file and is then swapped for a pipe (or a link to
    // one), as another user could between the check and SQLite's open by name.
    void aPipeSwappedInAfterTheCheckIsRefusedAtOnce_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("link");
        QTest::newRow("read-only connection, FIFO") << true << false;
        QTest::newRow("read-only connection, link to a FIFO") << true << true;
        QTest::newRow("read-write connection, FIFO") << false << false;
    }

    void aPipeSwappedInAfterTheCheckIsRefusedAtOnce()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, link);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("user.ptad"));
        const QString fifo = folder.filePath(QStringLiteral("pipe"));
        {
            data::Database database(path);
            QVERIFY(database.open());
            database.close();
        }
        const core::FileCheck check = core::FileCheck::openForReading(path, core::kDataFileLimit);
        QVERIFY(check.isUsable());
        QVERIFY(QFile::remove(path));
        QCOMPARE(::mkfifo(QFile::encodeName(link ? fifo : path).constData(), 0600), 0);
        if (link)
            QVERIFY(QFile::link(fifo, path));

        bool opened = false;
        QElapsedTimer took;
        {
            const support::FifoWatchdog watchdog({path, fifo}, kHangMs);
            took.start();
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("swapped"));
            db.setDatabaseName(path);
            if (readOnly)
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            opened = db.open() && QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("swapped"));
        QVERIFY2(took.elapsed() < kHangMs, qPrintable(QStringLiteral("the open took %1 ms").arg(took.elapsed())));
        QVERIFY(!opened);
    }
};

POSTURA_TEST_CORE_MAIN(TestDatabaseOpens)
#include "test_database_opens.moc"
