#include "desk/driver/Base.h"

namespace desk::driver {

Base::Base(QObject* parent, int tolerance, int capabilities)
    : QObject(parent)
    , m_tolerance(tolerance)
    , m_capabilities(capabilities)
{
}

PositionState Base::positionState() const
{
    const int p = m_position;
    const int s = sittingPosition();
    const int t = standingPosition();
    const int tol = m_tolerance;
    // The preset tests come first, so presets closer than the tolerance resolve to sitting.
    if (s - tol <= p && p <= s + tol)
        return PositionState::AtSitting;
    if (t - tol <= p && p <= t + tol)
        return PositionState::AtStanding;
    if (p < s - tol && p != -1)
        return PositionState::BelowSitting;
    if (p == -1)
        return PositionState::Unknown;
    if (p > t + tol)
        return PositionState::AboveStanding;
    return PositionState::Between;
}

} // namespace desk::driver
