#pragma once

#include "platform/network/NetworkLocation.h"
#include "platform/session/EndSession.h"
#include "platform/session/RemoteSession.h"

#include <QMap>
#include <memory>

namespace support {

// Remote-session probe whose answer the test sets (shared so the test keeps a handle
// after handing the probe to the environment), as on a system where a session can become remote;
// or, made fixed, one whose answer holds for the session, as on Linux.
class FakeRemoteSession : public platform::RemoteSessionProbe
{
public:
    explicit FakeRemoteSession(std::shared_ptr<bool> remote, bool canChange = true)
        : m_remote(std::move(remote))
        , m_canChange(canChange)
    {
    }
    bool isRemote() override
    {
        ++m_reads;
        return *m_remote;
    }
    bool canChange() const override { return m_canChange; }
    int reads() const { return m_reads; }

private:
    std::shared_ptr<bool> m_remote;
    bool m_canChange;
    int m_reads = 0;
};

// End-of-session source the test triggers.
class FakeEndSession : public platform::EndSessionSource
{
    Q_OBJECT

public:
    using EndSessionSource::EndSessionSource;
    void request(const QString& reason) { emit endSessionRequested(reason); }
    void addSetupError(const QString& error) { m_setupErrors << error; }
};

// Maps "//server/share" (case-insensitive) to a local folder.
class FakeShareResolver : public platform::ShareResolver
{
public:
    void mount(const QString& share, const QString& folder) { m_mounts.insert(share.toLower(), folder); }
    QString resolve(const QString& location) const override;

private:
    QMap<QString, QString> m_mounts;
};

} // namespace support
