#pragma once

#include <QString>
#include <memory>

namespace platform {

// A location written as a share path: two slashes or two backslashes, a server, a share, the rest.
bool isNetworkLocation(const QString& location);

// The share path with forward slashes ("\\srv\share\x" becomes "//srv/share/x"); other paths unchanged.
QString normalizeNetworkLocation(const QString& location);

// Maps a share path to the local folder where that share is mounted.
class ShareResolver
{
public:
    virtual ~ShareResolver() = default;
    // The local path of the share path, or an empty string when the share is not mounted.
    virtual QString resolve(const QString& location) const = 0;
};

// Linux: a CIFS/SMB mount in the mount table, else the desktop's gvfs mount of the share.
class MountTableShareResolver : public ShareResolver
{
public:
    explicit MountTableShareResolver(QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                                     QString gvfsFolder = QString());
    QString resolve(const QString& location) const override;

private:
    QString resolveFromMountTable(const QStringList& parts) const;
    QString resolveFromGvfs(const QStringList& parts) const;

    QString m_mountInfoPath;
    QString m_gvfsFolder;
};

std::unique_ptr<ShareResolver> createShareResolver();

} // namespace platform
