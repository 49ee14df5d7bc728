/*
 * Starts the given number of shell processes, each spinning in an endless loop, and kills and
 * waits for all of them on destruction.
 */
#include "support/BusyLoad.h"

namespace support {

BusyLoad::BusyLoad(int processes)
{
    for (int i = 0; i < processes; ++i) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        // A process that does not start within 30 s is dropped, so fewer than requested may run.
        if (process->waitForStarted(30000))
            m_processes.push_back(std::move(process));
    }
}

BusyLoad::~BusyLoad()
{
    for (const auto& process : m_processes) {
        process->kill();
        process->waitForFinished(30000);
    }
}

} // namespace support
