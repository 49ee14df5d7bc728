#include "data/PresetsDataStore.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/TraceScope.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace data {

namespace {
const core::Log log("data.PresetsDataStore");

// The names of the presets shipped in presets.xml, marked so that the translation files carry them.
[[maybe_unused]] const char* const shippedPresetNames[] = {
    QT_TRANSLATE_NOOP("data::PresetsDataStore_", "Light"),
    QT_TRANSLATE_NOOP("data::PresetsDataStore_", "Balanced"),
    QT_TRANSLATE_NOOP("data::PresetsDataStore_", "Active"),
};
} // namespace

PresetsDataStore_& PresetsDataStore_::instance()
{
    static PresetsDataStore_ store(core::Environment_::instance().presetsFilePath());
    return store;
}

PresetsDataStore_::PresetsDataStore_(const QString& filePath, int loadExpiryMs)
    : StoreBase(loadExpiryMs)
    , m_filePath(filePath)
{
}

Presets PresetsDataStore_::presets()
{
    const core::TraceScope scope(log, "presets");
    ensureLoaded(false);
    return m_presets;
}

void PresetsDataStore_::load()
{
    log.debug("Loading presets.");
    // Without a readable file the presets read last time stay. A pipe would block the open itself.
    readWhole(m_filePath, core::kTextFileLimit,
              [this](const core::FileCheck& check, const QByteArray& content) { apply(check, content); });
}

void PresetsDataStore_::apply(const core::FileCheck& check, const QByteArray& content)
{
    if (!check.isUsable()) {
        if (!m_reportedUnusable) {
            const char* instead = m_presets.isEmpty() ? "no presets are offered" : "the presets read before stay";
            if (check.isMissing())
                log.error("The presets file %1 does not exist; %2.", m_filePath, QLatin1String(instead));
            else
                log.error(check.line("presets file", instead));
        }
        m_reportedUnusable = true;
        return;
    }
    m_reportedUnusable = false;
    m_presets.clear();
    // Reading stops at the first XML error; what was read before it is kept.
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("preset"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        Preset preset;
        preset.id = m_presets.size();
        preset.name = QCoreApplication::translate("data::PresetsDataStore_",
                                                  attributes.value(QLatin1String("name")).toUtf8().constData());
        preset.sit = attributes.value(QLatin1String("sit")).toUInt();
        preset.stand = attributes.value(QLatin1String("stand")).toUInt();
        m_presets.append(preset);
    }
    // Reported once, not at every reload, until the file reads cleanly again.
    const bool unreadable = xml.hasError();
    if (unreadable && !m_reportedUnreadable) {
        if (m_presets.isEmpty())
            log.error("The presets file %1 could not be read (%2, line %3); it gives no presets.", m_filePath,
                      xml.errorString(), xml.lineNumber());
        else
            log.error("The presets file %1 could not be read past line %3 (%2); only its first %4 presets are used.",
                      m_filePath, xml.errorString(), xml.lineNumber(), m_presets.size());
    }
    m_reportedUnreadable = unreadable;
}

Presets presets()
{
    return PresetsDataStore_::instance().presets();
}

} // namespace data
