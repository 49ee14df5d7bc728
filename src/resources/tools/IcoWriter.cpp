#include "IcoWriter.h"

namespace artwork {

namespace {

void put16(QByteArray* out, quint32 v)
{
    out->append(char(v & 0xff));
    out->append(char((v >> 8) & 0xff));
}

void put32(QByteArray* out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// BITMAPINFOHEADER, bottom-up BGRA rows, then the (all clear) AND mask; alpha does the work.
QByteArray bitmap(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(&out, 40);
    put32(&out, w);
    put32(&out, h * 2);
    put16(&out, 1);
    put16(&out, 32);
    put32(&out, 0);
    put32(&out, w * h * 4 + maskStride * h);
    put32(&out, 0);
    put32(&out, 0);
    put32(&out, 0);
    put32(&out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    out.append(QByteArray(maskStride * h, '\0'));
    return out;
}

} // namespace

QByteArray IcoWriter::encode(const QList<QImage>& images)
{
    QByteArray out;
    put16(&out, 0);
    put16(&out, 1);
    put16(&out, images.size());
    QList<QByteArray> bodies;
    for (const QImage& image : images)
        bodies.append(bitmap(image));
    quint32 offset = 6 + 16 * images.size();
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images.at(i);
        out.append(char(image.width() >= 256 ? 0 : image.width()));
        out.append(char(image.height() >= 256 ? 0 : image.height()));
        out.append(char(0));
        out.append(char(0));
        put16(&out, 1);
        put16(&out, 32);
        put32(&out, bodies.at(i).size());
        put32(&out, offset);
        offset += bodies.at(i).size();
    }
    for (const QByteArray& body : bodies)
        out.append(body);
    return out;
}

} // namespace artwork
