/*
 * Opens a second SQLite connection on a data file, named after its path so each file has one
 * connection that later calls reuse. Queries on it come back as text. The commit counter is read
 * straight from the file header, without SQLite.
 */
#include "support/data/Inspector.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace support::data {

namespace {
QString connectionName(const QString& path)
{
    return QStringLiteral("inspect:") + path;
}
} // namespace

QSqlDatabase inspector(const QString& path)
{
    const QString name = connectionName(path);
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // A failed open is not reported here; a query on the closed connection then fails, and
    // inspectRows returns its error as the single line.
    if (!db.isOpen())
        db.open();
    return db;
}

QStringList inspectRows(const QString& path, const QString& sql)
{
    QSqlQuery query(inspector(path));
    if (!query.exec(sql))
        return {QStringLiteral("error: ") + query.lastError().text()};
    QStringList result;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        result << values.join(QLatin1Char('|'));
    }
    return result;
}

void closeInspector(const QString& path)
{
    // Passing false fetches the connection without opening it; the connection stays registered, so
    // the next inspector call reuses and reopens it.
    QSqlDatabase::database(connectionName(path), false).close();
}

qint64 commitCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(28);
    if (header.size() < 28)
        return -1;
    const auto byte = [&](int i) { return quint32(quint8(header.at(i))); };
    // Bytes 24 to 27 of the header are the file change counter, big-endian: 00 00 01 0A gives 266.
    return qint64(byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27));
}

} // namespace support::data
