/*
 * Turns manifest entries into images by drawing SVG sources with QSvgRenderer. source reads each
 * SVG file once into m_cache and applies the layer's colour swaps to a fresh copy. compose paints
 * the layers onto a transparent canvas, and frame builds one button state on top of compose.
 * strip, mask and animation each build on compose or frame. Any failure sets m_error and returns
 * false, and the caller then reads error().
 */
#include "Renderer.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtMath>

namespace artwork {

namespace {

// The ink colour the glyph sources are drawn in; strip styles swap it per frame.
const QString glyphInk = QStringLiteral("#1f3d7b");

enum State
{
    Normal,
    Hover,
    Pressed,
    Disabled
};

// Moves each colour channel the given fraction of the way towards the target and keeps the alpha
// of c; for example a channel of 100 moved 0.22 towards 255 becomes 100 + 155 * 0.22 = 134.1,
// rounded to 134.
QRgb mix(QRgb c, QRgb towards, double amount)
{
    auto ch = [amount](int a, int b) { return qBound(0, qRound(a + (b - a) * amount), 255); };
    return qRgba(ch(qRed(c), qRed(towards)), ch(qGreen(c), qGreen(towards)), ch(qBlue(c), qBlue(towards)), qAlpha(c));
}

// Per-pixel colour change, alpha kept (the image is not premultiplied).
template <typename F>
void mapPixels(QImage* image, F f)
{
    // Reads each scanline as QRgb, so the image must be a 32-bit format; compose hands back
    // Format_ARGB32, which fits.
    for (int y = 0; y < image->height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x)
            line[x] = f(line[x]);
    }
}

// A pixel of grey 100 becomes 100 + 155 * 0.45 = 169.75, rounded to 170, and an alpha of 255 drops
// to 191.
void toDisabled(QImage* image)
{
    mapPixels(image, [](QRgb c) {
        const int grey = qGray(c);
        const QRgb g = mix(qRgba(grey, grey, grey, 0), qRgb(255, 255, 255), 0.45);
        return qRgba(qRed(g), qGreen(g), qBlue(g), qAlpha(c) * 3 / 4);
    });
}

} // namespace

Renderer::Renderer(const QString& sourceFolder)
    : m_folder(sourceFolder)
{
}

bool Renderer::source(const Layer& layer, QByteArray* svg)
{
    // The cache is keyed by source name only, so the raw file is read once however many layers or
    // entries use it.
    auto it = m_cache.constFind(layer.source);
    if (it == m_cache.constEnd()) {
        QFile file(m_folder + QLatin1Char('/') + layer.source + QStringLiteral(".svg"));
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("cannot read %1").arg(file.fileName());
            return false;
        }
        it = m_cache.insert(layer.source, file.readAll());
    }
    // The swaps work on a copy of the text, so the cached bytes stay as read. They are plain
    // case-insensitive text replacements applied in list order, so a later swap also sees the
    // output of an earlier one.
    QString text = QString::fromUtf8(*it);
    for (const auto& swap : layer.recolor)
        text.replace(swap.first, swap.second, Qt::CaseInsensitive);
    *svg = text.toUtf8();
    return true;
}

bool Renderer::compose(const QList<Layer>& layers, const QSize& size, QImage* image)
{
    // Painting is done premultiplied, and the result is converted to straight ARGB32 because
    // mapPixels and mask read alpha and colour per pixel.
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    for (const Layer& layer : layers) {
        QByteArray svg;
        if (!source(layer, &svg))
            return false;
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            m_error = QStringLiteral("%1.svg is not a valid picture").arg(layer.source);
            return false;
        }
        // Fits the picture inside its target without stretching it, so a non-square target leaves
        // transparent margins.
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, layer.target.isEmpty() ? QRectF(QPointF(0, 0), QSizeF(size)) : layer.target);
    }
    painter.end();
    *image = canvas.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool Renderer::frame(const QList<Layer>& glyph, const QString& style, int edge, int inset, int state, QImage* image)
{
    const bool danger = style == QLatin1String("danger");
    const bool solid = style == QLatin1String("solid");

    QList<Layer> layers = glyph;
    // The glyph box is inset on every side and drops one pixel when pressed. For edge 24 and inset
    // 2 it is (2,2,20,20), or (2,3,20,20) when pressed.
    const QRectF box(inset, inset + (state == Pressed ? 1 : 0), edge - 2 * inset, edge - 2 * inset);
    for (Layer& layer : layers) {
        if (layer.target.isEmpty())
            layer.target = box;
        else
            layer.target.translate(0, state == Pressed ? 1 : 0);
        // Appended after the manifest's own swaps, so it runs last and whitens the glyph ink on
        // the red hover and pressed backgrounds.
        if (danger && (state == Hover || state == Pressed))
            layer.recolor.append({glyphInk, QStringLiteral("#ffffff")});
    }
    QImage glyphImage;
    if (!compose(layers, QSize(edge, edge), &glyphImage))
        return false;

    if (solid) {
        // The glyph brings its own body: light up on hover, darken when pressed.
        if (state == Hover)
            mapPixels(&glyphImage, [](QRgb c) { return mix(c, qRgb(255, 255, 255), 0.22); });
        else if (state == Pressed)
            mapPixels(&glyphImage, [](QRgb c) { return mix(c, qRgb(0, 0, 0), 0.18); });
    }
    if (state == Disabled)
        toDisabled(&glyphImage);

    QImage canvas(edge, edge, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!solid && (state == Hover || state == Pressed)) {
        QColor back =
            danger ? QColor(state == Hover ? 0xd7433f : 0xb8322e) : QColor(state == Hover ? 0xdce8f6 : 0xbdd3ee);
        // Only a plain or danger style gets a rounded background. For inset 5 and edge 24 the pad
        // is 2, the rect is (2.5,2.5,19,19) and the corner radius is 19 * 0.28 = 5.32.
        const qreal pad = qMax(0, inset - 3);
        const QRectF r = QRectF(0, 0, edge, edge).adjusted(pad + 0.5, pad + 0.5, -pad - 0.5, -pad - 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(back);
        painter.drawRoundedRect(r, r.width() * 0.28, r.height() * 0.28);
    }
    painter.drawImage(0, 0, glyphImage);
    painter.end();
    *image = canvas.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool Renderer::strip(const Entry& entry, QImage* image)
{
    const int edge = entry.size.width();
    // The default inset is a tenth of the edge and at least 1: edge 16 gives 1 and edge 32 gives
    // 3.
    const int inset = entry.inset >= 0 ? entry.inset : qMax(1, edge / 10);
    QImage canvas(edge * entry.frames, edge, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Source mode copies each frame's pixels as they are, with no blending against the canvas.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int set = 0; set < entry.frames / 4; ++set) {
        // With 8 frames, set 0 draws layer 0 alone and set 1 draws layer 1 alone. With 4 frames,
        // all layers together make one glyph.
        const QList<Layer> glyph = entry.frames == 8 ? QList<Layer>{entry.layers.at(set)} : entry.layers;
        for (int state = Normal; state <= Disabled; ++state) {
            QImage one;
            if (!frame(glyph, entry.style, edge, inset, state, &one))
                return false;
            // Frames run left to right by set and then by state: with edge 16, set 1 pressed lands
            // at x = (4 + 2) * 16 = 96.
            painter.drawImage((set * 4 + state) * edge, 0, one);
        }
    }
    painter.end();
    *image = canvas;
    return true;
}

bool Renderer::mask(const Entry& entry, QImage* image)
{
    QImage picture;
    if (!compose(entry.layers, entry.size, &picture))
        return false;
    QImage result(entry.size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        // Any alpha of 96 or more counts as drawn; the RGB32 result carries no alpha of its own.
        for (int x = 0; x < picture.width(); ++x)
            out[x] = qAlpha(in[x]) >= 96 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    *image = result;
    return true;
}

bool Renderer::animation(const Entry& entry, QList<QImage>* frames)
{
    QImage picture;
    // Drawn large once and turned, so every frame has the same detail.
    if (!compose(entry.layers, entry.size * 4, &picture))
        return false;
    for (int i = 0; i < entry.frames; ++i) {
        QImage canvas(entry.size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QPointF centre(entry.size.width() / 2.0, entry.size.height() / 2.0);
        painter.translate(centre);
        // Each frame turns a further 360 / frames degrees, for example 30 degrees per step with 12
        // frames, and the 0.25 scale brings the fourfold picture back to entry size.
        painter.rotate(360.0 * i / entry.frames);
        painter.scale(0.25, 0.25);
        painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
        painter.end();
        frames->append(canvas.convertToFormat(QImage::Format_ARGB32));
    }
    return true;
}

} // namespace artwork
