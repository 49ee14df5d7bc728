#include "platform/network/NetworkLocation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace platform {

namespace {
QStringList shareParts(const QString& location)
{
    return normalizeNetworkLocation(location).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The kernel writes spaces, tabs, newlines and backslashes in mountinfo as octal escapes.
QString unescapeMountField(const QString& field)
{
    QString result;
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result += QChar(code);
                i += 3;
                continue;
            }
        }
        result += field.at(i);
    }
    return result;
}

bool startsWithParts(const QStringList& whole, const QStringList& prefix)
{
    if (prefix.size() < 2 || prefix.size() > whole.size())
        return false;
    for (int i = 0; i < prefix.size(); ++i) {
        if (whole.at(i).compare(prefix.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

QString joinLocal(QString folder, const QStringList& parts, int from, bool trailingSlash)
{
    for (int i = from; i < parts.size(); ++i) {
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        folder += parts.at(i);
    }
    if (trailingSlash && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

bool isNetworkLocation(const QString& location)
{
    return location.startsWith(QLatin1String("//")) || location.startsWith(QLatin1String("\\\\"));
}

QString normalizeNetworkLocation(const QString& location)
{
    if (!isNetworkLocation(location))
        return location;
    QString result = location;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

MountTableShareResolver::MountTableShareResolver(QString mountInfoPath, QString gvfsFolder)
    : m_mountInfoPath(std::move(mountInfoPath))
    , m_gvfsFolder(std::move(gvfsFolder))
{
    if (m_gvfsFolder.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty())
            m_gvfsFolder = runtime + QStringLiteral("/gvfs");
    }
}

QString MountTableShareResolver::resolve(const QString& location) const
{
    if (!isNetworkLocation(location))
        return QString();
    const QStringList parts = shareParts(location);
    if (parts.size() < 2)
        return QString();
    const bool trailingSlash = location.endsWith(QLatin1Char('/')) || location.endsWith(QLatin1Char('\\'));
    QString found = resolveFromMountTable(parts);
    if (found.isEmpty())
        found = resolveFromGvfs(parts);
    if (trailingSlash && !found.isEmpty() && !found.endsWith(QLatin1Char('/')))
        found += QLatin1Char('/');
    return found;
}

QString MountTableShareResolver::resolveFromMountTable(const QStringList& parts) const
{
    QFile file(m_mountInfoPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // Fields: id parent major:minor root mount-point options [optional...] - fstype source super-options
    QString best;
    int bestLength = 0;
    const QByteArray content = file.readAll();
    for (const QByteArray& rawLine : content.split('\n')) {
        const QStringList fields = QString::fromUtf8(rawLine).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int separator = fields.indexOf(QStringLiteral("-"));
        if (separator < 5 || separator + 2 >= fields.size())
            continue;
        const QString type = fields.at(separator + 1);
        if (type != QLatin1String("cifs") && type != QLatin1String("smb3") && type != QLatin1String("smbfs"))
            continue;
        const QStringList source = shareParts(unescapeMountField(fields.at(separator + 2)));
        if (!startsWithParts(parts, source) || source.size() <= bestLength)
            continue;
        bestLength = source.size();
        best = joinLocal(unescapeMountField(fields.at(4)), parts, source.size(), false);
    }
    return best;
}

QString MountTableShareResolver::resolveFromGvfs(const QStringList& parts) const
{
    if (m_gvfsFolder.isEmpty())
        return QString();
    const QDir gvfs(m_gvfsFolder);
    const QStringList mounts = gvfs.entryList({QStringLiteral("smb-share:*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& mount : mounts) {
        QString server;
        QString share;
        for (const QString& pair : mount.mid(int(qstrlen("smb-share:"))).split(QLatin1Char(','))) {
            const int equals = pair.indexOf(QLatin1Char('='));
            if (equals < 0)
                continue;
            const QString key = pair.left(equals);
            if (key == QLatin1String("server"))
                server = pair.mid(equals + 1);
            else if (key == QLatin1String("share"))
                share = pair.mid(equals + 1);
        }
        if (startsWithParts(parts, {server, share}))
            return joinLocal(gvfs.filePath(mount), parts, 2, false);
    }
    return QString();
}

std::unique_ptr<ShareResolver> createShareResolver()
{
    return std::make_unique<MountTableShareResolver>();
}

} // namespace platform
