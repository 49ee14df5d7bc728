#pragma once

#include <QFont>

class QWidget;

namespace gui {

enum FontId : ushort
{
    FontNormal = 1,
    FontLarge = 2,
    FontHeading = 3,
    FontHuge = 4,
    FontEmphasis = 5,
    FontPlain = 6,
    FontMedium = 7
};

// Derives every registered font from the application's default widget font, so call it after
// the application font is final.
void initializeFonts();
// The default font for an id that is not registered.
QFont font(FontId id);
void setFont(QWidget* widget, FontId id);

} // namespace gui
