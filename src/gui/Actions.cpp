/*
 * Builds the program's shared QActions from one table, parents them to a controller and keeps them
 * in a registry by id. The other functions look actions up in that registry. Before
 * initializeActions, or after forgetActions has emptied the registry, lookups find nothing:
 * showAction, hideAction, enableAction and triggerAction then do nothing or only log.
 */
#include "gui/Actions.h"

#include "core/DebounceTimer.h"
#include "core/Log.h"
#include "core/Manager.h"
#include "gui/Controller.h"

#include <QAction>
#include <QCoreApplication>

namespace gui {

namespace {
const core::Log log("gui.Actions");

core::Manager<QAction*>& registry()
{
    return core::Manager<QAction*>::instance();
}

QString tr(const char* text)
{
    // Translates in the same context the table's QT_TRANSLATE_NOOP marks use, so the marked texts
    // find their translations.
    return QCoreApplication::translate("gui::Controller_", text);
}
} // namespace

QAction* createAction(const QList<ResourceId>& pictures, const QString& text, QObject* receiver, const char* slot)
{
    // An action without pictures gets an empty icon instead of one built from an empty list.
    auto* result = new QAction(pictures.isEmpty() ? QIcon() : icon(pictures), text, receiver);
    // String-based connect: a slot the receiver lacks fails only at run time, with a Qt warning,
    // and the action then triggers nothing.
    QObject::connect(result, SIGNAL(triggered(bool)), receiver, slot);
    return result;
}

void initializeActions()
{
    initializeActions(Controller_::instance());
}

void initializeActions(Controller_& controller)
{
    log.trace("Entering initializeActions.");
    // A fresh set replaces the old one, which stays with the controller that owns it.
    registry().clear();
    struct Entry
    {
        ActionId id;
        const char* text;
        QList<ResourceId> pictures;
        const char* slot;
    };
    const Entry entries[] = {
        {ActionOpenConsole,
         QT_TRANSLATE_NOOP("gui::Controller_", "Open console"),
         {ResourceMain21},
         SLOT(onShowMain())},
        {ActionHistory, QT_TRANSLATE_NOOP("gui::Controller_", "History"), {ResourceMain21}, SLOT(onShowMainHistory())},
        {ActionSettings,
         QT_TRANSLATE_NOOP("gui::Controller_", "Settings"),
         {ResourceSettings16, ResourceSettings21},
         SLOT(onShowMainSettings())},
        {ActionDisplayStatusPanel,
         QT_TRANSLATE_NOOP("gui::Controller_", "Display status panel"),
         {ResourceStatusPanel16, ResourceStatusPanel21},
         SLOT(onDisplayStatusPanel())},
        {ActionTake,
         QT_TRANSLATE_NOOP("gui::Controller_", "Adjust workstation"),
         {ResourcePostura16, ResourcePostura21},
         SLOT(onTake())},
        {ActionTakeAutoAdjust,
         QT_TRANSLATE_NOOP("gui::Controller_", "Adjust workstation"),
         {ResourcePostura16, ResourcePostura21},
         SLOT(onTakeAutoAdjust())},
        {ActionStandby,
         QT_TRANSLATE_NOOP("gui::Controller_", "Standby"),
         {ResourceStandby16, ResourceStandby21},
         SLOT(onStandbyResume())},
        {ActionFeedback,
         QT_TRANSLATE_NOOP("gui::Controller_", "Questions or Feedback?"),
         {ResourceFeedback21},
         SLOT(onFeedback())},
        {ActionSynchronize, QT_TRANSLATE_NOOP("gui::Controller_", "Sync with server"), {}, SLOT(onVantorSynchronize())},
        {ActionAbout, QT_TRANSLATE_NOOP("gui::Controller_", "About"), {ResourceAbout21}, SLOT(onAbout())},
        {ActionExit, QT_TRANSLATE_NOOP("gui::Controller_", "Exit"), {}, SLOT(onQuit())},
        {ActionExitApplication, QT_TRANSLATE_NOOP("gui::Controller_", "Exit"), {}, SLOT(onQuitApplication())},
        {ActionRestart, QT_TRANSLATE_NOOP("gui::Controller_", "Restart"), {}, SLOT(onRestart())},
    };
    for (const Entry& entry : entries) {
        QAction* created = createAction(entry.pictures, tr(entry.text), &controller, entry.slot);
        // The object name carries the numeric id; for example, ActionSettings (3) becomes
        // "action3".
        created->setObjectName(QStringLiteral("action%1").arg(entry.id));
        registry().add(entry.id, created);
    }
    // The status panel's action starts hidden until showAction(ActionDisplayStatusPanel) is
    // called.
    hideAction(ActionDisplayStatusPanel);
    action(ActionExit)->setIconVisibleInMenu(false);
    action(ActionHistory)->setIconVisibleInMenu(false);
}

void forgetActions(const QObject* owner)
{
    // Every action in the registry comes from one call with one controller, so a single match
    // shows that the whole set belongs to the owner. Clearing only on a match leaves a newer
    // controller's set alone when an older controller goes away.
    for (const ushort id : registry().ids()) {
        if (registry().get(id)->parent() == owner) {
            registry().clear();
            return;
        }
    }
}

QAction* action(ActionId id)
{
    return registry().get(id);
}

void showAction(ActionId id)
{
    if (QAction* found = action(id))
        found->setVisible(true);
}

void hideAction(ActionId id)
{
    if (QAction* found = action(id))
        found->setVisible(false);
}

void enableAction(ActionId id, bool enabled)
{
    if (QAction* found = action(id))
        found->setEnabled(enabled);
}

QString standbyActionText(bool onStandby)
{
    return onStandby ? QCoreApplication::translate("gui::Controller_", "Resume")
                     : QCoreApplication::translate("gui::Controller_", "Standby");
}

void triggerAction(ActionId id, bool immediate)
{
    QAction* found = action(id);
    if (!found) {
        // An unknown id is logged and ignored, not dereferenced.
        log.error("No action %1 to trigger.", id);
        return;
    }
    // activate(Trigger) does nothing for a disabled action, just as trigger() does on the queued
    // path.
    if (immediate)
        found->activate(QAction::Trigger);
    else
        core::invokeLater(found, SLOT(trigger()));
}

} // namespace gui
