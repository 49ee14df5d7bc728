#pragma once

#include "platform/tray/NotificationArea.h"

namespace support {

// A notification area whose kinds the test sets; known from the start.
class FakeNotificationArea : public platform::NotificationArea
{
    Q_OBJECT

public:
    explicit FakeNotificationArea(bool xembed = true, bool host = false, QObject* parent = nullptr);

    void start() override {}
    bool isKnown() const override { return true; }
    bool hasStatusNotifierHost() const override { return m_host; }
    bool hasXEmbedArea() const override { return m_xembed; }
    bool askStatusNotifierHost() override { return m_host; }

    // Changes what is there and tells it.
    void set(bool xembed, bool host);

private:
    bool m_xembed;
    bool m_host;
};

} // namespace support
