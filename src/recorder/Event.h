#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <memory>

namespace recorder {

// The values double as filter masks.
enum class EventType : quint16
{
    Mouse = 1,
    Keyboard = 2,
    Hid = 3
};

// One raw input report, stamped with the local time it arrived. Travels as a shared pointer.
class Event
{
public:
    explicit Event(EventType type);
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventType type() const { return m_type; }
    QDateTime time() const { return m_time; }

private:
    EventType m_type;
    QDateTime m_time;
};

using EventPtr = std::shared_ptr<Event>;

} // namespace recorder
