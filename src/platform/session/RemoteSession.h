#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

// Tells whether the interactive session of this process is a remote one.
class RemoteSessionProbe
{
public:
    virtual ~RemoteSessionProbe() = default;
    virtual bool isRemote() = 0;
    // False where the answer holds for the whole session: it is then read once.
    virtual bool canChange() const = 0;
};

// True when DISPLAY names an X server on another host ("host:0"); a local socket (":0",
// "unix:0", a path) or this machine's own name is local.
bool displayIsRemote(const QString& display, const QString& localHostName);

// Linux: logind's Session.Remote for our session (system bus; no bus or no session counts as
// local), or an SSH connection in the environment, or a DISPLAY on another host.
// None of these changes while the session lasts.
class LinuxRemoteSessionProbe : public RemoteSessionProbe
{
public:
    bool isRemote() override;
    bool canChange() const override { return false; }

private:
    bool logindSaysRemote();

    bool m_logindQueried = false;
    bool m_logindRemote = false;
};

std::unique_ptr<RemoteSessionProbe> createRemoteSessionProbe();

} // namespace platform
