#include "Manifest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace artwork {

bool Manifest::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++number;
        const int hash = line.indexOf(QLatin1Char('#'));
        // "#" inside a colour swap is part of the layer, so only a leading or blank-preceded one comments.
        if (hash == 0 || (hash > 0 && line.at(hash - 1).isSpace()))
            line.truncate(hash);
        line = line.trimmed();
        if (!line.isEmpty() && !parseLine(line, number))
            return false;
    }
    return true;
}

bool Manifest::fail(int number, const QString& message)
{
    m_error = QStringLiteral("line %1: %2").arg(number).arg(message);
    return false;
}

static bool parseSize(const QString& text, QSize* size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    bool okW = false, okH = false;
    const int w = parts.value(0).toInt(&okW);
    const int h = parts.size() == 2 ? parts.at(1).toInt(&okH) : (okH = okW, w);
    if (!okW || !okH || parts.size() > 2 || w <= 0 || h <= 0)
        return false;
    *size = QSize(w, h);
    return true;
}

bool Manifest::parseLine(const QString& line, int number)
{
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")));
    if (words.size() < 4)
        return fail(number, QStringLiteral("expected name, kind, size and at least one layer"));

    Entry entry;
    entry.line = number;
    entry.name = words.at(0);
    const QStringList kind = words.at(1).split(QLatin1Char(':'));
    const QString& k = kind.at(0);
    if (k == QLatin1String("image")) {
        entry.kind = Entry::Image;
    } else if (k == QLatin1String("mask")) {
        entry.kind = Entry::Mask;
    } else if (k == QLatin1String("strip4") || k == QLatin1String("strip8")) {
        entry.kind = Entry::Strip;
        entry.frames = k == QLatin1String("strip4") ? 4 : 8;
        entry.style = kind.value(1, QStringLiteral("plain"));
        if (kind.size() > 2)
            entry.inset = kind.at(2).toInt();
    } else if (k == QLatin1String("gif")) {
        entry.kind = Entry::Gif;
        entry.frames = kind.value(1).toInt();
        entry.delay = kind.value(2, QStringLiteral("80")).toInt();
        if (entry.frames <= 0 || entry.delay <= 0)
            return fail(number, QStringLiteral("gif needs a frame count and a delay"));
    } else if (k == QLatin1String("ico")) {
        entry.kind = Entry::Ico;
        for (const QString& s : kind.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            entry.iconSizes.append(s.toInt());
        if (entry.iconSizes.isEmpty() || entry.iconSizes.contains(0))
            return fail(number, QStringLiteral("ico needs its sizes"));
    } else {
        return fail(number, QStringLiteral("unknown kind %1").arg(k));
    }

    if (!parseSize(words.at(2), &entry.size))
        return fail(number, QStringLiteral("bad size %1").arg(words.at(2)));

    for (int i = 3; i < words.size(); ++i) {
        Layer layer;
        QString word = words.at(i);
        const int at = word.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            int end = word.indexOf(QLatin1Char('%'), at);
            if (end < 0)
                end = word.size();
            const QStringList r = word.mid(at + 1, end - at - 1).split(QLatin1Char(','));
            if (r.size() != 4)
                return fail(number, QStringLiteral("bad placement in %1").arg(words.at(i)));
            layer.target = QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble());
            word.remove(at, end - at);
        }
        QStringList parts = word.split(QLatin1Char('%'));
        layer.source = parts.takeFirst();
        for (const QString& swap : parts) {
            const QStringList fromTo = swap.split(QLatin1Char('>'));
            if (fromTo.size() != 2)
                return fail(number, QStringLiteral("bad colour swap %1").arg(swap));
            layer.recolor.append({fromTo.at(0), fromTo.at(1)});
        }
        entry.layers.append(layer);
    }
    if (entry.kind == Entry::Strip && entry.frames == 8 && entry.layers.size() != 2)
        return fail(number, QStringLiteral("an 8-frame strip needs two layers, one per frame set"));
    m_entries.append(entry);
    return true;
}

} // namespace artwork
