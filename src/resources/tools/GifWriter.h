#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace artwork {

// A looping GIF89a animation with one transparent colour (Qt reads GIF but cannot write it).
class GifWriter
{
public:
    static QByteArray encode(const QList<QImage>& frames, int delayMs);
};

} // namespace artwork
