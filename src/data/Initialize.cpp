#include "data/Initialize.h"

#include "core/Log.h"
#include "platform/file/DatabaseOpens.h"

#include <QSqlDatabase>

namespace data {

namespace {
const core::Log log("data.Database");

// Opens a file that does not exist the way the data layer opens its files: the open goes through
// the guard only when Qt uses the SQLite the guard is installed in.
bool qtOpensAreGuarded()
{
    const QString name = QStringLiteral("data.guard.probe");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // No such file, and nothing can be made there.
        db.setDatabaseName(QStringLiteral("/proc/self/fd/-1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return platform::databaseOpenGuarded();
}
} // namespace

void initialize()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    if (!platform::guardDatabaseOpens() || !qtOpensAreGuarded())
        log.error("SQLite's opens cannot be guarded (Qt may bring an SQLite of its own): a pipe put in place of "
                  "a data file could stop the program in its open.");
}

} // namespace data
