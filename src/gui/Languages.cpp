#include "gui/Languages.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/Manager.h"
#include "data/SettingsDataStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTranslator>

namespace gui {

namespace {
const core::Log log("gui.Languages");

constexpr QLocale::Language kCustom = QLocale::AnyLanguage;

// A translation loaded from bytes already read, which it keeps: the translator reads them in place.
class TranslatorOfBytes : public QTranslator
{
public:
    TranslatorOfBytes(QByteArray bytes, QObject* parent)
        : QTranslator(parent)
        , m_bytes(std::move(bytes))
    {
    }
    // Out of use before the bytes go (the application may be gone already, with its translators).
    ~TranslatorOfBytes() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(this);
    }

    bool load() { return QTranslator::load(reinterpret_cast<const uchar*>(m_bytes.constData()), m_bytes.size()); }

private:
    const QByteArray m_bytes;
};

QPointer<QTranslator>& installedTranslator()
{
    static QPointer<QTranslator> translator;
    return translator;
}

QString customFilePath()
{
    return core::Environment_::instance().installFolder() + QStringLiteral("pta.qm");
}

// The language of the texts on screen; the custom translation's is not known.
QLocale::Language& loadedLanguage()
{
    static QLocale::Language language = kCustom;
    return language;
}

void removeTranslator()
{
    QPointer<QTranslator>& translator = installedTranslator();
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}
} // namespace

void Languages::initialize()
{
    if (QFileInfo::exists(customFilePath())) {
        addLanguage(kCustom);
        return;
    }
    addLanguage(QLocale::English);
    addLanguage(QLocale::Dutch);
}

void Languages::addLanguage(QLocale::Language language)
{
    const QString installFolder = core::Environment_::instance().installFolder();
    const QString path =
        language == kCustom
            ? customFilePath()
            : QStringLiteral("%1translations/%2.qm").arg(installFolder, QLocale::languageToString(language));
    if (!QFileInfo::exists(path))
        return;

    LanguageInfo info;
    info.language = language;
    info.file = path;
    if (language == kCustom) {
        info.name = QCoreApplication::translate("gui::Languages", "Custom");
    } else if (language == QLocale::English) {
        info.name = QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("gui::Languages", "English"),
                                                  QLocale::languageToString(language));
    } else {
        info.name =
            QStringLiteral("%1 (%2)").arg(QLocale(language).nativeLanguageName(), QLocale::languageToString(language));
    }
    core::Manager<LanguageInfo>::instance().add(static_cast<ushort>(language), info);
    log.debug("Language available: %1", info.name);
}

bool Languages::loadLanguage(QLocale::Language language)
{
    const auto& languages = core::Manager<LanguageInfo>::instance();
    LanguageInfo info;
    if (languages.contains(kCustom)) {
        info = languages.get(kCustom);
    } else if (languages.contains(static_cast<ushort>(language))) {
        info = languages.get(static_cast<ushort>(language));
    } else if (language == QLocale::C) {
        // The C/POSIX locale names no language: the English texts are what it asks for.
        return false;
    } else {
        log.error("Language not supported: %1", QLocale::languageToString(language));
        return false;
    }

    // The bytes come from the file that was checked, within a size limit: nothing at the name is
    // opened again, whatever was put there since.
    core::FileCheck check = core::FileCheck::openForReading(info.file, core::kTranslationFileLimit);
    QByteArray bytes;
    if (check.isUsable() && check.readAll(bytes)) {
        auto* translator = new TranslatorOfBytes(std::move(bytes), QCoreApplication::instance());
        if (translator->load() && QCoreApplication::installTranslator(translator)) {
            removeTranslator();
            installedTranslator() = translator;
            loadedLanguage() = static_cast<QLocale::Language>(info.language);
            log.debug("Language loaded: %1", info.name);
            return true;
        }
        delete translator;
    }
    if (check.isUnusable())
        log.error(check.line("translation file", "the texts are shown in English"));
    // The program's texts are written in English; its translation file adds only the plural forms
    // ("1 day"), so English stands even without a file that loads.
    if (info.language == QLocale::English) {
        if (check.isUsable())
            log.error("The translation file %1 cannot be loaded; the English texts are shown without it.", info.file);
        removeTranslator();
        loadedLanguage() = QLocale::English;
        log.debug("Language loaded: %1", info.name);
        return true;
    }
    log.error("Language failed to load: %1", info.name);
    return false;
}

LanguageInfo Languages::languageInfo(QLocale::Language language)
{
    return core::Manager<LanguageInfo>::instance().get(static_cast<ushort>(language));
}

namespace {
// 0 stands for the custom translation; without one it means that no language was chosen yet, as
// on a first start.
bool isChosen(QLocale::Language stored)
{
    return stored != kCustom || core::Manager<LanguageInfo>::instance().contains(kCustom);
}

// False while the settings hold a language that the installation offers (the custom translation
// counts for every stored language, 0 included).
bool needsUserLanguage(QLocale::Language stored)
{
    const auto& languages = core::Manager<LanguageInfo>::instance();
    const bool available = languages.contains(kCustom) || languages.contains(static_cast<ushort>(stored));
    return !isChosen(stored) || !available;
}
} // namespace

void Languages::installUserLanguage(QLocale::Language systemLanguage, bool store)
{
    const auto stored = static_cast<QLocale::Language>(data::settings(true).Language);
    // Not choosing is no error worth a log line.
    if (isChosen(stored) && loadLanguage(stored))
        return;
    // The system language is kept even without a translation (the texts then stay in English),
    // so one that an installation adds later is taken up at the next start.
    if (!loadLanguage(systemLanguage) && systemLanguage != QLocale::English)
        loadLanguage(QLocale::English);
    if (store)
        storeUserLanguage(systemLanguage);
}

void Languages::storeUserLanguage(QLocale::Language systemLanguage)
{
    // A language whose file is there but failed to load stays the user's choice: a mended file
    // is taken up at the next start. Only one the installation lacks is replaced.
    data::Settings settings = data::settings();
    if (!needsUserLanguage(static_cast<QLocale::Language>(settings.Language)))
        return;
    settings.setLanguage(static_cast<unsigned int>(systemLanguage));
    data::setSettings(settings, true);
}

QLocale Languages::locale()
{
    return loadedLanguage() == kCustom ? QLocale() : QLocale(loadedLanguage());
}

QLocale::Language Languages::textLanguage()
{
    if (loadedLanguage() == kCustom && !installedTranslator())
        return QLocale::English;
    return loadedLanguage();
}

void Languages::reset()
{
    removeTranslator();
    loadedLanguage() = kCustom;
    core::Manager<LanguageInfo>::instance().clear();
}

} // namespace gui
