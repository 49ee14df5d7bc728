#pragma once

#include "analysis/handler/Base.h"
#include "data/record/ComputerUse.h"

#include <QDateTime>
#include <QVector>

namespace analysis::handler {

// Joins the dense stream of input events into periods of use at one desk position. A period
// ends when the position changes, or 30 s after the last input when the user paused longer.
class ComputerUse : public Base
{
public:
    // Input more than this far apart belongs to two periods.
    static constexpr qint64 kIdleGapMs = 30000;

    void handle(const EventPtr& event) override;
    // Hands every period over to the caller's rows and forgets them. The open period is handed over
    // up to its last input and goes on from there; after a pause longer than the idle gap (as of
    // now, core::Clock) it is closed, and the next input opens a new one.
    void takeUsageData(QVector<data::record::ComputerUse>& rows);

private:
    void appendPeriod(const QDateTime& end);

    QVector<data::record::ComputerUse> m_rows;
    QDateTime m_start;
    QDateTime m_last;
    int m_lastDeskPosition = 0;
    // The open period starts at the end of the one last handed over, and no input came since.
    bool m_handedOver = false;
};

} // namespace analysis::handler
