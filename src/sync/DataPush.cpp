/*
 * Runs one push of the data file on a thread of its own: run() resolves the collection folder,
 * builds the target <folder><userId>.ptad and hands it to pushDataFile. It leaves the target, the
 * error text, the collected rows and success to be read once the thread has finished.
 */
#include "sync/DataPush.h"

#include "core/Environment.h"

namespace sync {

DataPush::DataPush(const QString& dataFile, const QString& remoteLocation, const QString& userId, bool pushTaken)
    : m_dataFile(dataFile)
    , m_remoteLocation(remoteLocation)
    , m_userId(userId)
    , m_pushTaken(pushTaken)
{
    setObjectName(QStringLiteral("DataPush"));
}

void DataPush::run()
{
    const QString folder = core::Environment_::instance().resolveNetworkPath(m_remoteLocation);
    // Unmounted share: nothing is tried, and succeeded() stays false.
    if (folder.isEmpty()) {
        m_target = QStringLiteral("%1%2.ptad").arg(m_remoteLocation, m_userId);
        m_error = QStringLiteral("%1: not found; the share is not mounted on this computer.").arg(m_target);
        return;
    }
    m_target = QStringLiteral("%1%2.ptad").arg(folder, m_userId);
    QString error;
    m_succeeded = file::pushDataFile(m_dataFile, m_target, error, &m_collected, m_pushTaken);
    if (!m_succeeded)
        m_error = QStringLiteral("%1: %2").arg(m_target, error);
}

} // namespace sync
