#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTimer;

#include "platform/network/NetworkLocation.h"
#include "platform/session/EndSession.h"
#include "platform/session/RemoteSession.h"

namespace core {

namespace detail {
class SystemSignals;
}

// What the names of the snapshots of the data file that a push makes beside it start with.
constexpr char kSnapshotBase[] = ".snapshot.ptad";

// Who runs the program and where its files live. Filled once at start-up, read-only afterwards.
// Also owns the remote-session poll and the end-session watcher, whose signals it re-emits.
class Environment_ : public QObject
{
    Q_OBJECT

public:
    static Environment_& instance();

    Environment_();
    ~Environment_() override;

    // Who runs the program and where it is installed, then the locations (readLocations).
    void initialize();
    // The same from a given process environment ("NAME=value" entries) and install folder.
    void initialize(const QStringList& environment, const QString& applicationFolder);
    // Only who runs the program and where it is installed: all a start needs that hands over to
    // the running instance, which must not read environment.ini or reach the shares it names.
    void initializeIdentity();
    void initializeIdentity(const QStringList& environment, const QString& applicationFolder);
    // The locations from environment.ini: shares resolved, folders made, what a kill left removed.
    void readLocations();

    // Creates the end-session watcher; done once the logger is configured, so its lines are kept.
    // Without a source the platform's own is used.
    void startSystemSignals(std::unique_ptr<platform::EndSessionSource> source = nullptr);

    void setRemoteSessionProbe(std::unique_ptr<platform::RemoteSessionProbe> probe);
    void setShareResolver(std::unique_ptr<platform::ShareResolver> resolver);

    QString expandVariables(const QString& path, bool folder) const;
    QString expandFilePath(const QString& path) const;

    const QString& user() const { return m_user; }
    const QString& userHash() const { return m_userHash; }
    const QString& installFolder() const { return m_installFolder; }
    const QString& appDataLocation() const { return m_appDataLocation; }
    const QString& dataLocation() const { return m_dataLocation; }
    const QString& settingsLocation() const { return m_settingsLocation; }
    const QString& configurationLocation() const { return m_configurationLocation; }
    const QString& presetsLocation() const { return m_presetsLocation; }
    const QString& surveysLocation() const { return m_surveysLocation; }
    // SettingsLocation when environment.ini gives a share path ("//server/share/folder/"), else
    // empty: the settings location is where that share was mounted at the start.
    const QString& settingsShare() const { return m_settingsShare; }
    const QString& remoteConfigurationLocation() const { return m_remoteConfigurationLocation; }
    const QString& remotePresetsLocation() const { return m_remotePresetsLocation; }
    const QString& remoteSurveysLocation() const { return m_remoteSurveysLocation; }

    // The DataLocation or SettingsLocation of environment.ini, as written there, when it is a share
    // path that no mount holds here, or a folder whose mount did not answer the start's first look;
    // empty otherwise. No folder is made for either then.
    const QString& unreachableDataShare() const { return m_unreachableDataShare; }
    const QString& unreachableSettingsShare() const { return m_unreachableSettingsShare; }
    bool hasUnreachableShare() const
    {
        return !m_unreachableDataShare.isEmpty() || !m_unreachableSettingsShare.isEmpty();
    }

    // What could not be used at the last initialize (environment.ini, the locations it gives), one
    // sentence each for the log.
    const QStringList& locationFailures() const { return m_locationFailures; }

    QString configurationFilePath() const;
    QString presetsFilePath() const;
    QString settingsFilePath() const;
    QString surveysFilePath() const;

    // A share path resolved to where the share is mounted here, or an empty string (a path that
    // names nothing) when no mount holds it. Other paths unchanged.
    QString resolveNetworkPath(const QString& path) const;
    // The file on the share, where it is mounted here; empty without a remote location or a mount.
    QString remoteConfigurationFilePath() const;
    QString remotePresetsFilePath() const;
    QString remoteSurveysFilePath() const;
    bool hasRemoteConfigurationLocation() const { return !m_remoteConfigurationLocation.isEmpty(); }
    bool hasRemotePresetsLocation() const { return !m_remotePresetsLocation.isEmpty(); }
    bool hasRemoteSurveysLocation() const { return !m_remoteSurveysLocation.isEmpty(); }

    bool isDesktopRemote() const { return m_desktopState == 1; }
    ushort isRemoteSession() const;

signals:
    void desktopLocal();
    void desktopRemote();
    void shutdown();

public slots:
    void onTimerTimeout();
    void onSystemSignalsShutdown();

private:
    QString remoteFilePath(const QString& location, const char* fileName) const;
    // The folder a first look found (a share path resolved to its mount), or the location as it
    // is with a failure noted when the look did not answer or found no mount; reached tells which.
    QString localFolder(const QString& location, const QString& looked, bool answered, const char* name, bool& reached);
    void makeFolder(const QString& folder, const char* name);
    // A folder the program only reads from: a line when it is none or cannot be read.
    void checkReadFolder(const QString& folder, const char* name);

    QTimer* m_pollTimer = nullptr;
    detail::SystemSignals* m_systemSignals = nullptr;
    ushort m_desktopState = 2;
    QString m_user;
    QString m_userHash;
    QString m_installFolder;
    QString m_appDataLocation;
    QString m_dataLocation;
    QString m_settingsLocation;
    QString m_settingsShare;
    QString m_configurationLocation;
    QString m_presetsLocation;
    QString m_surveysLocation;
    QString m_remoteConfigurationLocation;
    QString m_remotePresetsLocation;
    QString m_remoteSurveysLocation;
    QString m_unreachableDataShare;
    QString m_unreachableSettingsShare;
    QStringList m_locationFailures;
    std::unique_ptr<platform::RemoteSessionProbe> m_remoteSessionProbe;
    // Shared with a first look that has not answered yet, which may outlive this object.
    std::shared_ptr<const platform::ShareResolver> m_shareResolver;
};

// 1 for a remote session, 0 otherwise, as the platform sees it.
ushort isRemoteSession();

} // namespace core
