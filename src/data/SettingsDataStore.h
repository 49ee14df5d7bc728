#pragma once

#include "data/Settings.h"
#include "data/StoreBase.h"

#include <QByteArray>
#include <QString>

namespace data {

// The per-user settings record and "settings.ini". The same file holds window geometries and
// the state blobs of other parts of the program; those are read and written key by key, never
// through the record, and every save leaves them in place.
class SettingsDataStore_ : public StoreBase
{
    Q_OBJECT

public:
    static SettingsDataStore_& instance();

    explicit SettingsDataStore_(const QString& filePath, int loadExpiryMs = kLoadExpiryMs,
                                int saveDebounceMs = kSaveDebounceMs);
    ~SettingsDataStore_() override;

    const QString& filePath() const { return m_filePath; }

    Settings settings(bool force);
    void setSettings(const Settings& settings, bool immediate);

    QByteArray geometry(const QString& name) const;
    void setGeometry(const QString& name, const QByteArray& bytes) const;
    QByteArray stateMachineState() const;
    void setStateMachineState(const QByteArray& bytes) const;
    QByteArray surveysState() const;
    void setSurveysState(const QByteArray& bytes) const;
    // The goal pair an older version stored ("hours,percent" as indexes), once; the keys are removed.
    QByteArray takeLegacyGoals() const;

protected:
    void load() override;
    void save() override;

private:
    QByteArray readBytes(const QString& key) const;
    void writeBytes(const QString& key, const QByteArray& bytes) const;

    const QString m_filePath;
    Settings m_settings;
};

Settings settings(bool force = false);
void setSettings(const Settings& settings, bool immediate = false);

} // namespace data
