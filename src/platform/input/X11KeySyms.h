#pragma once

#include <QtGlobal>

namespace platform {

// The key code (Windows virtual-key numbering) of an X keysym; 0 when it has none.
quint16 keyCodeForKeysym(unsigned long keysym);

// The keysym a key code is looked up by on the keyboard (the first that maps to it); 0 when none.
unsigned long keysymForKeyCode(quint16 code);

// True for the keypad keysyms that NumLock selects (digits, decimal point and separator).
bool isKeypadNumberKeysym(unsigned long keysym);

} // namespace platform
