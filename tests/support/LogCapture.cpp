/*
 * Sends the global logger's output to a file in a temporary folder by writing a small XML
 * configuration there and reconfiguring the logger. It restores the former configuration path on
 * destruction. Every read, and clear(), first flushes the logger and waits for the log thread, so
 * the file holds what was logged before the call.
 */
#include "support/LogCapture.h"

#include "core/Executor.h"
#include "core/Logger.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QThreadPool>

namespace support {

LogCapture::LogCapture(const QString& level, const QStringList& features)
{
    // With level TRACE and features core and data this builds <log><logging
    // filename=".../test.log" level="TRACE"/><feature name="core"/><feature name="data"/></log>.
    QString xml = QStringLiteral("<log><logging filename=\"%1\" level=\"%2\"/>").arg(logFilePath(), level);
    for (const QString& feature : features)
        xml += QStringLiteral("<feature name=\"%1\"/>").arg(feature);
    xml += QStringLiteral("</log>");
    const QString configuration = m_dir.filePath(QStringLiteral("ptalog.xml"));
    QFile file(configuration);
    if (file.open(QIODevice::WriteOnly))
        file.write(xml.toUtf8());
    file.close();

    core::Logger_& logger = core::Logger_::instance();
    // Saved before the switch so the destructor can point the logger back.
    m_previousConfiguration = logger.configurationFilePath();
    logger.setConfigurationFilePath(configuration);
    logger.configure();
}

namespace {
// The log is written on its own thread: what was logged is in the file once that thread is idle.
void written()
{
    core::Logger_::instance().flush();
    core::executor(core::Location::Log).waitForDone(120000);
}
} // namespace

LogCapture::~LogCapture()
{
    core::Logger_& logger = core::Logger_::instance();
    // Flushes before switching back, so entries still queued end up in the test file and not in
    // the restored log.
    written();
    logger.setConfigurationFilePath(m_previousConfiguration);
    logger.configure();
}

QString LogCapture::logFilePath() const
{
    return m_dir.filePath(QStringLiteral("test.log"));
}

QStringList LogCapture::rawLines() const
{
    written();
    QFile file(logFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

QStringList LogCapture::messages() const
{
    // Strips the first word and the bracketed capital level, so "12:00:01.5 [INFO] core: started"
    // becomes "core: started". A line of another shape is kept whole.
    static const QRegularExpression prefix(QStringLiteral("^\\S+ \\[[A-Z]+\\] "));
    QStringList result;
    for (QString line : rawLines())
        result << line.remove(prefix);
    return result;
}

bool LogCapture::contains(const QString& categoryAndMessage) const
{
    // Matches a whole entry exactly, not part of one.
    return messages().contains(categoryAndMessage);
}

void LogCapture::clear()
{
    written();
    // The file is removed rather than emptied; rawLines() returns an empty list until a log file
    // exists again.
    QFile::remove(logFilePath());
}

} // namespace support
