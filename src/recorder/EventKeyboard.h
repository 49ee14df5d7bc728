#pragma once

#include "recorder/Event.h"

#include <QMetaType>

namespace recorder {

// A key going down (down 1, also for each auto-repeat) or up (down 0). The key is a code of the
// key-name table (Windows virtual-key numbering), 0 for a key the table has no code for.
class EventKeyboard : public Event
{
public:
    EventKeyboard(quint16 key, quint16 down);

    quint16 key() const { return m_key; }
    quint16 down() const { return m_down; }

private:
    quint16 m_key;
    quint16 m_down;
};

using EventKeyboardPtr = std::shared_ptr<EventKeyboard>;

} // namespace recorder

Q_DECLARE_METATYPE(recorder::EventKeyboardPtr)
