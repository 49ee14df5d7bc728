#pragma once

#include <QTranslator>

namespace support {

// Translates the shortcut modifier words as a German interface does ("ctrl" is "strg",
// "shift" is "umschalt"), for tests of shortcuts under a translated interface.
class GermanModifierWords : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace support
