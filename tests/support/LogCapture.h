#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace support {

// Points core::Logger_ at a private log file with the given level and features, so a test can
// read back exactly what was logged. Lines are returned without the timestamp and level
// ("category: message"), or whole with rawLines().
class LogCapture
{
public:
    explicit LogCapture(const QString& level = QStringLiteral("TRACE"),
                        const QStringList& features = {
                            QStringLiteral("core"), QStringLiteral("data"), QStringLiteral("state"),
                            QStringLiteral("desk"), QStringLiteral("recorder"), QStringLiteral("analysis"),
                            QStringLiteral("gui"), QStringLiteral("sync"), QStringLiteral("surveys")});
    ~LogCapture();

    QString logFilePath() const;
    QStringList rawLines() const; // flushes first
    QStringList messages() const; // "category: message" per entry, empty lines kept as ""
    bool contains(const QString& categoryAndMessage) const;
    void clear();

private:
    QTemporaryDir m_dir;
    QString m_previousConfiguration;
};

} // namespace support
