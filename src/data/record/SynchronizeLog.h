/*
 * Holds one synchronisation row and a builder that fills a caller-owned row field by field; Status
 * starts at 0 and the texts empty.
 */
#pragma once

#include "data/record/Builder.h"

#include <QDateTime>
#include <QString>

namespace data::record {

// One server synchronisation.
struct SynchronizeLog
{
    QDateTime Timestamp;
    QString Server;
    QString Token;
    int Status = 0;
    QString Message;
};

class SynchronizeLogBuilder : public Builder
{
public:
    explicit SynchronizeLogBuilder(SynchronizeLog* row)
        : m_row(row)
    {
    }

    void setTimestamp(const QDateTime& value) { m_row->Timestamp = value; }
    void setServer(const QString& value) { m_row->Server = value; }
    void setToken(const QString& value) { m_row->Token = value; }
    void setStatus(int value) { m_row->Status = value; }
    void setMessage(const QString& value) { m_row->Message = value; }

private:
    // Not owned; the row must outlive the builder, as every setter writes through it.
    SynchronizeLog* m_row;
};

} // namespace data::record
