#include "desk/driver/Manual.h"

namespace desk::driver {

Manual::Manual(QObject* parent)
    : Base(parent, 0, HasControlPanel)
{
}

QString Manual::name() const
{
    return tr("Manual desk");
}

bool Manual::open(const QString&)
{
    m_opened = true;
    return true;
}

void Manual::close()
{
    setPosition(-1);
    m_opened = false;
}

void Manual::goTo(int position)
{
    moveTo(position);
}

// The user's "I'm sitting" or "I'm standing" arrives here as the preset 1 or 2.
void Manual::moveTo(int position)
{
    setPosition(position);
    emit positionChanged();
}

} // namespace desk::driver
