#include "core/Logger.h"

#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "platform/file/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextStream>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace core {

namespace {
constexpr const char* kDefaultLogFile = "$AppData/pta.log";
constexpr const char* kSystemCategory = "system";
// Lines kept while the log file does not take them (a share that does not answer, a full disk):
// some hundred kilobytes. Those past it are counted, and the count is written once the file
// takes lines again.
constexpr std::size_t kKeptLines = 10000;
// The last lines of a run wait this long for a log file that does not answer, the quit no longer.
constexpr int kCloseWaitMs = 3000;

unsigned flushThreshold(LogLevel level)
{
    return 5u * (static_cast<unsigned>(level) + 1u);
}

// Uncategorised messages always pass; others need the level and a feature that prefixes the category.
template <typename Category>
bool passes(LogLevel level, const Category& category, LogLevel current, const QStringList& features)
{
    if (category.isEmpty())
        return true;
    if (level > current)
        return false;
    for (const QString& feature : features) {
        if (category.startsWith(QStringView(feature)))
            return true;
    }
    return false;
}

// Line breaks and other controls that a text may carry (C0, DEL, C1, the Unicode line and
// paragraph separators).
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

// Messages carry texts from outside (server answers, file contents, paths); escaped, such a text
// can neither start a line of its own in the log nor move the terminal that shows it.
QString escapeControls(const QString& text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return isControl(c.unicode()); });
    if (first == text.cend())
        return text;
    QString escaped = text.left(static_cast<int>(first - text.cbegin()));
    escaped.reserve(text.size() + 8);
    for (auto it = first; it != text.cend(); ++it) {
        const char16_t c = it->unicode();
        if (!isControl(c))
            escaped += *it;
        else if (c == '\n')
            escaped += QLatin1String("\\n");
        else if (c == '\r')
            escaped += QLatin1String("\\r");
        else if (c == '\t')
            escaped += QLatin1String("\\t");
        else if (c <= 0x7f)
            escaped += QStringLiteral("\\x%1").arg(static_cast<uint>(c), 2, 16, QLatin1Char('0'));
        else
            escaped += QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    }
    return escaped;
}

QString formatEntry(const LogEntry& entry)
{
    if (entry.message.isEmpty())
        return QString();
    return QStringLiteral("%1 [%2] ").arg(entry.timestamp.toString(Qt::ISODate), logLevelName(entry.level)) +
           QStringLiteral("%1: %2").arg(escapeControls(entry.category), escapeControls(entry.message));
}

void reportUnusableLog(const QString& path, const QString& reason)
{
    const QString line =
        QStringLiteral("postura: the log file %1 is not used: %2; log entries are kept until it takes them.\n");
    std::fputs(line.arg(path, reason).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

std::atomic<Logger_*> routedLogger{nullptr};
QtMessageHandler qtHandler = nullptr;

LogLevel qtMessageLevel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtInfoMsg:
        return LogLevel::System;
    case QtWarningMsg:
    case QtCriticalMsg:
    case QtFatalMsg:
        return LogLevel::Error;
    }
    return LogLevel::Error;
}

// Set while this thread is in the logger: a message Qt gives from there (a warning of the log's
// own file calls) must not come back into it.
thread_local bool inLogger = false;

struct InLogger
{
    InLogger() { inLogger = true; }
    ~InLogger() { inLogger = false; }
};

QString qtCategory(const char* name)
{
    // Qt's unnamed category is "default": its messages are simply Qt's.
    const QLatin1String category(name ? name : "");
    if (category.isEmpty() || category == QLatin1String("default"))
        return QStringLiteral("qt");
    if (category.startsWith(QLatin1String("qt")))
        return QString(category);
    return QStringLiteral("qt.") + category;
}

void routeQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Logger_* logger = routedLogger.load();
    if (!logger || inLogger || logger->isClosed()) {
        qtHandler(type, context, message);
        return;
    }
    {
        const InLogger inside;
        logger->log(qtMessageLevel(type), qtCategory(context.category), message);
    }
    // Qt ends the process after this: the line goes to standard error as well, and the log gets
    // its short chance.
    if (type == QtFatalMsg) {
        qtHandler(type, context, message);
        logger->close();
    }
}
} // namespace

// What waits for the log's thread, and what that thread found at its last write.
struct Logger_::Output
{
    QMutex mutex;
    QString path;
    std::vector<QString> lines;
    // The errors among them logged while the file took lines, as standard error would show them: a
    // caller told that the log took its line says nothing there itself, so a write that fails says
    // these there instead.
    std::vector<QString> errors;
    // Lines not kept since the file last took lines.
    quint64 lost = 0;
    bool scheduled = false;
    bool lastWriteOk = true;
    // Said once until the log can be written again: every write would say it anew.
    bool reportedUnusable = false;
    // Removed before the first write: autoclear.
    bool clear = false;
};

// The tags stay in English whatever the language: the messages beside them are English too.
QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Error:
        return QStringLiteral("ERROR");
    case LogLevel::System:
        return QStringLiteral("SYSTEM");
    case LogLevel::Debug:
        return QStringLiteral("DEBUG");
    case LogLevel::Trace:
        return QStringLiteral("TRACE");
    }
    return QStringLiteral("UNKNOWN");
}

Logger_& Logger_::instance()
{
    static Logger_ logger;
    return logger;
}

Logger_::Logger_(const QString& configurationFilePath)
    : m_output(std::make_shared<Output>())
    , m_configurationFilePath(configurationFilePath)
{
    m_levelNames.insert(QStringLiteral("ERROR"), LogLevel::Error);
    m_levelNames.insert(QStringLiteral("SYSTEM"), LogLevel::System);
    m_levelNames.insert(QStringLiteral("DEBUG"), LogLevel::Debug);
    m_levelNames.insert(QStringLiteral("TRACE"), LogLevel::Trace);
}

Logger_::~Logger_()
{
    Logger_* self = this;
    if (routedLogger.compare_exchange_strong(self, nullptr))
        qInstallMessageHandler(qtHandler);
    if (!isClosed()) {
        keepPreviousLog();
        close();
    }
}

QString Logger_::defaultConfigurationFilePath()
{
    QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("ptalog.xml");
}

void Logger_::configure()
{
    const InLogger inside;
    QMutexLocker lock(&m_mutex);
    m_features.clear();
    // Only the folder of the log in use is made, never that of a default the configuration replaces.
    QString logFile = QString::fromLatin1(kDefaultLogFile);
    m_level = LogLevel::System;
    {
        QMutexLocker output(&m_output->mutex);
        m_output->lines.clear();
        m_output->errors.clear();
        m_output->lost = 0;
    }
    m_autoclear = false;

    // Opened so that a pipe cannot block the start, and read from what was checked; a missing file
    // is refused by the start-up check.
    FileCheck check = FileCheck::openForReading(m_configurationFilePath, kTextFileLimit);
    QByteArray content;
    const bool read = check.isUsable() && check.readAll(content);
    if (check.isUnusable())
        reportUnusableConfiguration(check.reason());
    if (read) {
        bool configured = false;
        QXmlStreamReader xml(content);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto attributes = xml.attributes();
            if (xml.name() == QLatin1String("logging")) {
                const QString fileName = attributes.value(QLatin1String("filename")).toString();
                logFile = fileName;
                const QString level = attributes.value(QLatin1String("level")).toString().toUpper();
                const auto found = m_levelNames.constFind(level);
                if (found != m_levelNames.constEnd())
                    m_level = found.value();
                m_autoclear = attributes.value(QLatin1String("autoclear")).toString().toUpper() == QLatin1String("YES");
                configured = true;
            } else if (xml.name() == QLatin1String("feature")) {
                const QString name = attributes.value(QLatin1String("name")).toString();
                if (!name.isEmpty())
                    m_features.append(name);
            }
        }
        if (xml.hasError())
            reportUnreadableConfiguration(xml, configured);
    }

    // Its folder is made by the first write: a start that hands over, or ends on its command line,
    // writes nothing and makes nothing.
    m_logFilePath = logFile.isEmpty() ? QString() : Environment_::instance().expandVariables(logFile, false);

    // Whether this process may clear the log is known only after the instance check.
    m_clearPending = m_autoclear && !m_logFilePath.isEmpty();
    QMutexLocker output(&m_output->mutex);
    m_output->path = m_logFilePath;
    m_output->clear = false;
}

void Logger_::clearPreviousLog()
{
    QMutexLocker lock(&m_mutex);
    if (m_clearPending) {
        // Removed on the log's thread, before the run's first line: the file may be on a share.
        QMutexLocker output(&m_output->mutex);
        m_output->clear = true;
        if (!m_output->scheduled) {
            m_output->scheduled = true;
            run(Location::Log, [output = m_output]() { write(output); });
        }
    }
    m_clearPending = false;
    m_undecided = false;
    flushLocked();
}

void Logger_::keepPreviousLog()
{
    QMutexLocker lock(&m_mutex);
    m_clearPending = false;
    m_undecided = false;
}

void Logger_::holdUntilDecided()
{
    QMutexLocker lock(&m_mutex);
    m_undecided = true;
}

void Logger_::handOver()
{
    QMutexLocker lock(&m_mutex);
    // What the start found so far (the locations, say) the running instance has logged itself.
    {
        QMutexLocker output(&m_output->mutex);
        m_output->lines.clear();
        m_output->errors.clear();
        m_output->lost = 0;
    }
    m_clearPending = false;
    m_undecided = false;
    m_handedOver = true;
}

void Logger_::reportError(const LogEntry& entry) const
{
    const QString line = QStringLiteral("postura: %1: %2\n").arg(entry.category, entry.message);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void Logger_::reportUnreadableConfiguration(const QXmlStreamReader& xml, bool configured) const
{
    // The log itself cannot carry this: without its configuration it writes next to nothing.
    const QString line =
        configured
            ? QStringLiteral("postura: the log configuration %1 could not be read past line %2 (%3); the rest of "
                             "it is ignored.\n")
            : QStringLiteral("postura: the log configuration %1 could not be read (%3, line %2); logging keeps "
                             "its defaults (level SYSTEM, no components).\n");
    std::fputs(line.arg(m_configurationFilePath, QString::number(xml.lineNumber()), xml.errorString())
                   .toLocal8Bit()
                   .constData(),
               stderr);
    std::fflush(stderr);
}

void Logger_::reportUnusableConfiguration(const QString& reason) const
{
    const QString line = QStringLiteral("postura: the log configuration %1 is not used: %2; logging keeps its defaults "
                                        "(level SYSTEM, no components).\n");
    std::fputs(line.arg(m_configurationFilePath, reason).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

bool Logger_::accepts(LogLevel level, QLatin1String category) const
{
    QMutexLocker lock(&m_mutex);
    return !m_closed && passes(level, category, m_level, m_features);
}

void Logger_::log(LogLevel level, const QString& category, const QString& message)
{
    const InLogger inside;
    QMutexLocker lock(&m_mutex);
    if (m_closed || !passes(level, category, m_level, m_features))
        return;

    LogEntry entry{QDateTime::currentDateTime(), category.isEmpty() ? QString::fromLatin1(kSystemCategory) : category,
                   level, message, QString()};
    if (m_handedOver) {
        if (level == LogLevel::Error)
            reportError(entry);
        return;
    }
    QString line = formatEntry(entry);
    {
        QMutexLocker output(&m_output->mutex);
        if (m_output->lines.size() < kKeptLines)
            m_output->lines.push_back(std::move(line));
        else
            ++m_output->lost;
        if (level == LogLevel::Error && m_output->lastWriteOk)
            m_output->errors.push_back(QStringLiteral("postura: %1\n").arg(message));
    }
    // ">=" so that lowering the level below the current count cannot stop automatic flushing.
    if (++m_bufferedCount >= flushThreshold(m_level)) {
        m_bufferedCount = 0;
        flushLocked();
    }
}

bool Logger_::flush()
{
    QMutexLocker lock(&m_mutex);
    return flushLocked();
}

void Logger_::close()
{
    {
        QMutexLocker lock(&m_mutex);
        m_clearPending = false;
        m_undecided = false;
        flushLocked();
        m_closed = true;
    }
    // The only wait for the log's thread, at the end of a run, and a short one.
    if (!executor(Location::Log).waitForDone(kCloseWaitMs)) {
        const QString line = QStringLiteral("postura: the log file %1 does not answer; the last lines of the run are "
                                            "not written to it.\n");
        std::fputs(line.arg(logFilePath()).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}

bool Logger_::isClosed() const
{
    QMutexLocker lock(&m_mutex);
    return m_closed;
}

bool Logger_::flushLocked()
{
    QMutexLocker output(&m_output->mutex);
    // Until then the entries wait: written now, they would be cleared with the previous log, or
    // land in the log of the instance this process hands over to.
    if (m_output->lines.empty() || m_clearPending || m_undecided || m_handedOver || m_closed)
        return m_output->lastWriteOk;
    // One write waits at most: it takes all that waits when it runs.
    if (!m_output->scheduled) {
        m_output->scheduled = true;
        run(Location::Log, [output = m_output]() { write(output); });
    }
    return m_output->lastWriteOk;
}

void Logger_::write(const std::shared_ptr<Output>& output)
{
    const InLogger inside;
    // What comes while a write runs is taken by the next round, not by another call.
    while (writeOnce(*output)) {
    }
}

bool Logger_::writeOnce(Output& output)
{
    std::vector<QString> lines;
    std::vector<QString> errors;
    quint64 lost = 0;
    QString path;
    bool clear = false;
    {
        QMutexLocker lock(&output.mutex);
        if (output.lines.empty() && output.lost == 0 && !output.clear) {
            output.scheduled = false;
            return false;
        }
        lines.swap(output.lines);
        errors.swap(output.errors);
        lost = output.lost;
        path = output.path;
        clear = output.clear;
        output.clear = false;
    }
    if (clear && QFile::exists(path))
        QFile::remove(path);
    if (lines.empty() && lost == 0)
        return true;
    if (path.isEmpty()) {
        // No file is configured: nothing is ever written.
        QMutexLocker lock(&output.mutex);
        output.lastWriteOk = false;
        output.lost = 0;
        return true;
    }
    if (lost > 0) {
        const LogEntry entry{QDateTime::currentDateTime(), QStringLiteral("core"), LogLevel::Error,
                             QStringLiteral("%1 log lines could not be written to %2 while it did not take them; "
                                            "they are lost.")
                                 .arg(lost)
                                 .arg(path),
                             QString()};
        lines.push_back(formatEntry(entry));
    }
    // A pipe or a device in the log's place would block this write or swallow it; a link there
    // would have the log appended to whatever file it leads to.
    FileCheck check = FileCheck::openForAppending(path, platform::Links::Refuse);
    if (check.isMissing() && platform::makePrivateFolders(QFileInfo(path).absolutePath()))
        check = FileCheck::openForAppending(path, platform::Links::Refuse);
    bool written = false;
    if (check.isUsable()) {
        QTextStream out(check.file());
        for (const QString& line : lines)
            out << line << '\n';
        out.flush();
        written = out.status() == QTextStream::Ok && check.file()->error() == QFileDevice::NoError;
    }

    QMutexLocker lock(&output.mutex);
    output.lastWriteOk = written;
    if (written) {
        output.lost -= lost;
        output.reportedUnusable = false;
        return true;
    }
    for (const QString& error : errors)
        std::fputs(error.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    if (!output.reportedUnusable && !check.isUsable()) {
        reportUnusableLog(path, check.isMissing() ? QStringLiteral("its folder does not exist") : check.reason());
        output.reportedUnusable = true;
    }
    // Kept for the next write, before what came meanwhile; the count is made anew then.
    if (lost > 0)
        lines.pop_back();
    lines.insert(lines.end(), std::make_move_iterator(output.lines.begin()),
                 std::make_move_iterator(output.lines.end()));
    if (lines.size() > kKeptLines) {
        output.lost += lines.size() - kKeptLines;
        lines.resize(kKeptLines);
    }
    output.lines.swap(lines);
    // Tried again with the next batch, not at once.
    output.scheduled = false;
    return false;
}

void Logger_::setLevel(LogLevel level)
{
    QMutexLocker lock(&m_mutex);
    m_level = level;
}

QString Logger_::logFilePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_logFilePath;
}

LogLevel Logger_::level() const
{
    QMutexLocker lock(&m_mutex);
    return m_level;
}

QStringList Logger_::features() const
{
    QMutexLocker lock(&m_mutex);
    return m_features;
}

QString Logger_::configurationFilePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_configurationFilePath;
}

void Logger_::setConfigurationFilePath(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    m_configurationFilePath = path;
}

void Logger_::routeQtMessages()
{
    Logger_* none = nullptr;
    if (routedLogger.compare_exchange_strong(none, this))
        qtHandler = qInstallMessageHandler(routeQtMessage);
}

} // namespace core
