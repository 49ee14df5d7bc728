#pragma once

#include <QObject>
#include <memory>

#include "platform/session/EndSession.h"

namespace core::detail {

// Hears the desktop session's requests to end the program and turns them into shutdown().
// The program never vetoes the end of a session: it only saves and quits.
class SystemSignals : public QObject
{
    Q_OBJECT

public:
    // Without a source the platform's own watcher is used.
    explicit SystemSignals(QObject* parent, std::unique_ptr<platform::EndSessionSource> source = nullptr);
    ~SystemSignals() override;

signals:
    void shutdown();

private slots:
    void onEndSessionRequested(const QString& reason);

private:
    std::unique_ptr<platform::EndSessionSource> m_source;
};

} // namespace core::detail
