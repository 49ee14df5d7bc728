#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <sys/resource.h>
#include <sys/types.h>

namespace support {

// A process whose address space is limited from its start (RLIMIT_AS), when a limit is set.
class LimitedProcess : public QProcess
{
public:
    rlim_t limit = RLIM_INFINITY;

protected:
    void setupChildProcess() override;
};

// A normal user for the tests to run the program as: this process's own user when it is not
// root; as root a user "postura-tester" (made with useradd when there is none yet, and left in
// place). Invalid, with the reason for QSKIP in why, when there is none.
struct TestUser
{
    bool valid = false;
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
};
TestUser normalUser(QString& why);

// Gives the folder and everything below it to the user; false when it cannot.
bool giveTo(const QString& path, const TestUser& user);

// A process as another machine would run it: one on whose file systems no file can be made
// without a name (O_TMPFILE), as on a network file system, where each such open fails with
// EOPNOTSUPP (a seccomp filter); one of another host name (a UTS namespace of its own); one of
// another machine id (a mount namespace of its own, with the given file bound over
// /etc/machine-id). It runs as the given user when there is one. A child in which any of it
// cannot be set ends at once with exit code 126.
class MachineProcess : public QProcess
{
public:
    bool unnamedFiles = true;
    QString hostName;      // this computer's when empty
    QString machineIdFile; // this computer's /etc/machine-id when empty
    TestUser user;         // this process's user when not valid

protected:
    void setupChildProcess() override;
};

// Whether a MachineProcess can refuse unnamed files on this architecture.
bool canRefuseUnnamedFiles();

// Whether a MachineProcess can have a host name and a machine id of its own here (it needs the
// privilege).
bool canNameMachine();

// The id of a process that has ended: no process of this computer runs with it now.
qint64 endedProcessId();

// The machine id in a machine id file (this computer's /etc/machine-id when empty), as the
// temporary files of a write carry it in their names; empty when it holds none.
QString computerInFileNames(const QString& machineIdFile = QString());

// A second instance that holds a settings file's lock and hangs: the given helper program
// ("<program> hold <settings file>") is started, and stopped (SIGSTOP) once it holds the lock;
// killed at the end. The lock is that of the environment's user runtime folder.
class StoppedLockHolder
{
public:
    StoppedLockHolder(const QString& program, const QString& settingsPath,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~StoppedLockHolder();
    StoppedLockHolder(const StoppedLockHolder&) = delete;
    StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

    bool isHolding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};

// strace, or empty when it is not installed.
QString strace();

// The number of the call whose line holds the marker among the calls that a trace of
// "strace -f -y -o <trace>" shows for the traced process's main thread: the "when=" that injects
// a fault into that very call, as strace counts each thread's calls of a kind on its own. -1 when
// no such call was made.
int tracedCallNumber(const QString& tracePath, const QByteArray& marker);

// The VmSize of a running process, in bytes; 0 when it cannot be read.
qint64 addressSpaceOf(qint64 pid);

} // namespace support
