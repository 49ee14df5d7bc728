#pragma once

#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QXmlStreamReader;

namespace core {

enum class LogLevel : unsigned short
{
    Error = 0,
    System = 1,
    Debug = 2,
    Trace = 3
};

// The translated display name of a level ("ERROR", ... or "UNKNOWN").
QString logLevelName(LogLevel level);

struct LogEntry
{
    QDateTime timestamp;
    QString category;
    LogLevel level = LogLevel::System;
    QString message;
    // The line as written, made when the entry is created: the buffer may be written during
    // static destruction, when Qt can no longer format local times.
    QString line;
};

// Process-wide logger: filters by level and category prefix, buffers accepted entries and appends
// them to the log file in batches. Safe to call from any thread. The file is written on the log's
// own thread, which no caller waits for: a log on a share that stops answering holds no one.
class Logger_
{
public:
    static Logger_& instance();

    explicit Logger_(const QString& configurationFilePath = defaultConfigurationFilePath());
    ~Logger_();
    Logger_(const Logger_&) = delete;
    Logger_& operator=(const Logger_&) = delete;

    static QString defaultConfigurationFilePath();

    void configure();
    // With autoclear configured, the previous log is removed only by the process that goes on to
    // run; one that hands over to a running instance keeps it. Entries wait in memory until one of
    // the two is called (close and the destructor keep the log).
    void clearPreviousLog();
    void keepPreviousLog();
    // Entries wait in memory until the process knows whether it goes on to run (one of the calls
    // above) or only hands over to the instance that runs (handOver).
    void holdUntilDecided();
    // The log is the running instance's: this process writes nothing to it, what waits is dropped,
    // and later errors go to standard error instead.
    void handOver();
    void log(LogLevel level, const QString& category, const QString& message);
    // Has what is buffered written; false when the last write did not reach the log file.
    bool flush();
    // Has what is buffered written and takes no entry after it: what static destructors log once
    // the shutdown line is written must not follow it. Waits a moment for the write, no longer.
    void close();
    bool isClosed() const;
    void setLevel(LogLevel level);

    // Cheap test that lets callers skip building a message that would be dropped.
    bool accepts(LogLevel level, QLatin1String category) const;

    QString logFilePath() const;
    LogLevel level() const;
    QStringList features() const;
    QString configurationFilePath() const;
    void setConfigurationFilePath(const QString& path);

    // Qt's own messages (the SQL driver's, a connection's that does not match) go to this log from
    // now on, under "qt" and Qt's category; before, and once the log is closed, to standard error.
    void routeQtMessages();

private:
    struct Output;
    // What was written is still waited on before it is taken up again: the log's thread.
    static void write(const std::shared_ptr<Output>& output);
    // One round of it: false once nothing waits or the file did not take the lines.
    static bool writeOnce(Output& output);
    bool flushLocked();
    // One line on standard error for a log configuration that is not valid XML.
    void reportUnreadableConfiguration(const QXmlStreamReader& xml, bool configured) const;
    void reportUnusableConfiguration(const QString& reason) const;
    // An error of a process that writes no log.
    void reportError(const LogEntry& entry) const;

    mutable QMutex m_mutex;
    // Shared with the log's thread, whose write may outlast the logger.
    std::shared_ptr<Output> m_output;
    QString m_logFilePath;
    QString m_configurationFilePath;
    QMap<QString, LogLevel> m_levelNames;
    LogLevel m_level = LogLevel::System;
    QStringList m_features;
    unsigned short m_bufferedCount = 0;
    bool m_autoclear = false;
    bool m_clearPending = false;
    bool m_undecided = false;
    bool m_handedOver = false;
    bool m_closed = false;
};

} // namespace core
