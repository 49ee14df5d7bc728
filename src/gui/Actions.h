#pragma once

#include "gui/Resources.h"

#include <QList>
#include <QString>

class QAction;
class QObject;

namespace gui {

class Controller_;

// Ids of the shared actions behind the tray menu, the main window's toolbar and the prompts.
using ActionId = ushort;
constexpr ActionId ActionOpenConsole = 1;
constexpr ActionId ActionHistory = 2;
constexpr ActionId ActionSettings = 3;
constexpr ActionId ActionDisplayStatusPanel = 5;
constexpr ActionId ActionTake = 10;
constexpr ActionId ActionTakeAutoAdjust = 11;
constexpr ActionId ActionStandby = 12;
constexpr ActionId ActionFeedback = 13;
constexpr ActionId ActionSynchronize = 97;
constexpr ActionId ActionAbout = 99;
constexpr ActionId ActionExit = 100;
constexpr ActionId ActionExitApplication = 101;
constexpr ActionId ActionRestart = 102;

// A new action parented to the receiver (the controller), its triggered(bool) connected to (receiver, slot).
QAction* createAction(const QList<ResourceId>& pictures, const QString& text, QObject* receiver, const char* slot);
// Creates every action once, wired to the given controller (the program's own by default), and
// registers it under its id; an earlier set is replaced.
void initializeActions();
void initializeActions(Controller_& controller);
// Empties the registry when it holds actions of this owner, which is going away.
void forgetActions(const QObject* owner);
// Null for an unknown id.
QAction* action(ActionId id);
void showAction(ActionId id);
void hideAction(ActionId id);
void enableAction(ActionId id, bool enabled);
// The standby action's text: "Resume" while on standby, otherwise "Standby".
QString standbyActionText(bool onStandby);
// Immediate: at once; otherwise from the event loop, after the calling slot has returned.
void triggerAction(ActionId id, bool immediate);

} // namespace gui
