#include "support/ProcessFaults.h"

#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
#define POSTURA_TEST_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define POSTURA_TEST_AUDIT_ARCH AUDIT_ARCH_AARCH64
#endif

#include <csignal>

namespace support {

void LimitedProcess::setupChildProcess()
{
    if (limit == RLIM_INFINITY)
        return;
    const struct rlimit space = {limit, limit};
    ::setrlimit(RLIMIT_AS, &space);
}

bool canRefuseUnnamedFiles()
{
#ifdef POSTURA_TEST_AUDIT_ARCH
    return true;
#else
    return false;
#endif
}

bool canNameMachine()
{
    MachineProcess named;
    named.hostName = QStringLiteral("postura-test");
    named.start(QStringLiteral("/bin/true"), QStringList());
    return named.waitForFinished(30000) && named.exitStatus() == QProcess::NormalExit && named.exitCode() == 0;
}

void MachineProcess::setupChildProcess()
{
    if (!hostName.isEmpty()) {
        const QByteArray name = hostName.toLocal8Bit();
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(name.constData(), size_t(name.size())) != 0)
            ::_exit(126);
    }
    if (unnamedFiles)
        return;
#ifdef POSTURA_TEST_AUDIT_ARCH
    // The flag word of openat (and of open, where the architecture has it) with the bit that only
    // O_TMPFILE sets; everything else is allowed.
    constexpr unsigned unnamed = __O_TMPFILE & ~O_DIRECTORY;
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, POSTURA_TEST_AUDIT_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 3, 0),
#ifdef __NR_open
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_open, 0, 5),
#else
        BPF_JUMP(BPF_JMP | BPF_JA, 5, 0, 0),
#endif
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JA, 1, 0, 0),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0)
        return;
#endif
    ::_exit(126);
}

qint64 endedProcessId()
{
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), QStringList());
    if (!ended.waitForStarted(30000))
        return -1;
    const qint64 id = ended.processId();
    return ended.waitForFinished(30000) ? id : -1;
}

QString hostNameInFileNames(const QString& hostName)
{
    const QString name = hostName.isEmpty() ? QSysInfo::machineHostName() : hostName;
    return QString::fromLatin1(name.toLocal8Bit().toPercentEncoding(QByteArray(), "~"));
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
