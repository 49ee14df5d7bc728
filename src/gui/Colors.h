#pragma once

#include <QColor>

class QWidget;

namespace gui {

enum ColorId : ushort
{
    ColorWhite = 1,
    ColorDarkBlue = 100,
    ColorLightGrey = 200,
    ColorLightRed = 201,
    ColorLightGreen = 202,
    ColorRed = 203,
    ColorGreen = 204,
    ColorBlue = 205,
    ColorOrange = 206,
    ColorBlack = 207,
    ColorGrey = 208
};

void initializeColors();
// An invalid colour for an id that is not registered.
QColor color(ColorId id);
// Replaces the widget's style sheet by a text colour.
void setColor(QWidget* widget, ColorId id);

} // namespace gui
