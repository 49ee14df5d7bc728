#pragma once

#include <QString>

namespace gui::widget {

// Desk heights as the desk widgets write them: centimetres in the shortest number form
// ("%1cm", or "%1 cm" with a blank), inches with one decimal ("%1\"").
QString centimetresText(double centimetres, bool blank);
QString inchesText(double inches);

} // namespace gui::widget
