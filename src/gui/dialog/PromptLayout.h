#pragma once

#include <QList>
#include <QStyle>

class QLayout;
class QWidget;

namespace gui::dialog {

// The body of the small prompts: the style's standard icon at 32 x 32 on the left, the texts
// stacked on the right, both kept at the top; the text column takes the width.
QLayout* promptLayout(QWidget* dialog, QStyle::StandardPixmap icon, const QList<QWidget*>& texts);

} // namespace gui::dialog
