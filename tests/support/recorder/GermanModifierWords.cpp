/*
 * Answers only lookups in the QObject context, turning "ctrl" and "shift" into German words; every
 * other lookup gets a null string, which Qt takes as untranslated.
 */
#include "support/recorder/GermanModifierWords.h"

namespace support {

QString GermanModifierWords::translate(const char* context, const char* source, const char*, int) const
{
    if (qstrcmp(context, "QObject") != 0)
        return QString();
    if (qstrcmp(source, "ctrl") == 0)
        return QStringLiteral("strg");
    if (qstrcmp(source, "shift") == 0)
        return QStringLiteral("umschalt");
    return QString();
}

} // namespace support
