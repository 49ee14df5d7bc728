/*
 * Declares the read-only store for the configuration file. configuration() calls StoreBase's
 * ensureLoaded(force) and returns a copy of the record, and save() does nothing. The free
 * configuration() reaches the single instance.
 */
#pragma once

#include "core/FileCheck.h"
#include "data/Configuration.h"
#include "data/StoreBase.h"

#include <QString>

namespace data {

// The installation's "configuration.ini", read only.
class ConfigurationDataStore_ : public StoreBase
{
    Q_OBJECT

public:
    static ConfigurationDataStore_& instance();

    explicit ConfigurationDataStore_(const QString& filePath, int loadExpiryMs = kLoadExpiryMs);

    Configuration configuration(bool force);

protected:
    void load() override;
    void save() override {}

private:
    void apply(const core::FileCheck& check, const QByteArray& text);

    const QString m_filePath;
    Configuration m_configuration;
    // These two hold what the last load reported, so the same fault is not logged again at every
    // reload.
    bool m_reportedUnreadable = false;
    QString m_reportedDroppedRemote;
};

Configuration configuration(bool force = false);

} // namespace data
