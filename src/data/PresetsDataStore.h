/*
 * Holds the presets read from the installation's file. presets() calls ensureLoaded before handing
 * out a copy of the list, and save() is empty because nothing is ever written.
 */
#pragma once

#include "core/FileCheck.h"
#include "data/Presets.h"
#include "data/StoreBase.h"

#include <QString>

namespace data {

// The installation's "presets.xml", read only.
class PresetsDataStore_ : public StoreBase
{
    Q_OBJECT

public:
    static PresetsDataStore_& instance();

    explicit PresetsDataStore_(const QString& filePath, int loadExpiryMs = kLoadExpiryMs);

    Presets presets();

protected:
    void load() override;
    void save() override {}

private:
    void apply(const core::FileCheck& check, const QByteArray& content);

    const QString m_filePath;
    Presets m_presets;
    // These keep an unreadable or unusable file logged once, until a good read clears them.
    bool m_reportedUnreadable = false;
    bool m_reportedUnusable = false;
};

Presets presets();

} // namespace data
