#pragma once

class QWidget;

namespace gui {

// A window that comes while an application-modal window is up (a message, the settings the
// question's gear asks for) would stand behind it, blocked. As that window's transient, Qt leaves
// it unblocked and the window manager keeps it above; the tie ends when the window hides.
// Nothing happens without a modal window, or for the modal window itself.
void standAboveModal(QWidget* window);

} // namespace gui
