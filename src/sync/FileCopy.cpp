#include "sync/FileCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace sync::file {

namespace {
constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool parses(const QString& path, const QByteArray& content, Kind kind, QString& error)
{
    if (kind == Kind::Xml) {
        QXmlStreamReader reader(content);
        while (!reader.atEnd())
            reader.readNext();
        if (!reader.hasError())
            return true;
        error = QStringLiteral("XML error at line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.allKeys();
    if (ini.status() == QSettings::NoError)
        return true;
    error = QStringLiteral("The file is not a valid INI file.");
    return false;
}

// Writes the content to a temporary file in the target's folder, lets check look at it, and
// renames it over the target.
bool writeAndRename(const QString& target, const QByteArray& content, const QDateTime& modified,
                    const std::function<bool(const QString&)>& check, QString& error)
{
    const QFileInfo info(target);
    QTemporaryFile temporary(info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        error = temporary.errorString();
        return false;
    }
    if (temporary.write(content) != content.size() || !temporary.flush()) {
        error = temporary.errorString();
        return false;
    }
    if (check && !check(temporary.fileName()))
        return false;
    if (modified.isValid())
        temporary.setFileTime(modified, QFileDevice::FileModificationTime);
    temporary.setPermissions(kPrivate);
    temporary.close();
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

bool readAtMost(const QString& path, qint64 maximum, QByteArray& content, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    content = file.read(maximum + 1);
    if (content.size() > maximum) {
        error = QStringLiteral("The file is larger than %1 bytes.").arg(maximum);
        return false;
    }
    return true;
}

bool execute(QSqlDatabase& db, const QString& statement, const QString& parameter, QString& error)
{
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        error = query.lastError().text();
        return false;
    }
    if (!parameter.isNull())
        query.addBindValue(parameter);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

// Runs work on a private connection of its own and removes the connection afterwards.
bool withConnection(const QString& path, bool readOnly, const std::function<bool(QSqlDatabase&, QString&)>& work,
                    QString& error)
{
    const QString name = QStringLiteral("sync.file.") + path;
    bool result = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            error = db.lastError().text();
        else
            result = work(db, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}
} // namespace

bool replace(const QString& source, const QString& target, Kind kind, QString& error)
{
    QByteArray content;
    if (!readAtMost(source, kMaximumSize, content, error))
        return false;
    const auto check = [&](const QString& path) { return parses(path, content, kind, error); };
    return writeAndRename(target, content, QFileInfo(source).lastModified(), check, error);
}

bool pushDataFile(const QString& dataFile, const QString& target, QString& error)
{
    if (!QFileInfo(dataFile).isFile()) {
        error = QStringLiteral("The data file does not exist.");
        return false;
    }
    // The snapshot is made beside the data file, on the local disk, and is private from the start.
    QTemporaryFile snapshot(QFileInfo(dataFile).absolutePath() + QStringLiteral("/.snapshot-XXXXXX.ptad"));
    if (!snapshot.open()) {
        error = snapshot.errorString();
        return false;
    }
    snapshot.close();
    const QString snapshotPath = snapshot.fileName();
    const bool made = withConnection(
        dataFile, true,
        [&](QSqlDatabase& db, QString& failure) {
            return execute(db, QStringLiteral("VACUUM INTO ?"), snapshotPath, failure);
        },
        error);
    if (!made)
        return false;
    // Secure delete overwrites the token's old bytes; the journal stays in memory.
    const bool blanked = withConnection(
        snapshotPath, false,
        [](QSqlDatabase& db, QString& failure) {
            return execute(db, QStringLiteral("PRAGMA secure_delete = ON"), QString(), failure) &&
                   execute(db, QStringLiteral("PRAGMA journal_mode = MEMORY"), QString(), failure) &&
                   execute(db, QStringLiteral("UPDATE UserInformation SET Token = ''"), QString(), failure);
        },
        error);
    if (!blanked)
        return false;
    QFile copy(snapshotPath);
    if (!copy.open(QIODevice::ReadOnly)) {
        error = copy.errorString();
        return false;
    }
    return writeAndRename(target, copy.readAll(), QDateTime(), nullptr, error);
}

} // namespace sync::file
