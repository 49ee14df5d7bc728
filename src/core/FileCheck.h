#pragma once

#include <QString>
#include <QtGlobal>

namespace core {

// Size limits for the files the program reads whole, far above anything they hold in use: a
// larger file is a mistake (or a device) and would only cost memory and time.
constexpr qint64 kTextFileLimit = qint64(1) << 20;    // the INI and XML files
constexpr qint64 kSurveysFileLimit = qint64(4) << 20; // surveys.xml, which holds texts
constexpr qint64 kDataFileLimit = qint64(16) << 30;   // the user's data file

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

    FileCheck(const QString& path, qint64 sizeLimit, bool writable = false);

    bool isUsable() const { return m_result == Result::Usable; }
    bool isMissing() const { return m_result == Result::Missing; }
    bool isUnusable() const { return m_result == Result::Unusable; }
    const QString& path() const { return m_path; }

    // Why the file cannot be used, for the log and for a box; empty when it is usable or missing.
    QString reason() const;
    // The translated reason as a sentence of its own, for a line of a box.
    QString translatedSentence() const;
    // "The <kind> <path> is not used: <reason>; <instead>." for the log.
    QString line(const char* kind, const char* instead) const;

private:
    QString reasonText(bool translated) const;

    QString m_path;
    Result m_result = Result::Usable;
    const char* m_reason = nullptr;
    QString m_argument;
};

} // namespace core
