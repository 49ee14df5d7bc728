#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSessionManager;
class QSocketNotifier;

namespace platform {

// Turns the ways a desktop session asks a program to end into one signal.
class EndSessionSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~EndSessionSource() override = default;

    // Empty when every watcher was set up; otherwise what failed, for the log.
    QStringList setupErrors() const { return m_setupErrors; }

signals:
    void endSessionRequested(const QString& reason);

protected:
    QStringList m_setupErrors;
};

// Linux: SIGTERM and SIGHUP (through a self-pipe, so the handler only writes one byte),
// logind's PrepareForShutdown(true) on the system bus, the X session manager's
// commitDataRequest, and the end of the X display under the program. Only one instance may exist
// at a time, because signal handlers are process-wide.
class LinuxEndSessionSource : public EndSessionSource
{
    Q_OBJECT

public:
    explicit LinuxEndSessionSource(QObject* parent = nullptr);
    ~LinuxEndSessionSource() override;

private slots:
    void onSignalPipeActivated();
    void onPrepareForShutdown(bool starting);
    void onCommitDataRequest(QSessionManager& manager);

private:
    void watchSignals();
    void watchLogind();
    void watchSessionManager();
    void watchDisplay();

    QSocketNotifier* m_notifier = nullptr;
    bool m_signalsInstalled = false;
};

std::unique_ptr<EndSessionSource> createEndSessionSource();

} // namespace platform
