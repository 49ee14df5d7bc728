/*
 * Builds a fixed set of fonts once from the default widget font, each scaled by a fixed factor,
 * and registers them by FontId in the core::Manager<QFont> registry, which font() and setFont()
 * read. FontNormal and FontPlain are both the unscaled base, and FontEmphasis is the only bold
 * one.
 */
#include "gui/Fonts.h"

#include "core/Manager.h"

#include <QWidget>

namespace gui {

namespace {
QFont scaled(const QFont& base, double factor)
{
    QFont font(base);
    // Sizes are truncated, not rounded, so the steps between the fonts stay as designed.
    if (base.pointSize() > 0)
        font.setPointSize(static_cast<int>(base.pointSize() * factor));
    else if (base.pixelSize() > 0)
        font.setPixelSize(static_cast<int>(base.pixelSize() * factor));
    return font;
}
} // namespace

void initializeFonts()
{
    // A temporary widget is built just to read its font, so a QApplication must already exist.
    const QFont base = QWidget().font();
    QFont emphasis = scaled(base, 1.3);
    emphasis.setWeight(QFont::Bold);

    auto& fonts = core::Manager<QFont>::instance();
    fonts.add(FontNormal, base);
    fonts.add(FontLarge, scaled(base, 1.7));
    fonts.add(FontHeading, scaled(base, 1.4));
    fonts.add(FontHuge, scaled(base, 2.0));
    fonts.add(FontEmphasis, emphasis);
    fonts.add(FontPlain, base);
    fonts.add(FontMedium, scaled(base, 1.2));
}

QFont font(FontId id)
{
    return core::Manager<QFont>::instance().get(id);
}

void setFont(QWidget* widget, FontId id)
{
    // The widget must not be null.
    widget->setFont(font(id));
}

} // namespace gui
