#pragma once

#include "analysis/event/Type.h"

#include <QDateTime>
#include <memory>

namespace analysis {

namespace event {

// Something that happened, stamped with the time it was made.
class Base
{
public:
    virtual ~Base();

    const QDateTime& time() const { return m_time; }
    int type() const { return m_type; }

protected:
    explicit Base(Type type);

private:
    QDateTime m_time;
    int m_type;
};

} // namespace event

using EventPtr = std::shared_ptr<event::Base>;

} // namespace analysis
