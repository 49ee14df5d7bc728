#pragma once

#include "sync/FileCopy.h"

#include <QString>
#include <QThread>

namespace sync {

// One push of the data file to the collection folder, on a thread of its own: every call into the
// collection folder, and into the data folder where that is a share, can wait for a server that
// does not answer, and the GUI thread must never wait with it.
class DataPush : public QThread
{
    Q_OBJECT

public:
    // remoteLocation is the collection folder as configured; it is resolved to its mount here.
    DataPush(const QString& dataFile, const QString& remoteLocation, const QString& userId, bool pushTaken);

    // Valid once finished() has been emitted.
    bool succeeded() const { return m_succeeded; }
    bool pushed() const { return m_succeeded && (m_pushTaken || m_collected.rows == 0); }
    const QString& remoteLocation() const { return m_remoteLocation; }
    const QString& userId() const { return m_userId; }
    const QString& target() const { return m_target; }
    const QString& error() const { return m_error; }
    const file::Collected& collected() const { return m_collected; }

protected:
    void run() override;

private:
    const QString m_dataFile;
    const QString m_remoteLocation;
    const QString m_userId;
    const bool m_pushTaken;
    QString m_target;
    QString m_error;
    file::Collected m_collected;
    bool m_succeeded = false;
};

} // namespace sync
