#pragma once

#include <QObject>

namespace state::detail {

// A counting timer in seconds, advanced by the machine's pulse; a limit of 0 means unbounded.
class Timer : public QObject
{
    Q_OBJECT

public:
    Timer(ushort id, QObject* parent)
        : QObject(parent)
        , m_id(id)
    {
    }

    ushort id() const { return m_id; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    quint32 count() const { return m_count; }
    void setCount(quint32 count) { m_count = count; }
    quint32 limit() const { return m_limit; }
    void setLimit(quint32 limit) { m_limit = limit; }

    // A bounded timer stops at its limit.
    void tick()
    {
        if (m_active && (m_limit == 0 || m_count < m_limit))
            ++m_count;
    }
    bool isExpired() const { return m_count >= m_limit; }

private:
    ushort m_id;
    bool m_active = false;
    quint32 m_count = 0;
    quint32 m_limit = 0;
};

} // namespace state::detail
