/*
 * Puts one action per toolbar id into the shared core::Manager<QAction*> registry when built,
 * keeping the ids in m_ids, and puts nullptr back under each of those ids when destroyed. The
 * actions are made with m_owner and deleteLater passed to gui::createAction, and m_owner lives
 * exactly as long as the fixture.
 */
#include "support/gui/ToolbarActions.h"

#include "core/Manager.h"

#include <QAction>
#include <QCoreApplication>
#include <tuple>

namespace support {

ToolbarActions::ToolbarActions()
{
    // Texts are translated in the "gui::Controller_" context, so they come out in whatever
    // language the test has loaded; an id with fewer pictures, such as Exit with none, is passed
    // on with what it has.
    const QList<std::tuple<gui::ActionId, const char*, QList<gui::ResourceId>>> entries = {
        {gui::ActionTake, "Adjust workstation", {gui::ResourcePostura16, gui::ResourcePostura21}},
        {gui::ActionStandby, "Standby", {gui::ResourceStandby16, gui::ResourceStandby21}},
        {gui::ActionDisplayStatusPanel,
         "Display status panel",
         {gui::ResourceStatusPanel16, gui::ResourceStatusPanel21}},
        {gui::ActionFeedback, "Questions or Feedback?", {gui::ResourceFeedback21}},
        {gui::ActionAbout, "About", {gui::ResourceAbout21}},
        {gui::ActionExit, "Exit", {}}};
    for (const auto& [id, text, pictures] : entries) {
        gui::ActionId ids = id;
        core::Manager<QAction*>::instance().add(
            ids, gui::createAction(pictures, QCoreApplication::translate("gui::Controller_", text), &m_owner,
                                   SLOT(deleteLater())));
        m_ids << ids;
    }
}

ToolbarActions::~ToolbarActions()
{
    // Each id goes back to nullptr in the registry, since m_owner and what hangs off it end right
    // after this body.
    for (const gui::ActionId id : qAsConst(m_ids))
        core::Manager<QAction*>::instance().add(id, nullptr);
}

} // namespace support
