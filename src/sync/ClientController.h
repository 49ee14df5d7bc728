#pragma once

#include "data/record/UserInformation.h"
#include "sync/DailyData.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

class QTimer;

namespace sync {

// How long the client waits for each thing; tests shorten them.
struct ClientIntervals
{
    int tickMs = 60000;
    int requestMs = 10000;
    int pollMs = 2000;
    int restartMs = 100;
};

// Uploads the daily figures of the data file to the reporting server, after the user has
// authorised this installation in the browser. A run is a chain of steps through the event loop,
// each sending at most one request; the state keeps one run at a time. GUI thread only; the data
// file is read and written on the data location's executor.
class ClientController_ : public QObject
{
    Q_OBJECT

public:
    enum State
    {
        SYNC_IDLE = 0,
        SYNC_RUNNING = 1,
        SYNC_CANCELLING = 3
    };
    // Minutes until the next automatic run after the user declined the authorisation.
    static constexpr int kDeclinedCountdown = 480;
    // The status of a run that could not read or write the data file: no network code and no severity.
    static constexpr int kStatusDataFile = -1;
    // The status of a run whose authorisation page no browser could show.
    static constexpr int kStatusNoBrowser = -2;

    static ClientController_& instance();
    explicit ClientController_(const ClientIntervals& intervals = ClientIntervals(), QObject* parent = nullptr);

    void initialize();
    // Asks for a run now; false when the server is not configured (then nothing happens).
    bool synchronize();
    // Ends the current run at its next step.
    void cancel();
    void disable() { m_enabled = false; }
    void enable() { m_enabled = true; }
    bool isEnabled() const { return m_enabled; }
    int countdown() const { return m_countdown; }
    State state() const { return m_state; }
    int status() const { return m_status; }
    const QString& message() const { return m_message; }

    // The page on which the user authorises the pending client token. It carries the token, so
    // it is opened, never logged.
    QUrl authorizationUrl() const;
    // Opens that page in the browser; false without a pending authorisation or when refused.
    bool openAuthorizationPage();

signals:
    void progress(const QString& message);
    void synchronizing();
    void authenticating();
    void synchronized();

public slots:
    void onSynchronize();
    void onCancel();

private slots:
    void onTimerTimeout();
    void onSynchronizeStart();
    void onAuthenticate();
    void onWaitForAuthenticate();
    void onAuthenticateCancelled();
    void onHandshake();
    void onSendData();
    void onSynchronizeCancel();
    void onSynchronizeComplete();
    void onSynchronizeError();

private:
    bool isCancelling();
    // Sends one request; false on failure. Status and message then describe it.
    bool request(const char* name, const QJsonObject& body, QJsonObject& answer);
    // The same, ending the run on failure (or cancelling it when the user cancelled meanwhile);
    // false when the step ends here.
    bool send(const char* name, const QJsonObject& body, QJsonObject& answer);
    bool cancelledDuringRequest();
    // Ends a cancelled run: as a cancel, or as a failure when the account could not be read.
    void endCancelled();
    void failWith(int status, const QString& message);
    // An answer that is not the server's: a protocol failure that changes nothing stored.
    void failMalformed();
    // The data file could not be read: an error that changes nothing stored.
    void failDataFile();
    void failAccountWrite();
    // False, having ended the run, unless the answer's severity says it was accepted.
    bool acceptedAnswer(const QJsonObject& answer);
    void restart();
    // False when the data file could not be read; an empty list then means nothing.
    bool buildDays();
    // Reads the stored account, changes it and writes it back; false, having ended the run as a
    // failure, when the read or the write failed (then nothing stored has changed).
    bool changeAccount(const std::function<void(data::record::UserInformation&)>& change);
    bool storeAccount(const QString& token, const QJsonObject& data);
    void finish();
    void writeLog() const;
    // The browser will not show the authorisation page: the run ends at its next step.
    void markPageUnopened();

    const ClientIntervals m_intervals;
    QTimer* m_timer;
    QString m_token;
    QString m_server;
    int m_status = 0;
    QString m_message;
    QDateTime m_expiry;
    State m_state = SYNC_IDLE;
    // The browser could not show the authorisation page of this run.
    bool m_pageUnopened = false;
    int m_countdown = 0;
    bool m_enabled = false;
    std::vector<DailyData> m_days;
};

} // namespace sync
