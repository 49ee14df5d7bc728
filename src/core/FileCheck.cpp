#include "core/FileCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>

namespace core {

namespace {
constexpr const char* kContext = "core::FileCheck";
} // namespace

FileCheck::FileCheck(const QString& path, qint64 sizeLimit, bool writable)
    : m_path(path)
{
    // QFileInfo only looks at the file (stat), it never opens it: safe on a pipe.
    const QFileInfo file(path);
    if (file.isSymLink() && !file.exists()) {
        m_result = Result::Unusable;
        m_reason = QT_TRANSLATE_NOOP("core::FileCheck", "it is a link to %1, which does not exist");
        m_argument = file.symLinkTarget();
        return;
    }
    if (!file.exists()) {
        m_result = Result::Missing;
        return;
    }
    m_result = Result::Unusable;
    if (file.isDir()) {
        m_reason = QT_TRANSLATE_NOOP("core::FileCheck", "it is a folder, not a file");
    } else if (!file.isFile()) {
        m_reason = QT_TRANSLATE_NOOP("core::FileCheck", "it is a pipe, device or socket, not a regular file");
    } else if (file.size() > sizeLimit) {
        m_reason = QT_TRANSLATE_NOOP("core::FileCheck", "it is larger than the %1 bytes a file of its kind may have");
        m_argument = QString::number(sizeLimit);
    } else if (!file.isReadable()) {
        m_reason = QT_TRANSLATE_NOOP("core::FileCheck", "this user may not read it");
    } else if (writable && !file.isWritable()) {
        // A read-only disk refuses every user alike: permissions are not what to look at.
        m_reason = QStorageInfo(file.absolutePath()).isReadOnly()
                       ? QT_TRANSLATE_NOOP("core::FileCheck", "it lies on a disk that is mounted read-only")
                       : QT_TRANSLATE_NOOP("core::FileCheck", "this user may not write it");
    } else {
        m_result = Result::Usable;
    }
}

QString FileCheck::reasonText(bool translated) const
{
    if (!m_reason)
        return QString();
    QString text = translated ? QCoreApplication::translate(kContext, m_reason) : QString::fromLatin1(m_reason);
    return m_argument.isEmpty() ? text : text.arg(m_argument);
}

QString FileCheck::reason() const
{
    return reasonText(false);
}

QString FileCheck::translatedSentence() const
{
    QString text = reasonText(true);
    if (!text.isEmpty())
        text = text.at(0).toUpper() + text.mid(1) + QLatin1Char('.');
    return text;
}

QString FileCheck::line(const char* kind, const char* instead) const
{
    return QStringLiteral("The %1 %2 is not used: %3; %4.")
        .arg(QLatin1String(kind), m_path, reason(), QLatin1String(instead));
}

} // namespace core
