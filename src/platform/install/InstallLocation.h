#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The folder the system's installer recorded for the program, with forward slashes; empty when
// the system keeps no such record. Debian's package manager keeps none the program can ask, so
// on Linux it is always empty and any folder the program runs from counts as installed.
QString installedLocation();

// The running executable's path in the system's own bytes, before any decoding; empty when the
// system does not tell.
QByteArray executablePathBytes();

} // namespace platform
