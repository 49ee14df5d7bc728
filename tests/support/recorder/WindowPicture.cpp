/*
 * Opens a separate Xlib connection to the named display, reads the window's attributes (or the
 * root's when window is 0), its position on the screen and its pixels, and builds an opaque 32-bit
 * QImage from them. An error handler that does nothing is installed for the whole read, so a
 * window that vanishes midway gives a null image and does not end the process. The previous
 * handler is put back only after XSync.
 */
#include "support/recorder/WindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace support {

namespace {
// The window may go between the look for it and the look at it.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

QImage windowPicture(const QByteArray& display, unsigned long window, QPoint* topLeft)
{
    Display* server = XOpenDisplay(display.constData());
    if (!server)
        return QImage();
    XErrorHandler previous = XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(server);
    const Window shown = window ? Window(window) : root;
    QImage result;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(server, shown, &attributes)) {
        Window child = 0;
        int x = 0, y = 0;
        // Translating the window's origin into root coordinates gives its top left on the screen;
        // the call requires child, which is not used.
        XTranslateCoordinates(server, shown, root, 0, 0, &x, &y, &child);
        if (topLeft)
            *topLeft = QPoint(x, y);
        if (XImage* image = XGetImage(server, shown, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)) {
            result = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
            for (int row = 0; row < attributes.height; ++row) {
                // Each raw pixel value is copied as it is, with the top byte forced to 0xff so
                // that every pixel is fully opaque.
                for (int column = 0; column < attributes.width; ++column)
                    result.setPixel(column, row, QRgb(XGetPixel(image, column, row)) | 0xff000000u);
            }
            XDestroyImage(image);
        }
    }
    // XSync makes the server answer every queued request, so any errors they raise reach the
    // ignoring handler before the previous handler returns.
    XSync(server, False);
    XSetErrorHandler(previous);
    XCloseDisplay(server);
    return result;
}

} // namespace support
