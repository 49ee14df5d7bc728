/*
 * Holds one activity period row and a builder that sets its fields through a pointer to a row the
 * caller owns.
 */
#pragma once

#include "data/record/Builder.h"

#include <QDateTime>

namespace data::record {

// One period of keyboard or mouse activity.
struct ComputerUse
{
    QDateTime DateStart;
    QDateTime DateStop;
    unsigned int DeskPosition = 0;
};

class ComputerUseBuilder : public Builder
{
public:
    explicit ComputerUseBuilder(ComputerUse* row)
        : m_row(row)
    {
    }

    void setDateStart(const QDateTime& value) { m_row->DateStart = value; }
    void setDateStop(const QDateTime& value) { m_row->DateStop = value; }
    void setDeskPosition(unsigned int value) { m_row->DeskPosition = value; }

private:
    // Not owned and never checked for null: the row must outlive the builder.
    ComputerUse* m_row;
};

} // namespace data::record
