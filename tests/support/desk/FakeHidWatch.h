#pragma once

#include "platform/hid/HidWatch.h"

namespace support::desk {

// A device watch the test drives: watching or not (a system without device reports), and a report
// when the test says a device came or went.
class FakeHidWatch : public platform::HidWatch
{
    Q_OBJECT

public:
    explicit FakeHidWatch(bool watching)
        : m_watching(watching)
    {
    }

    bool isWatching() const override { return m_watching; }
    void report() { emit devicesChanged(); }

private:
    bool m_watching;
};

} // namespace support::desk
