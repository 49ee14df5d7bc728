#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace core {

// A path the program takes from outside, in the system's own bytes, and where it comes from
// ("HOME", "the program's file").
struct NativePath
{
    QString origin;
    QByteArray bytes;
};

// The paths the program finds its folders by: those of HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_RUNTIME_DIR and TMPDIR that are set, then the executable's own file.
QList<NativePath> nativePaths();

// True when the bytes, read as text the way the program reads every path, give back the same
// bytes: a path that does not would name another file than the system's.
bool survivesDecoding(const QByteArray& bytes);

// The bytes for a reader: what the encoding reads stays, every other byte shows as \xHH.
QString spelledOut(const QByteArray& bytes);

// The message naming each path that does not survive its decoding; empty when every one does.
QString unreadablePathsMessage(const QList<NativePath>& paths);

} // namespace core
