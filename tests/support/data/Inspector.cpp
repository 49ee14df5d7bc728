#include "support/data/Inspector.h"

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
    QSqlDatabase::database(connectionName(path), false).close();
}

} // namespace support::data
