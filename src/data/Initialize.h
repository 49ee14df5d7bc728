#pragma once

namespace data {

// Start-up step, before the first file of the data layer is opened: SQLite's own opens are
// guarded, so that no pipe put in place of a data file can stop the program in an open. Says so
// in the log when they cannot be.
void initialize();

} // namespace data
