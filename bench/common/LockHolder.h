#pragma once

#include <QProcess>
#include <QString>

namespace bench {

// The command-line option that makes a benchmark the other process of LockHolder.
constexpr const char* kHoldLockOption = "--hold-lock";

// The other process: the benchmark started again with the lock option, the path and the mode. It
// takes the lock ("EXCLUSIVE" keeps readers out too, "IMMEDIATE" only writers), says "locked" and
// holds it until its input closes. A main hands it its arguments when argv[1] is the option.
int holdLock(int argc, char** argv);
bool isHoldLockCall(int argc, char** argv);

// Another process holding the data file locked for the life of the object, or until released.
class LockHolder
{
public:
    LockHolder(const QString& path, const QString& mode);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool isLocked() const { return m_locked; }
    void release();

private:
    QProcess m_process;
    bool m_locked = false;
};

} // namespace bench
