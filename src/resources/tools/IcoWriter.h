#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace artwork {

// A Windows icon file with one 32-bit image per size, the form every reader understands.
class IcoWriter
{
public:
    static QByteArray encode(const QList<QImage>& images);
};

} // namespace artwork
