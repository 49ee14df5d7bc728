#pragma once

#include <QVariant>

namespace platform {

// SQLite opens its files itself, by name and blocking: a pipe put in place of a data file, even
// after every check, would stop the program in that open for good. Once this has run, every
// open SQLite makes in this process returns at once, and fails on anything but a regular file or
// folder (the devices it opens for itself excepted). Safe to call any number of times; false
// when the SQLite this program links cannot take the guard.
bool guardDatabaseOpens();

// Whether an open has gone through the guard: a Qt with an SQLite of its own makes its opens
// past it.
bool databaseOpenGuarded();

// The system's error number SQLite kept for the last failed file operation of the connection
// whose driver handle is given; 0 when it kept none, or when the handle is not one of the SQLite
// this program links.
int databaseSystemError(const QVariant& handle);

} // namespace platform
