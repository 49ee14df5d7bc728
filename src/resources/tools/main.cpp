// Produces the program's pictures from their SVG sources, as the build needs them:
//   postura-artwork <manifest> <svg folder> <output folder>
// Writes every picture the manifest names (only when its bytes changed) and artwork.qrc listing them.
#include "GifWriter.h"
#include "IcoWriter.h"
#include "Manifest.h"
#include "Renderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// Leaves an unchanged file untouched, so its modification time stays as it was. A failed or short
// write returns false.
bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    // Creates missing parent folders, because entry names may contain subfolders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Encodes into memory so the bytes can be compared with the file already on disk.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Prints with the tool's prefix and returns 1, which main uses as its exit code.
int fail(const QString& message)
{
    std::fprintf(stderr, "postura-artwork: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Runs in the build, with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before this object is built, since the platform is chosen
    // while it is constructed.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The argument list includes the program name, so 4 means three arguments.
    if (args.size() != 4)
        return fail(QStringLiteral("usage: postura-artwork <manifest> <svg folder> <output folder>"));

    artwork::Manifest manifest;
    if (!manifest.load(args.at(1)))
        return fail(manifest.error());
    artwork::Renderer renderer(args.at(2));
    const QString out = args.at(3);

    QStringList names;
    // The first failing entry ends the run with exit code 1, before artwork.qrc is written.
    for (const artwork::Entry& entry : manifest.entries()) {
        QByteArray bytes;
        bool ok = true;
        QImage image;
        switch (entry.kind) {
        case artwork::Entry::Image:
            ok = renderer.compose(entry.layers, entry.size, &image);
            bytes = png(image);
            break;
        case artwork::Entry::Mask:
            ok = renderer.mask(entry, &image);
            bytes = png(image);
            break;
        case artwork::Entry::Strip:
            ok = renderer.strip(entry, &image);
            bytes = png(image);
            break;
        case artwork::Entry::Gif: {
            QList<QImage> frames;
            ok = renderer.animation(entry, &frames);
            bytes = artwork::GifWriter::encode(frames, entry.delay);
            break;
        }
        case artwork::Entry::Ico: {
            QList<QImage> images;
            for (const int size : entry.iconSizes) {
                // Once one size fails, ok stays false and later sizes are not drawn.
                ok = ok && renderer.compose(entry.layers, QSize(size, size), &image);
                images.append(image);
            }
            bytes = artwork::IcoWriter::encode(images);
            break;
        }
        }
        if (!ok)
            return fail(
                QStringLiteral("%1 (manifest line %2): %3").arg(entry.name).arg(entry.line).arg(renderer.error()));
        // Only names that were already written are checked, so the second copy of a name is the
        // one reported.
        if (names.contains(entry.name))
            return fail(QStringLiteral("%1 is listed twice (line %2)").arg(entry.name).arg(entry.line));
        if (!writeIfChanged(out + QLatin1Char('/') + entry.name, bytes))
            return fail(QStringLiteral("cannot write %1").arg(entry.name));
        names.append(entry.name);
    }

    QByteArray qrc;
    QTextStream stream(&qrc);
    stream << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/\">\n";
    // Files are listed in manifest order, one per written entry.
    for (const QString& name : names)
        stream << "        <file>" << name << "</file>\n";
    stream << "    </qresource>\n</RCC>\n";
    stream.flush();
    // Always rewritten, so the resource compiler runs again after every change of a picture.
    QFile file(out + QStringLiteral("/artwork.qrc"));
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc) != qrc.size())
        return fail(QStringLiteral("cannot write artwork.qrc"));
    return 0;
}
