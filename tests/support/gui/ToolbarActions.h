#pragma once

#include "gui/Actions.h"

#include <QList>
#include <QObject>

namespace support {

// The main window toolbar's actions with the program's pictures and texts, in the language in use,
// registered under their ids for the fixture's lifetime; they lead nowhere.
class ToolbarActions
{
public:
    ToolbarActions();
    ~ToolbarActions();
    ToolbarActions(const ToolbarActions&) = delete;
    ToolbarActions& operator=(const ToolbarActions&) = delete;

private:
    QObject m_owner;
    QList<gui::ActionId> m_ids;
};

} // namespace support
