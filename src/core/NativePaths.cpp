/*
 * Collects the paths the program finds its folders by, as raw bytes, and finds those that the
 * locale's encoding would not give back unchanged. unreadablePathsMessage tests each path with
 * survivesDecoding, shows each failing one through spelledOut, and joins them into one start-up
 * message that names the locale's codec.
 */
#include "core/NativePaths.h"

#include "platform/install/InstallLocation.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextCodec>

namespace core {

namespace {
// The longest byte sequence one character takes in the encodings a locale may have.
constexpr int kMaxCharacterBytes = 4;
} // namespace

QList<NativePath> nativePaths()
{
    QList<NativePath> paths;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            paths << NativePath{QString::fromLatin1(name), value};
    }
    const QByteArray executable = platform::executablePathBytes();
    if (!executable.isEmpty())
        paths << NativePath{QCoreApplication::translate("core", "the program's file"), executable};
    return paths;
}

bool survivesDecoding(const QByteArray& bytes)
{
    // A round trip through QFile's decoding and encoding: any byte the locale's encoding replaces
    // or maps elsewhere makes the result differ.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString spelledOut(const QByteArray& bytes)
{
    QString text;
    int at = 0;
    while (at < bytes.size()) {
        int taken = 0;
        // Tries the shortest run first, up to four bytes, and takes the first that decodes without
        // a replacement character and encodes back to itself; under UTF-8, a two-byte letter fails
        // at length 1 and is taken at length 2.
        for (int length = 1; length <= kMaxCharacterBytes && at + length <= bytes.size() && taken == 0; ++length) {
            const QByteArray piece = bytes.mid(at, length);
            const QString read = QFile::decodeName(piece);
            if (!read.contains(QChar::ReplacementCharacter) && QFile::encodeName(read) == piece) {
                text += read;
                taken = length;
            }
        }
        // No run starting here reads back, so only this byte is escaped and the scan moves on:
        // 0xFF becomes "\xFF", and 0x0A would pad to "\x0A".
        if (taken == 0) {
            const QString hex = QString::number(static_cast<uchar>(bytes.at(at)), 16).toUpper();
            text += QStringLiteral("\\x") + hex.rightJustified(2, QLatin1Char('0'));
            taken = 1;
        }
        at += taken;
    }
    return text;
}

QString unreadablePathsMessage(const QList<NativePath>& paths)
{
    QStringList lines;
    for (const NativePath& path : paths) {
        if (!survivesDecoding(path.bytes))
            lines << QStringLiteral("%1: %2").arg(path.origin, spelledOut(path.bytes));
    }
    // Empty when every path survives.
    if (lines.isEmpty())
        return QString();
    const QTextCodec* codec = QTextCodec::codecForLocale();
    return QCoreApplication::translate("core",
                                       "Postura cannot start: these paths hold bytes that the system's character "
                                       "encoding (%1) cannot read, so it would keep its files in other folders than "
                                       "these:\n\n%2\n\nStart it with a language setting whose encoding reads them, "
                                       "or rename the folders.")
        .arg(codec ? QString::fromLatin1(codec->name()) : QStringLiteral("?"), lines.join(QLatin1Char('\n')));
}

} // namespace core
