#pragma once

#include "gui/LanguageInfo.h"

#include <QLocale>

namespace gui {

// The translations an installation provides (translations/<English name>.qm beside the
// executable, or one custom "pta.qm" that replaces them all) and the one installed translator.
class Languages
{
public:
    static void initialize();
    // Registers the language when its file exists.
    static void addLanguage(QLocale::Language language);
    // Installs the translation; true when the language is usable.
    static bool loadLanguage(QLocale::Language language);
    // An entry with language 0 and empty texts when the language is not registered.
    static LanguageInfo languageInfo(QLocale::Language language);
    // Installs the language stored in the settings, else the system's; with store set, then
    // stores it as storeUserLanguage does.
    static void installUserLanguage(QLocale::Language systemLanguage, bool store = true);
    // When the installation has no language stored in the settings (or none was chosen), stores
    // the system language, translated or not. A stored language whose file failed to load stays.
    static void storeUserLanguage(QLocale::Language systemLanguage);
    // The loaded language's locale, for dates and numbers in the texts' language; the system's for
    // a custom translation or before any language is loaded.
    static QLocale locale();
    // The language of the texts on screen: the loaded one, English when none is loaded (the texts
    // are written in English), AnyLanguage for the custom translation.
    static QLocale::Language textLanguage();
    // Removes the installed translator and every registered language (tests use several).
    static void reset();
};

} // namespace gui
