#include "support/ProcessFaults.h"

#include <QFile>
#include <QStandardPaths>

#include <csignal>

namespace support {

void LimitedProcess::setupChildProcess()
{
    if (limit == RLIM_INFINITY)
        return;
    const struct rlimit space = {limit, limit};
    ::setrlimit(RLIMIT_AS, &space);
}

StoppedLockHolder::StoppedLockHolder(const QString& program, const QString& settingsPath)
{
    m_process.start(program, {QStringLiteral("hold"), settingsPath});
    m_holding = m_process.waitForReadyRead(60000) && m_process.readAllStandardOutput() == "held\n" &&
                ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP) == 0;
}

StoppedLockHolder::~StoppedLockHolder()
{
    m_process.kill();
    m_process.waitForFinished(60000);
}

QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

int tracedCallNumber(const QString& tracePath, const QByteArray& marker)
{
    QFile file(tracePath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray main;
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray pid = line.left(line.indexOf(' '));
        if (main.isEmpty())
            main = pid;
        // A call another thread interrupted goes on in a second line; it is one call.
        if (pid != main || line.contains("resumed>") || line.contains("+++") || line.contains("---"))
            continue;
        ++count;
        if (line.contains(marker))
            return count;
    }
    return -1;
}

qint64 addressSpaceOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

} // namespace support
