#pragma once

#include "platform/file/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QFile;
class QFileInfo;

namespace core {

// Size limits for the files the program reads whole, far above anything they hold in use: a
// larger file is a mistake (or a device) and would only cost memory and time.
constexpr qint64 kTextFileLimit = qint64(1) << 20;         // the INI and XML files
constexpr qint64 kSurveysFileLimit = qint64(4) << 20;      // surveys.xml, which holds texts
constexpr qint64 kDataFileLimit = qint64(16) << 30;        // the user's data file
constexpr qint64 kResourceFileLimit = qint64(16) << 20;    // the installation's pictures (pta.qrc)
constexpr qint64 kTranslationFileLimit = qint64(16) << 20; // a translation (.qm)

// Whether a file the program reads can be read without blocking or swallowing memory: a regular
// file, or a link to one, within the size limit of its kind, that this user may read (and write,
// where the program writes it). Pipes and devices block a reader or never end.
class FileCheck
{
public:
    enum class Result
    {
        Usable,
        Missing,
        Unusable
    };

    // How a file to be written is written: by a new file that takes its place, or where it is.
    enum class Writing
    {
        ByReplacing,
        InPlace
    };

    // Looks at the file only; it is not opened. A file to be written by replacing must also be one
    // a new file can take the place of: its folder (that of the file a link leads to) must take new
    // files. One written in place needs only its own rights.
    FileCheck(const QString& path, qint64 sizeLimit, bool writable = false, Writing writing = Writing::ByReplacing);

    // Opens the file for reading as it checks it, and then checks the open file again: whatever is
    // put at the path after the first look is refused all the same, and the open never waits.
    // When usable, file() is open and reads the very file that was checked.
    static FileCheck openForReading(const QString& path, qint64 sizeLimit,
                                    platform::Links links = platform::Links::Follow);
    // The same for appending to a file, which is made (0600) when missing (Missing: its folder is).
    // With links refused, a link at the path is refused whatever it leads to.
    static FileCheck openForAppending(const QString& path, platform::Links links = platform::Links::Follow);

    bool isUsable() const { return m_result == Result::Usable; }
    bool isMissing() const { return m_result == Result::Missing; }
    bool isUnusable() const { return m_result == Result::Unusable; }
    const QString& path() const { return m_path; }

    // The open file of openForReading and openForAppending when usable, else null.
    QFile* file() const { return m_file.get(); }
    // Reads the open file whole. False, and the file unusable, when it cannot be read or has grown
    // past its limit since it was opened.
    bool readAll(QByteArray& content);

    // Why the file cannot be used, for the log and for a box; empty when it is usable or missing.
    QString reason() const;
    // The translated reason as a sentence of its own, for a line of a box.
    QString translatedSentence() const;
    // "The <kind> <path> is not used: <reason>; <instead>." for the log.
    QString line(const char* kind, const char* instead) const;

    // Test seam: runs with the path after every look at a file, before any open that follows it;
    // a test puts another file in its place there. Empty: nothing runs.
    static void setCheckedHook(std::function<void(const QString&)> hook);

private:
    FileCheck() = default;
    QString reasonText(bool translated) const;
    void checkFolderWritable(const QFileInfo& file);
    void refuse(const char* reason, const QString& argument = QString());
    void takeOpened(const platform::OpenedFile& opened, bool appending, platform::Links links);

    QString m_path;
    Result m_result = Result::Usable;
    const char* m_reason = nullptr;
    QString m_argument;
    qint64 m_sizeLimit = 0;
    std::shared_ptr<QFile> m_file;
};

} // namespace core
