/*
 * Copies the built English and Dutch translation files into the temporary installation, replacing
 * older copies, then reinitializes the languages and loads the requested one; the destructor
 * resets the language state again.
 */
#include "support/gui/Language.h"

#include "gui/Languages.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>

namespace support {

Language::Language(const TempInstall& install, QLocale::Language language)
{
    QDir folder(install.filePath(QStringLiteral("translations")));
    folder.mkpath(QStringLiteral("."));
    for (const QString& name : {QStringLiteral("English.qm"), QStringLiteral("Dutch.qm")}) {
        QFile::remove(folder.filePath(name));
        QFile::copy(QStringLiteral(POSTURA_TRANSLATIONS_DIR "/") + name, folder.filePath(name));
    }
    gui::Languages::reset();
    gui::Languages::initialize();
    m_loaded = gui::Languages::loadLanguage(language);
}

Language::~Language()
{
    gui::Languages::reset();
}

} // namespace support
