#include "analysis/handler/ComputerUse.h"

#include "analysis/event/ComputerUse.h"
#include "core/Clock.h"

namespace analysis::handler {

namespace {
// A clock that went backwards counts as a long pause: the period closes after the last input.
bool isIdleGap(qint64 milliseconds)
{
    return milliseconds < 0 || milliseconds > ComputerUse::kIdleGapMs;
}
} // namespace

void ComputerUse::handle(const EventPtr& event)
{
    const auto* input = dynamic_cast<const event::ComputerUse*>(event.get());
    if (!input)
        return;
    const QDateTime& time = input->time();
    const int position = input->deskPosition();
    if (m_last.isValid()) {
        QDateTime end;
        if (position != m_lastDeskPosition)
            end = time;
        if (isIdleGap(m_last.msecsTo(time)))
            end = m_last.addMSecs(kIdleGapMs);
        if (end.isValid()) {
            appendPeriod(end);
            m_start = time;
        }
        m_handedOver = false;
    } else {
        m_start = time;
    }
    m_last = time;
    m_lastDeskPosition = position;
}

void ComputerUse::takeUsageData(QVector<data::record::ComputerUse>& rows)
{
    if (m_last.isValid()) {
        const bool paused = isIdleGap(m_last.msecsTo(core::Clock::currentDateTime()));
        // Handed over up to the last input, the period goes on from there: a persist does not end
        // the user's activity, so the time until the next input is still counted. A pause longer
        // than the idle gap has ended it, as the next input would have. Without an input since the
        // last hand-over there is nothing to add until then.
        if (paused || !m_handedOver)
            appendPeriod(paused ? m_last.addMSecs(kIdleGapMs) : m_last);
        m_start = paused ? QDateTime() : m_last;
        if (paused)
            m_last = QDateTime();
        m_handedOver = !paused;
    }
    rows += m_rows;
    m_rows.clear();
}

void ComputerUse::appendPeriod(const QDateTime& end)
{
    data::record::ComputerUse row;
    data::record::ComputerUseBuilder builder(&row);
    builder.setDateStart(m_start);
    builder.setDateStop(end);
    builder.setDeskPosition(static_cast<unsigned int>(m_lastDeskPosition));
    m_rows.append(row);
}

} // namespace analysis::handler
