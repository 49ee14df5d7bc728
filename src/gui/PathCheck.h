#pragma once

#include "core/NativePaths.h"

namespace gui {

// False when a path the program finds its folders by does not survive its decoding (a home whose
// name holds bytes the locale's encoding cannot read): the program would take the path for
// another folder and make a new home beside the real one. Says so once, in a critical box (on
// standard error without a GUI application), and creates nothing; the start is then to end.
bool checkNativePaths(const QList<core::NativePath>& paths = core::nativePaths());

// False when environment.ini puts the data or the settings on a share that is not mounted here:
// says so in one critical box naming the location as written there, in the system's language
// (the stored one may lie on that share). Nothing is read or made in its place; the start is then
// to end, before anything reads settings.ini or the data folder.
bool checkShareLocations();

// A refused start: the line goes to the log whatever its configuration (uncategorised lines always
// pass), so that the reason can be found after the box has been closed. Returns false.
bool refuseStart(const QString& box, const QString& line);

} // namespace gui
