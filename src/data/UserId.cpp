#include "data/UserId.h"

#include "core/FileCheck.h"
#include "core/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace data {

namespace {
const core::Log log("data.SettingsDataStore");

// The id the data file says it belongs to; empty when the file is no data file or holds none.
QString storedUserId(const QString& path)
{
    // A connection of its own, read-only: the file may be somebody else's and is only looked at.
    const QString connectionName = QStringLiteral("user-id-recovery:") + path;
    QString id;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("SELECT Id FROM UserInformation")) && query.next())
                id = query.value(0).toString();
            query.finish();
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    return id;
}
} // namespace

bool isUserId(const QString& id)
{
    // QUuid reads a UUID at the start of a text and ignores whatever follows it.
    const QUuid uuid = QUuid::fromString(id);
    return !uuid.isNull() && (id.compare(uuid.toString(QUuid::WithoutBraces), Qt::CaseInsensitive) == 0 ||
                              id.compare(uuid.toString(QUuid::WithBraces), Qt::CaseInsensitive) == 0);
}

QString recoverUserId(const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return QString();
    // Newest first, so the file the user worked with last wins. Pipes, devices, links that lead
    // nowhere and folders are listed too, so that one named like a data file is refused by name.
    const QFileInfoList files =
        QDir(dataFolder)
            .entryInfoList({QStringLiteral("*.ptad")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
                           QDir::Time);
    for (const QFileInfo& file : files) {
        const QString id = file.completeBaseName();
        if (!isUserId(id))
            continue;
        const QString path = file.absoluteFilePath();
        // SQLite opens the file by name and would wait for good on a pipe: only a checked regular
        // file is handed to it, and its opens cannot wait either, should a pipe be put there now.
        const core::FileCheck check = core::FileCheck::openForReading(path, core::kDataFileLimit);
        if (!check.isUsable()) {
            if (check.isUnusable())
                log.error(check.line("data file", "it is not looked at for the user id"));
            continue;
        }
        if (storedUserId(path) == id) {
            log.system("The user id %1 is taken from the data file %2.", id, path);
            return id;
        }
    }
    return QString();
}

} // namespace data
