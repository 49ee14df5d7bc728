/*
 * Decides whether a path names a file the program may read or write, and records a Result with a
 * reason when it may not. The constructor only looks at the file through QFileInfo, testing in
 * turn for a dangling link, a missing file, a folder, a special file, the size limit and the read
 * and write rights, and then, for writes by replacing, the folder. openForReading and
 * openForAppending add an open through the platform layer, whose status takeOpened maps onto the
 * same reasons, and keep the opened QFile for readAll. Every refusal goes through refuse, which
 * stores an untranslated reason and one argument that reasonText turns into log lines or
 * translated sentences.
 */
#include "core/FileCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace core {

namespace {
// Translation context of every reason below; it must match the first argument of each
// QT_TRANSLATE_NOOP so that reasonText finds the translations.
constexpr const char* kContext = "core::FileCheck";
// What a byte array can hold, with room to spare.
constexpr qint64 kInMemoryLimit = qint64(1) << 30;

// Reasons are kept as these untranslated pointers; QT_TRANSLATE_NOOP only marks them for
// extraction, and the lookup happens later in reasonText. Those with %1 get their argument through
// refuse.
const char* const kNotRegular =
    QT_TRANSLATE_NOOP("core::FileCheck", "it is a pipe, device or socket, not a regular file");
const char* const kTooLarge =
    QT_TRANSLATE_NOOP("core::FileCheck", "it is larger than the %1 bytes a file of its kind may have");
const char* const kDanglingLink = QT_TRANSLATE_NOOP("core::FileCheck", "it is a link to %1, which does not exist");
const char* const kFolder = QT_TRANSLATE_NOOP("core::FileCheck", "it is a folder, not a file");
const char* const kNotReadable = QT_TRANSLATE_NOOP("core::FileCheck", "this user may not read it");
const char* const kNotWritable = QT_TRANSLATE_NOOP("core::FileCheck", "this user may not write it");
const char* const kLink =
    QT_TRANSLATE_NOOP("core::FileCheck", "it is a link, and links are not followed in a folder that others may write");
const char* const kReadOnlyDisk = QT_TRANSLATE_NOOP("core::FileCheck", "it lies on a disk that is mounted read-only");
const char* const kFolderNotWritable =
    QT_TRANSLATE_NOOP("core::FileCheck", "this user may not make a new file in its folder %1");
const char* const kNotThroughLink =
    QT_TRANSLATE_NOOP("core::FileCheck", "it is a link, and this file is never written through a link");
const char* const kNotOpened = QT_TRANSLATE_NOOP("core::FileCheck", "it cannot be opened (%1)");
const char* const kNotRead = QT_TRANSLATE_NOOP("core::FileCheck", "it cannot be read (%1)");

// A read-only disk refuses every user alike: permissions are not what to look at there.
bool onReadOnlyDisk(const QString& path)
{
    // Called only after a rights test failed, to choose the more telling of two reasons.
    return QStorageInfo(path).isReadOnly();
}

// A function-local static, so the hook exists on first use whatever the order of static
// initialisation; there is one hook for the whole process, empty until setCheckedHook.
std::function<void(const QString&)>& checkedHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}
} // namespace

FileCheck::FileCheck(const QString& path, qint64 sizeLimit, bool writable, Writing writing)
    : m_path(path)
    , m_sizeLimit(sizeLimit)
{
    // QFileInfo only looks at the file (stat), it never opens it: safe on a pipe.
    const QFileInfo file(path);
    // The dangling link is tested before exists(), which follows the link and would report the
    // path as missing. Only the first failing test of this chain is recorded, and a negative
    // sizeLimit skips the size test.
    if (file.isSymLink() && !file.exists()) {
        refuse(kDanglingLink, file.symLinkTarget());
    } else if (!file.exists()) {
        // Missing is not a refusal: no reason is set, so reason() stays empty.
        m_result = Result::Missing;
    } else if (file.isDir()) {
        refuse(kFolder);
    } else if (!file.isFile()) {
        refuse(kNotRegular);
    } else if (sizeLimit >= 0 && file.size() > sizeLimit) {
        refuse(kTooLarge, QString::number(sizeLimit));
    } else if (!file.isReadable()) {
        refuse(kNotReadable);
    } else if (writable && !file.isWritable()) {
        refuse(onReadOnlyDisk(file.absolutePath()) ? kReadOnlyDisk : kNotWritable);
    }
    // Runs for a Missing file too, since a write by replacing creates it; skipped once refused, so
    // the first reason stands.
    if (writable && writing == Writing::ByReplacing && !isUnusable())
        checkFolderWritable(file);
    // Runs even after a refusal, so a test sees every look.
    if (checkedHook())
        checkedHook()(path);
}

// Example: for /a/b/new.ini with /a/b missing, the loop climbs to /a, and the check passes only if
// /a is a folder this user may write and search.
void FileCheck::checkFolderWritable(const QFileInfo& file)
{
    // The file is written by making a new one beside the file the path leads to, which then
    // takes its place; a folder still missing is made in the nearest one there is.
    QFileInfo folder(file.exists() ? QFileInfo(file.canonicalFilePath()).absolutePath() : file.absolutePath());
    while (!folder.exists() && !folder.isRoot())
        folder.setFile(folder.absolutePath());
    // Making an entry in a folder needs search (execute) rights as well as write rights.
    if (folder.isDir() && folder.isWritable() && folder.isExecutable())
        return;
    if (onReadOnlyDisk(folder.absoluteFilePath()))
        refuse(kReadOnlyDisk);
    else
        refuse(kFolderNotWritable, folder.absoluteFilePath());
}

FileCheck FileCheck::openForReading(const QString& path, qint64 sizeLimit, platform::Links links)
{
    // With links refused, any link is refused before a look, whether it dangles or leads to a good
    // file; the default constructor skips the constructor's tests and its hook.
    if (links == platform::Links::Refuse && QFileInfo(path).isSymLink()) {
        FileCheck check;
        check.m_path = path;
        check.m_sizeLimit = sizeLimit;
        check.refuse(kLink);
        return check;
    }
    // The path is opened only when the look passed; takeOpened then records whatever status the
    // platform layer reports for that open.
    FileCheck check(path, sizeLimit);
    if (check.isUsable())
        check.takeOpened(platform::openForReading(path, sizeLimit, links), false, links);
    return check;
}

FileCheck FileCheck::openForAppending(const QString& path, platform::Links links)
{
    // Only the open file is looked at: a missing one is made by the open.
    FileCheck check;
    check.m_path = path;
    check.m_sizeLimit = -1;
    // Made through a link that leads nowhere, the file would appear wherever the link points.
    const QFileInfo file(path);
    // With links refused, any link is refused, even one to a regular file; when links are
    // followed, only a dangling one is.
    if (file.isSymLink() && links == platform::Links::Refuse)
        check.refuse(kNotThroughLink);
    else if (file.isSymLink() && !file.exists())
        check.refuse(kDanglingLink, file.symLinkTarget());
    // The hook runs after the look and before the open, as it does in the constructor.
    if (checkedHook())
        checkedHook()(path);
    if (check.isUsable())
        check.takeOpened(platform::openForAppending(path, links), true, links);
    return check;
}

// Maps each platform status onto the Result and reasons the constructor uses. On Opened,
// AutoCloseHandle makes the QFile close the descriptor when it closes.
void FileCheck::takeOpened(const platform::OpenedFile& opened, bool appending, platform::Links links)
{
    switch (opened.status) {
    case platform::OpenStatus::Opened: {
        auto file = std::make_shared<QFile>();
        const QIODevice::OpenMode mode = appending ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::ReadOnly;
        // When QFile cannot take the descriptor, m_file stays null, so file() is null along with
        // the refusal.
        if (file->open(opened.fd, mode, QFileDevice::AutoCloseHandle))
            m_file = std::move(file);
        else
            refuse(kNotOpened, file->errorString());
        return;
    }
    case platform::OpenStatus::Missing:
        m_result = Result::Missing;
        return;
    case platform::OpenStatus::Link:
        // An append with links refused says that this file is never written through a link; every
        // other case gives the general link reason.
        refuse(appending && links == platform::Links::Refuse ? kNotThroughLink : kLink);
        return;
    case platform::OpenStatus::Folder:
        refuse(kFolder);
        return;
    case platform::OpenStatus::Special:
        refuse(kNotRegular);
        return;
    case platform::OpenStatus::TooLarge:
        refuse(kTooLarge, QString::number(m_sizeLimit));
        return;
    case platform::OpenStatus::Denied:
        // Denied counts as a missing write right for appends and as a missing read right for
        // reads.
        refuse(appending ? kNotWritable : kNotReadable);
        return;
    case platform::OpenStatus::Failed:
        refuse(kNotOpened, platform::errorText(opened.error));
        return;
    }
}

bool FileCheck::readAll(QByteArray& content)
{
    content.clear();
    if (!m_file)
        return false;
    // The file may have grown since it was opened; and what is read whole must fit in memory.
    const qint64 limit = m_sizeLimit < 0 ? kInMemoryLimit : qMin(m_sizeLimit, kInMemoryLimit);
    if (platform::readAll(m_file->handle(), limit, content))
        return true;
    // errno as left by the failed platform::readAll tells its cause; EFBIG is taken as the file
    // having passed the limit.
    if (errno == EFBIG)
        refuse(kTooLarge, QString::number(limit));
    else
        refuse(kNotRead, platform::errorText(errno));
    content.clear();
    // Dropping the QFile after a failure makes file() null, to match the now unusable check.
    m_file.reset();
    return false;
}

void FileCheck::refuse(const char* reason, const QString& argument)
{
    // Overwrites any earlier reason; the pointer must stay valid for the check's life, which holds
    // for the static strings above.
    m_result = Result::Unusable;
    m_reason = reason;
    m_argument = argument;
}

void FileCheck::setCheckedHook(std::function<void(const QString&)> hook)
{
    checkedHook() = std::move(hook);
}

QString FileCheck::reasonText(bool translated) const
{
    // A null reason means usable or missing, which gives an empty string.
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
    // Example: "it is a folder, not a file" becomes "It is a folder, not a file."
    if (!text.isEmpty())
        text = text.at(0).toUpper() + text.mid(1) + QLatin1Char('.');
    return text;
}

QString FileCheck::line(const char* kind, const char* instead) const
{
    // Uses the untranslated reason, as the line is for the log. Example: line("settings file",
    // "defaults are used") gives "The settings file /x is not used: it is a folder, not a file;
    // defaults are used."
    return QStringLiteral("The %1 %2 is not used: %3; %4.")
        .arg(QLatin1String(kind), m_path, reason(), QLatin1String(instead));
}

} // namespace core
