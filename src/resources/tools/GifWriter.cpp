#include "GifWriter.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <climits>

namespace artwork {

namespace {

constexpr int transparentIndex = 0;
constexpr int alphaThreshold = 128;

void put16(QByteArray* out, int value)
{
    out->append(char(value & 0xff));
    out->append(char((value >> 8) & 0xff));
}

// Up to 255 colours: exact when the frames hold few, else the most frequent 5-bit colours.
QVector<QRgb> buildPalette(const QList<QImage>& frames)
{
    QHash<QRgb, int> counts;
    for (const QImage& f : frames)
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) {
                const QRgb c = f.pixel(x, y);
                if (qAlpha(c) >= alphaThreshold)
                    ++counts[qRgb(qRed(c), qGreen(c), qBlue(c))];
            }
    if (counts.size() > 255) {
        QHash<QRgb, int> reduced;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            reduced[it.key() & 0xf8f8f8] += it.value();
        counts = reduced;
    }
    QVector<QPair<int, QRgb>> sorted;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted.append({it.value(), it.key()});
    // Ties go by colour: the hash's order changes from run to run, and the build must give the same bytes.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QVector<QRgb> palette{qRgb(255, 255, 255)}; // index 0: transparent
    for (int i = 0; i < sorted.size() && palette.size() < 256; ++i)
        palette.append(sorted.at(i).second);
    while (palette.size() < 256)
        palette.append(qRgb(0, 0, 0));
    return palette;
}

int nearest(const QVector<QRgb>& palette, QRgb c, QHash<QRgb, int>* memo)
{
    auto it = memo->constFind(c);
    if (it != memo->constEnd())
        return *it;
    int best = 1, bestDistance = INT_MAX;
    for (int i = 1; i < palette.size(); ++i) {
        const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                  db = qBlue(c) - qBlue(palette[i]);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    memo->insert(c, best);
    return best;
}

// Variable-width LZW as GIF wants it, codes packed LSB first into 255-byte sub-blocks.
QByteArray compress(const QByteArray& indices)
{
    constexpr int minCodeSize = 8;
    const int clearCode = 1 << minCodeSize, endCode = clearCode + 1;
    QByteArray packed;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    int codeSize = minCodeSize + 1;
    auto writeCode = [&](int code) {
        bitBuffer |= quint32(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            packed.append(char(bitBuffer & 0xff));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };

    QHash<quint32, int> table;
    int nextCode = endCode + 1;
    writeCode(clearCode);
    int prefix = -1;
    for (const char ch : indices) {
        const int k = quint8(ch);
        if (prefix < 0) {
            prefix = k;
            continue;
        }
        const quint32 key = (quint32(prefix) << 8) | quint32(k);
        auto it = table.constFind(key);
        if (it != table.constEnd()) {
            prefix = *it;
            continue;
        }
        writeCode(prefix);
        if (nextCode < 4096) {
            table.insert(key, nextCode++);
            if (nextCode > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            writeCode(clearCode);
            table.clear();
            nextCode = endCode + 1;
            codeSize = minCodeSize + 1;
        }
        prefix = k;
    }
    if (prefix >= 0)
        writeCode(prefix);
    writeCode(endCode);
    if (bitCount > 0)
        packed.append(char(bitBuffer & 0xff));

    QByteArray out;
    out.append(char(minCodeSize));
    for (int i = 0; i < packed.size(); i += 255) {
        const QByteArray block = packed.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

} // namespace

QByteArray GifWriter::encode(const QList<QImage>& frames, int delayMs)
{
    if (frames.isEmpty())
        return QByteArray();
    const int w = frames.first().width(), h = frames.first().height();
    const QVector<QRgb> palette = buildPalette(frames);

    QByteArray out("GIF89a");
    put16(&out, w);
    put16(&out, h);
    out.append(char(0xf7)); // global colour table of 256 entries
    out.append(char(transparentIndex));
    out.append(char(0));
    for (const QRgb c : palette) {
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop for ever.
    out.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    QHash<QRgb, int> memo;
    for (const QImage& f : frames) {
        out.append("\x21\xf9\x04", 3);
        out.append(char(0x09)); // restore to background, transparent colour present
        put16(&out, delayMs / 10);
        out.append(char(transparentIndex));
        out.append(char(0));

        out.append(char(0x2c));
        put16(&out, 0);
        put16(&out, 0);
        put16(&out, w);
        put16(&out, h);
        out.append(char(0));

        QByteArray indices;
        indices.reserve(w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = f.pixel(x, y);
                indices.append(char(qAlpha(c) < alphaThreshold
                                        ? transparentIndex
                                        : nearest(palette, qRgb(qRed(c), qGreen(c), qBlue(c)), &memo)));
            }
        out.append(compress(indices));
    }
    out.append(char(0x3b));
    return out;
}

} // namespace artwork
