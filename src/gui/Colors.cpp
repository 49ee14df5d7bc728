/*
 * Registers the program's fixed palette in the shared colour manager under ColorId keys and reads
 * it back for widgets. initializeColors must run before color or setColor give anything but an
 * invalid colour.
 */
#include "gui/Colors.h"

#include "core/Manager.h"

#include <QWidget>

namespace gui {

void initializeColors()
{
    struct Entry
    {
        ColorId id;
        int red, green, blue;
    };
    static const Entry entries[] = {
        {ColorWhite, 255, 255, 255},    {ColorDarkBlue, 31, 61, 123},     {ColorLightGrey, 230, 230, 230},
        {ColorLightRed, 236, 214, 214}, {ColorLightGreen, 214, 236, 214}, {ColorRed, 215, 67, 63},
        {ColorGreen, 63, 215, 63},      {ColorBlue, 64, 146, 216},        {ColorOrange, 215, 145, 63},
        {ColorBlack, 0, 0, 0},          {ColorGrey, 128, 128, 128},
    };
    auto& colors = core::Manager<QColor>::instance();
    for (const Entry& entry : entries)
        colors.add(entry.id, QColor(entry.red, entry.green, entry.blue));
}

QColor color(ColorId id)
{
    return core::Manager<QColor>::instance().get(id);
}

void setColor(QWidget* widget, ColorId id)
{
    // name() is the #rrggbb form; for example, ColorRed (215, 67, 63) gives "color: #d7433f".
    widget->setStyleSheet(QStringLiteral("color: %1").arg(color(id).name()));
}

} // namespace gui
