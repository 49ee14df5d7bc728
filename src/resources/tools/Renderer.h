#pragma once

#include "Manifest.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

namespace artwork {

// Draws the manifest's pictures from their SVG sources.
class Renderer
{
public:
    explicit Renderer(const QString& sourceFolder);

    // Layers over a transparent canvas of the given size; false when a source is missing or broken.
    bool compose(const QList<Layer>& layers, const QSize& size, QImage* image);
    // The button strip: normal, hover, pressed and disabled frames, twice for 8 frames.
    bool strip(const Entry& entry, QImage* image);
    // White where the picture is drawn, black elsewhere, same size.
    bool mask(const Entry& entry, QImage* image);
    // The frames of an animation: the picture turned step by step about its centre.
    bool animation(const Entry& entry, QList<QImage>* frames);

    const QString& error() const { return m_error; }

private:
    bool source(const Layer& layer, QByteArray* svg);
    bool frame(const QList<Layer>& glyph, const QString& style, int edge, int inset, int state, QImage* image);

    QString m_folder;
    QHash<QString, QByteArray> m_cache;
    QString m_error;
};

} // namespace artwork
