#pragma once

#include <QObject>

class QTimer;

namespace core {

// A restartable single-shot timer: every start() restarts the full interval, so only the
// last of a burst of starts fires (a debounce).
class DebounceTimer : public QObject
{
    Q_OBJECT

public:
    explicit DebounceTimer(QObject* parent);

    // slot is a SLOT(...) signature.
    bool connect(const QObject* receiver, const char* slot);
    void setInterval(int milliseconds);
    int interval() const;
    void start();
    void stop();
    bool isActive() const;

private:
    QTimer* m_timer;
};

// Calls the SLOT(...) of the receiver from the event loop 1 ms later, after the current call chain.
void invokeLater(const QObject* receiver, const char* slot);

} // namespace core
