#pragma once

#include <QtGlobal>
#include <array>

namespace recorder {

// One row of the key-name table: a key code (Windows virtual-key numbering, the numbering stored
// shortcuts and key events use) and its English name.
struct KeyName
{
    quint16 key;
    const char* name;
};

// Looked up first match first, by name or by code, so a row that repeats an earlier name or
// code is reachable only from its other side. Names are marked for translation (context QObject)
// but always stored in English.
extern const std::array<KeyName, 124> keyNames;

} // namespace recorder
