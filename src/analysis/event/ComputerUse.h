#pragma once

#include "analysis/event/Base.h"

namespace analysis::event {

// Keyboard or mouse input, with the desk position of that moment.
class ComputerUse : public Base
{
public:
    explicit ComputerUse(int deskPosition)
        : Base(Type::ComputerUse)
        , m_deskPosition(deskPosition)
    {
    }

    int deskPosition() const { return m_deskPosition; }

private:
    int m_deskPosition;
};

} // namespace analysis::event
