/*
 * Writes desk heights as label text, each pattern translated under the DeskIndicator context, so
 * these functions share that widget's translations.
 */
#include "gui/widget/DeskText.h"

#include <QCoreApplication>

namespace gui::widget {

QString centimetresText(double centimetres, bool blank)
{
    const QString number = QString::number(centimetres);
    return blank ? QCoreApplication::translate("gui::widget::DeskIndicator", "%1 cm").arg(number)
                 : QCoreApplication::translate("gui::widget::DeskIndicator", "%1cm").arg(number);
}

QString inchesText(double inches)
{
    return QCoreApplication::translate("gui::widget::DeskIndicator", "%1\"").arg(QString::number(inches, 'f', 1));
}

} // namespace gui::widget
