#pragma once

#include <QString>

namespace gui {

// One language the installation offers.
struct LanguageInfo
{
    int language = 0; // a QLocale::Language; 0 is the installation's custom translation
    QString name;     // display name
    QString file;     // full path of the translation file
};

} // namespace gui
