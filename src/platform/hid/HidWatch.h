#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace platform {

// Tells when HID devices may have come, gone or changed, so that nobody walks the bus to find out.
class HidWatch : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~HidWatch() override = default;

    // False where the system gives no such reports: the caller walks the bus now and then instead.
    virtual bool isWatching() const = 0;

signals:
    void devicesChanged();
};

// Linux: an inotify watch on a device folder for hidraw nodes: made, removed, or given other rights
// (the udev rule's permissions come just after the node). Events arrive through the event loop.
class DevNodeWatch : public HidWatch
{
    Q_OBJECT

public:
    explicit DevNodeWatch(const QString& folder = QStringLiteral("/dev"), QObject* parent = nullptr);
    ~DevNodeWatch() override;

    bool isWatching() const override { return m_fd >= 0; }

private slots:
    void onActivated();

private:
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

// The platform's watch; one that does not watch where the system has none.
std::unique_ptr<HidWatch> createHidWatch();

} // namespace platform
