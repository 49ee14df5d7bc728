/*
 * Stores the two availability flags the fake reports; set replaces both and emits changed so
 * listeners read them again.
 */
#include "support/FakeNotificationArea.h"

namespace support {

FakeNotificationArea::FakeNotificationArea(bool xembed, bool host, QObject* parent)
    : platform::NotificationArea(parent)
    , m_xembed(xembed)
    , m_host(host)
{
}

void FakeNotificationArea::set(bool xembed, bool host)
{
    m_xembed = xembed;
    m_host = host;
    emit changed();
}

} // namespace support
