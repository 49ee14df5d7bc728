#pragma once

#include <QLocale>

#include <utility>

namespace support {

class TempInstall;

// The languages whose layout the tests look at, with their names for the rows.
inline constexpr std::pair<QLocale::Language, const char*> kLayoutLanguages[] = {{QLocale::English, "English"},
                                                                                 {QLocale::Dutch, "Dutch"}};

// The texts in one language for the fixture's lifetime, from the translations the build made,
// laid into the installation as a user's installation holds them.
class Language
{
public:
    Language(const TempInstall& install, QLocale::Language language);
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Whether the language's texts are in use.
    bool loaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};

} // namespace support
