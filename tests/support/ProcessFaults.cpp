/*
 * Helpers that make child processes fail or differ in controlled ways. LimitedProcess and
 * MachineProcess override QProcess::setupChildProcess, which runs in the child between fork and
 * exec. There they cap the address space, or enter new UTS and mount namespaces, switch user and
 * install a seccomp filter, exiting with 126 when a step fails. The free functions find or make a
 * normal user, chown a tree, probe for namespace support, give a pid that has ended, read the
 * machine id, count strace calls and read VmSize. StoppedLockHolder freezes a helper with SIGSTOP
 * once it reports the lock.
 */
#include "support/ProcessFaults.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
// The value is compared with seccomp_data.arch. Only x86_64 and aarch64 define it; elsewhere
// canRefuseUnnamedFiles() is false and the filter is left out.
#define POSTURA_TEST_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define POSTURA_TEST_AUDIT_ARCH AUDIT_ARCH_AARCH64
#endif

#include <csignal>

namespace support {

void LimitedProcess::setupChildProcess()
{
    // With no limit set, nothing changes. Otherwise the soft and hard limits are both set to limit
    // bytes, so the child cannot raise the soft limit later.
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

TestUser normalUser(QString& why)
{
    TestUser user;
    const auto take = [&user](const struct passwd* entry) {
        user.valid = true;
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
        user.name = QString::fromLocal8Bit(entry->pw_name);
    };
    // Not root: the test already runs as a normal user, so that user is returned and no account is
    // made.
    if (::geteuid() != 0) {
        if (const struct passwd* self = ::getpwuid(::geteuid()))
            take(self);
        else
            why = QStringLiteral("This process's user has no entry in the user database.");
        return user;
    }
    // A fixed name, so later runs reuse the same account.
    const QByteArray name = "postura-tester";
    if (!::getpwnam(name.constData())) {
        QProcess add;
        add.start(QStringLiteral("useradd"),
                  {QStringLiteral("--no-create-home"), QStringLiteral("--user-group"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(name)});
        // Another test may make it at the same moment: whichever made it, it is there now.
        if (!add.waitForStarted(30000))
            why = QStringLiteral("useradd is needed to make a normal user for the test.");
        add.waitForFinished(60000);
    }
    // The lookup decides success, not useradd's exit code. A reason set when useradd did not start
    // is kept.
    if (const struct passwd* entry = ::getpwnam(name.constData()))
        take(entry);
    else if (why.isEmpty())
        why = QStringLiteral("No normal user \"%1\" could be made.").arg(QString::fromLatin1(name));
    return user;
}

bool giveTo(const QString& path, const TestUser& user)
{
    // lchown changes links themselves, not what they point to. lchown runs before "&& given", so
    // each entry is tried even after one has failed; given stays false after any failure.
    bool given = ::lchown(QFile::encodeName(path).constData(), user.uid, user.gid) == 0;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        given = ::lchown(QFile::encodeName(it.next()).constData(), user.uid, user.gid) == 0 && given;
    return given;
}

bool canNameMachine()
{
    // Runs /bin/true with a host name of its own and /etc/machine-id bound over itself. Exit code
    // 0 means unshare, sethostname and the bind mount all worked; 126 means one of them failed.
    MachineProcess named;
    named.hostName = QStringLiteral("postura-test");
    named.machineIdFile = QStringLiteral("/etc/machine-id");
    named.start(QStringLiteral("/bin/true"), QStringList());
    return named.waitForFinished(30000) && named.exitStatus() == QProcess::NormalExit && named.exitCode() == 0;
}

void MachineProcess::setupChildProcess()
{
    // Namespaces and mounts come first, while the child still has the privilege they need; then
    // the user switch; then the filter.
    if (!hostName.isEmpty()) {
        const QByteArray name = hostName.toLocal8Bit();
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(name.constData(), size_t(name.size())) != 0)
            ::_exit(126);
    }
    if (!machineIdFile.isEmpty()) {
        // The bind stays in this process's namespace: the computer's own file is untouched.
        const QByteArray file = QFile::encodeName(machineIdFile);
        // Making / recursively private first keeps the bind from spreading to the parent's mounts
        // through shared propagation.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(file.constData(), "/etc/machine-id", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(126);
    }
    if (user.valid && ::geteuid() != user.uid) {
        // Supplementary groups and the group go before the uid, since once setuid drops root the
        // process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
            ::_exit(126);
    }
    if (unnamedFiles)
        return;
#ifdef POSTURA_TEST_AUDIT_ARCH
    // The flag word of openat (and of open, where the architecture has it) with the bit that only
    // O_TMPFILE sets; everything else is allowed.
    constexpr unsigned unnamed = __O_TMPFILE & ~O_DIRECTORY;
    // Walk: a foreign arch is allowed (2). openat jumps to load args[2], its flags (8). open loads
    // args[1] (6) and skips the other load (7). Any other call jumps to allow (11). JSET (9)
    // returns EOPNOTSUPP (10) when the bit is set, else allows (11).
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
    // The length is the number of instructions in the array.
    struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};
    // NO_NEW_PRIVS lets a process without privilege install the filter; if either prctl fails,
    // control falls through to _exit(126).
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
    // The pid is read while the child runs and returned only after waitForFinished has collected
    // it; -1 when it does not start or end within 30 s.
    const qint64 id = ended.processId();
    return ended.waitForFinished(30000) ? id : -1;
}

QString computerInFileNames(const QString& machineIdFile)
{
    QFile file(machineIdFile.isEmpty() ? QStringLiteral("/etc/machine-id") : machineIdFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray id = file.readAll().trimmed();
    // An id counts only if it is 32 lowercase hex characters and not all zeros; uppercase letters
    // or an empty file give an empty string.
    if (id.size() != 32 || id == QByteArray(32, '0'))
        return QString();
    for (const char c : id) {
        if ((c < '0' || c > '9') && (c < 'a' || c > 'f'))
            return QString();
    }
    return QString::fromLatin1(id);
}

StoppedLockHolder::StoppedLockHolder(const QString& program, const QString& settingsPath,
                                     const QProcessEnvironment& environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.start(program, {QStringLiteral("hold"), settingsPath});
    // Holding only when the first output read is exactly "held\n" and SIGSTOP was delivered;
    // output that arrives in two pieces gives false.
    m_holding = m_process.waitForReadyRead(60000) && m_process.readAllStandardOutput() == "held\n" &&
                ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP) == 0;
}

StoppedLockHolder::~StoppedLockHolder()
{
    // SIGKILL ends even a stopped process, so it needs no SIGCONT first.
    m_process.kill();
    m_process.waitForFinished(60000);
}

QString strace()
{
    // Searched in PATH.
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
        // With strace -f each line starts with the pid of the thread; the first line's pid is
        // taken as the main thread.
        const QByteArray pid = line.left(line.indexOf(' '));
        if (main.isEmpty())
            main = pid;
        // A call another thread interrupted goes on in a second line; it is one call.
        if (pid != main || line.contains("resumed>") || line.contains("+++") || line.contains("---"))
            continue;
        // Counts from 1, for the main thread's call lines only: "+++" lines report an exit and
        // "---" lines a signal, not a call. A marker on the third counted line gives 3.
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
