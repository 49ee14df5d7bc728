#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace support {

// What a window of the X server shows, read from the server, and where its top left is on the
// screen; with no window, the whole screen. Null when the server has no such window.
QImage windowPicture(const QByteArray& display, unsigned long window = 0, QPoint* topLeft = nullptr);

} // namespace support
