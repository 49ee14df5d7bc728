#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace support {

// A session bus address that reaches no bus: a program given it connects to none and starts none.
constexpr char kNoSessionBus[] = "unix:path=/dev/null/no-session-bus";

// A throw-away home folder: sets HOME and the XDG folders (runtime folder with mode 0700) for
// the lifetime of the object, and restores nothing, since it lives as long as the test process.
// The session bus is none (kNoSessionBus), for this process and every program it starts.
class TestHome
{
public:
    TestHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Organisation "Korvane", application "Postura", the build's version.
void setApplicationIdentity();

} // namespace support
