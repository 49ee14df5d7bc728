/*
 * Holds one desk event row, all numeric fields starting at 0, and a builder that writes each field
 * straight into a row the caller owns.
 */
#pragma once

#include "data/record/Builder.h"

#include <QDateTime>

namespace data::record {

// One desk event.
struct DeskUse
{
    QDateTime Timestamp;
    unsigned int EventType = 0;
    unsigned int Controller = 0;
    unsigned int Method = 0;
    unsigned int Position = 0;
    unsigned int PositionHeight = 0;
};

class DeskUseBuilder : public Builder
{
public:
    explicit DeskUseBuilder(DeskUse* row)
        : m_row(row)
    {
    }

    void setTimestamp(const QDateTime& value) { m_row->Timestamp = value; }
    void setEventType(unsigned int value) { m_row->EventType = value; }
    void setController(unsigned int value) { m_row->Controller = value; }
    void setMethod(unsigned int value) { m_row->Method = value; }
    void setPosition(unsigned int value) { m_row->Position = value; }
    void setPositionHeight(unsigned int value) { m_row->PositionHeight = value; }

private:
    // Not owned and not checked for null; every setter writes through it, so the row must outlive
    // the builder.
    DeskUse* m_row;
};

} // namespace data::record
