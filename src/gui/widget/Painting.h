#pragma once

#include <QColor>

class QPainter;
class QWidget;

namespace gui::widget {

// Solid, mitred pen of the colour and width, at full opacity.
void setPen(QPainter* painter, const QColor& color, int width);
// A 1 pixel frame line that stands out from the window colour: lighter on dark themes, darker on light ones.
void setFramePen(QPainter* painter, int factor);
// Fills the widget (its rectangle without the right and bottom edge) with the colour.
void fillWidget(QWidget* widget, const QColor& color);
// A frame-coloured line along the widget's bottom edge.
void drawBottomLine(QWidget* widget, int factor);

} // namespace gui::widget
