#pragma once

#include <QList>
#include <QPair>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

namespace artwork {

// One SVG drawn into a part of the canvas, with colours swapped on the way.
struct Layer
{
    QString source;
    QRectF target; // empty: the whole canvas
    QList<QPair<QString, QString>> recolor;
};

// One produced file: what it is made of and how.
struct Entry
{
    enum Kind
    {
        Image,
        Mask,
        Strip,
        Gif,
        Ico
    };

    QString name; // relative to the resource root, e.g. "icons/Logo-16.png"
    Kind kind = Image;
    QSize size;
    QString style;        // strips: plain, danger, solid
    int frames = 0;       // strips: 4 or 8, animations: number of frames
    int inset = -1;       // strips: glyph inset, -1 for the default
    int delay = 80;       // animations: milliseconds per frame
    QList<int> iconSizes; // ico: the sizes it holds
    QList<Layer> layers;
    int line = 0;
};

// The list of pictures: one line per file, "#" starts a comment.
//   <name> <kind> <size> <layer>...
//   kind:  image | mask | strip4:<style>[:inset] | strip8:<style>[:inset] | gif:<frames>:<ms> | ico:<sizes>
//   size:  <w>x<h> or <n>; strips give the frame edge
//   layer: <file>[@x,y,w,h][%#from>#to]...
class Manifest
{
public:
    bool load(const QString& path);
    const QList<Entry>& entries() const { return m_entries; }
    const QString& error() const { return m_error; }

private:
    bool parseLine(const QString& line, int number);
    bool fail(int number, const QString& message);

    QList<Entry> m_entries;
    QString m_error;
};

} // namespace artwork
