#pragma once

#include <QProcess>
#include <memory>
#include <vector>

namespace support {

// Busy processes for as long as it lives: a loaded machine, on which a program reads its events
// late. None when `processes` is 0.
class BusyLoad
{
public:
    explicit BusyLoad(int processes);
    ~BusyLoad();
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace support
