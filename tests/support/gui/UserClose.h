#pragma once

class QWidget;

namespace support {

// Closes a shown top-level window the way a window manager does (title bar button, Alt+F4):
// the close event arrives spontaneous, unlike the one of QWidget::close().
// Returns whether the window accepted the close.
bool closeByUser(QWidget* window);

} // namespace support
