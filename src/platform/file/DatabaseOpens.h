#pragma once

namespace platform {

// SQLite opens its files itself, by name and blocking: a pipe put in place of a data file, even
// after every check, would stop the program in that open for good. Once this has run, every
// open SQLite makes in this process returns at once, and fails on anything but a regular file or
// folder (its own random source excepted). Safe to call any number of times.
void guardDatabaseOpens();

} // namespace platform
