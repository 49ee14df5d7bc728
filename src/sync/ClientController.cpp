#include "sync/ClientController.h"

#include "core/Clock.h"
#include "core/DebounceTimer.h"
#include "core/Executor.h"
#include "core/Log.h"
#include "core/TraceScope.h"
#include "core/Version.h"
#include "data/Configuration.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "platform/desktop/Desktop.h"
#include "sync/Requests.h"
#include "sync/WebApi.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace sync {

namespace {
const core::Log log("sync.ClientController");

// The daily rows' flags are the only record of what the server has.
const char* const kDaysUnstored =
    QT_TRANSLATE_NOOP("sync::ClientController_", "Which days have been sent could not be stored in the data file.");

QString userId()
{
    return data::settings().UserId;
}

// Runs work on the data file on the data location's executor and waits for it in a nested loop, as
// a request waits for its answer: a share that stops answering holds this run, never the program.
// False when the file could not be opened, the work failed, or the wait was ended from outside (the
// program quits). The work owns what it reads and writes, since it may finish after that.
bool runOnDataFile(std::function<bool(data::Database&)> work)
{
    const QString path = data::Database::dataFilePath();
    const QFuture<bool> done = core::run(core::Location::Data, [path, work = std::move(work)]() {
        bool succeeded = false;
        {
            data::Database database(path);
            succeeded = database.open() && work(database);
            database.close();
        }
        data::Database::releaseConnection(path);
        return succeeded;
    });
    return core::waitInLoop(done) && done.result();
}

// False when the data file could not be read; an empty token then says nothing.
bool readStoredUser(data::record::UserInformation& user)
{
    const auto read = std::make_shared<data::record::UserInformation>();
    if (!runOnDataFile([read](data::Database& database) { return database.selectUserInformation(*read); }))
        return false;
    user = *read;
    return true;
}

bool writeStoredUser(const data::record::UserInformation& user)
{
    return runOnDataFile([user](data::Database& database) { return database.insertUserInformation(user); });
}

// Runs the writes as one: when one fails, none of them is kept.
bool writeAtOnce(std::function<bool(data::Database&)> writes)
{
    return runOnDataFile([writes = std::move(writes)](data::Database& database) {
        if (!database.transaction())
            return false;
        if (writes(database) && database.commit())
            return true;
        database.rollback();
        return false;
    });
}

// The server as the synchronisation log names it: no user info, no trailing slash.
QString serverName(const QString& base)
{
    return withoutUserInfo(QUrl(base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base));
}

void next(const QObject* receiver, const char* slot)
{
    core::invokeLater(receiver, slot);
}

// Logged instead of the addresses' use when they are set but not acceptable.
void logRefusedAddresses(const data::Configuration& configuration)
{
    if (configuration.VantorSyncUrl.isEmpty() && configuration.VantorPortalUrl.isEmpty())
        return;
    log.error("Server synchronisation is not configured: the addresses must use https (http only on this "
              "computer). %1 %2",
              withoutUserInfo(QUrl(configuration.VantorSyncUrl)), withoutUserInfo(QUrl(configuration.VantorPortalUrl)));
}
} // namespace

ClientController_& ClientController_::instance()
{
    static ClientController_ client;
    return client;
}

ClientController_::ClientController_(const ClientIntervals& intervals, QObject* parent)
    : QObject(parent)
    , m_intervals(intervals)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(false);
    m_timer->setInterval(m_intervals.tickMs);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(onTimerTimeout()));
}

void ClientController_::initialize()
{
    log.debug("Initializing.");
    m_expiry = QDateTime();
    m_state = SYNC_IDLE;
    m_days.clear();
    m_enabled = true;
    const data::Configuration configuration = data::configuration();
    m_countdown = int(configuration.SynchronizeInterval);
    if (!configuration.isSynchronizeConfigured())
        logRefusedAddresses(configuration);
    m_timer->start();
}

bool ClientController_::synchronize()
{
    const data::Configuration configuration = data::configuration();
    if (!configuration.isSynchronizeConfigured()) {
        logRefusedAddresses(configuration);
        return false;
    }
    next(this, SLOT(onSynchronizeStart()));
    return true;
}

void ClientController_::cancel()
{
    // Only a run can be cancelled: an idle client marked as cancelling would never run again.
    if (m_state != SYNC_RUNNING)
        return;
    m_state = SYNC_CANCELLING;
    m_status = 0;
    m_message = QStringLiteral("Synchronize canceled");
}

QUrl ClientController_::authorizationUrl() const
{
    QUrl url(data::configuration().portalUrl() + QStringLiteral("Pages/ActivateClient.aspx"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("uniqueid"), m_token);
    query.addQueryItem(QStringLiteral("machineid"), userId());
    url.setQuery(query);
    return url;
}

bool ClientController_::openAuthorizationPage()
{
    if (m_state != SYNC_RUNNING || m_token.isEmpty() || !data::configuration().isSynchronizeConfigured())
        return false;
    platform::ProgramReports reports;
    reports.outcome = [](const QString& outcome) { log.debug(outcome); };
    // A browser that fails after it was started ends the wait of the run that opened it, and no other.
    const QPointer<ClientController_> self(this);
    const QString token = m_token;
    reports.ended = [self, token](bool taken) {
        if (!taken && self && self->m_state == SYNC_RUNNING && self->m_token == token)
            self->markPageUnopened();
    };
    const bool opened = platform::Desktop::instance().openUrl(authorizationUrl(), reports);
    if (!opened)
        markPageUnopened();
    return opened;
}

void ClientController_::markPageUnopened()
{
    log.error("The authorisation page could not be opened in the browser.");
    // No authorisation can come now: the run ends at its next step instead of polling until
    // the client token lapses.
    m_pageUnopened = true;
}

void ClientController_::onSynchronize()
{
    const core::TraceScope trace(log, "onSynchronize");
    synchronize();
}

void ClientController_::onCancel()
{
    const core::TraceScope trace(log, "onCancel");
    cancel();
}

void ClientController_::onTimerTimeout()
{
    if (m_countdown > 0) {
        --m_countdown;
        return;
    }
    if (!m_enabled)
        return;
    m_countdown = int(data::configuration().SynchronizeInterval);
    synchronize();
}

void ClientController_::onSynchronizeStart()
{
    const core::TraceScope trace(log, "onSynchronizeStart");
    if (m_state != SYNC_IDLE)
        return;
    m_state = SYNC_RUNNING;
    m_status = 0;
    m_message.clear();
    m_pageUnopened = false;
    const QString base = data::configuration().syncUrl();
    m_server = serverName(base);
    log.system("Preparing to synchronize to Vantor. %1", withoutUserInfo(QUrl(base)));
    emit synchronizing();
    emit progress(tr("Preparing to synchronize to Vantor."));
    // Only a token read as empty means that no account is stored: an unreadable file must not
    // send the user to authorise again.
    data::record::UserInformation user;
    if (!readStoredUser(user)) {
        failDataFile();
        return;
    }
    m_token = user.Token;
    next(this, m_token.isEmpty() ? SLOT(onAuthenticate()) : SLOT(onHandshake()));
}

bool ClientController_::isCancelling()
{
    if (m_state != SYNC_CANCELLING)
        return false;
    endCancelled();
    return true;
}

bool ClientController_::request(const char* name, const QJsonObject& body, QJsonObject& answer)
{
    const QString base = data::configuration().syncUrl();
    m_server = serverName(base);
    WebApi api(m_intervals.requestMs);
    answer = api.post(base + QLatin1String(name), body);
    m_status = api.status();
    m_message = api.message();
    return m_status == 0;
}

bool ClientController_::send(const char* name, const QJsonObject& body, QJsonObject& answer)
{
    if (request(name, body, answer))
        return true;
    if (!cancelledDuringRequest()) {
        emit progress(m_message);
        next(this, SLOT(onSynchronizeError()));
    }
    return false;
}

bool ClientController_::cancelledDuringRequest()
{
    // The user may cancel while a request waits in its nested loop.
    if (m_state != SYNC_CANCELLING)
        return false;
    endCancelled();
    return true;
}

void ClientController_::endCancelled()
{
    // Only an account read as having no token was declined: an unreadable one says nothing, and
    // ends the run as the failure it is.
    data::record::UserInformation user;
    if (!readStoredUser(user)) {
        failDataFile();
        return;
    }
    if (user.Token.isEmpty())
        m_countdown = kDeclinedCountdown;
    m_status = 0;
    m_message = QStringLiteral("Synchronize canceled");
    next(this, SLOT(onSynchronizeCancel()));
}

void ClientController_::failWith(int status, const QString& message)
{
    m_status = status;
    m_message = message;
    next(this, SLOT(onSynchronizeError()));
}

void ClientController_::failMalformed()
{
    emit progress(tr("The server's answer is malformed."));
    failWith(QNetworkReply::ProtocolFailure, QStringLiteral("The server's answer is malformed."));
}

void ClientController_::failDataFile()
{
    // Nothing sent is no success: the countdown stays as a failure leaves it.
    emit progress(tr("The data file could not be read."));
    failWith(kStatusDataFile, QStringLiteral("The data file could not be read."));
}

void ClientController_::failAccountWrite()
{
    emit progress(tr("The account could not be stored in the data file."));
    failWith(kStatusDataFile, QStringLiteral("The account could not be stored in the data file."));
}

bool ClientController_::acceptedAnswer(const QJsonObject& answer)
{
    int severity = SEVERITY_OK;
    if (!request::readSeverity(answer, severity)) {
        failMalformed();
        return false;
    }
    if (severity != SEVERITY_OK) {
        failWith(severity, request::text(request::data(answer), "Info"));
        return false;
    }
    return true;
}

void ClientController_::restart()
{
    m_state = SYNC_IDLE;
    QTimer::singleShot(m_intervals.restartMs, this, SLOT(onSynchronizeStart()));
}

void ClientController_::onAuthenticate()
{
    const core::TraceScope trace(log, "onAuthenticate");
    if (isCancelling())
        return;
    log.system("Requesting user authentication.");
    emit progress(tr("Requesting client authentication..."));
    QJsonObject answer;
    const bool ok = send("authenticateClient", request::authenticateClient(), answer);
    if (!ok || cancelledDuringRequest())
        return;
    if (!acceptedAnswer(answer))
        return;
    const QJsonObject data = request::data(answer);
    m_token = request::text(data, "Token");
    m_expiry = request::expiry(data);
    if (m_token.isEmpty() || !m_expiry.isValid()) {
        m_token.clear();
        emit progress(tr("The server's answer holds no client token or no valid expiry."));
        failWith(QNetworkReply::ProtocolFailure, QStringLiteral("The server's answer holds no client token or no "
                                                                "valid expiry."));
        return;
    }
    emit authenticating();
    next(this, SLOT(onWaitForAuthenticate()));
}

void ClientController_::onWaitForAuthenticate()
{
    const core::TraceScope trace(log, "onWaitForAuthenticate");
    if (isCancelling())
        return;
    if (m_pageUnopened) {
        emit progress(tr("No web browser could be started for the authorisation page."));
        failWith(kStatusNoBrowser, QStringLiteral("No web browser could be started for the authorisation page."));
        return;
    }
    log.debug("Waiting for user authentication.");
    emit progress(tr("Pending client authentication..."));
    QJsonObject answer;
    const bool ok = send("authenticationCheck", request::authenticationCheck(m_token, userId()), answer);
    if (!ok || cancelledDuringRequest())
        return;
    if (!acceptedAnswer(answer))
        return;
    const QJsonObject data = request::data(answer);
    if (request::isActivated(data)) {
        QString token;
        if (!request::readText(data, "SyncToken", token)) {
            failMalformed();
            return;
        }
        log.system("User authentication request successful.");
        if (!storeAccount(token, data))
            return;
        m_token = token;
        // An empty token authorises nothing: a new run asks again rather than greet with it.
        if (m_token.isEmpty())
            restart();
        else
            next(this, SLOT(onHandshake()));
    } else if (m_expiry < core::Clock::currentDateTime()) {
        next(this, SLOT(onAuthenticateCancelled()));
    } else {
        QTimer::singleShot(m_intervals.pollMs, this, SLOT(onWaitForAuthenticate()));
    }
}

void ClientController_::onAuthenticateCancelled()
{
    const core::TraceScope trace(log, "onAuthenticateCancelled");
    log.system("User authentication request canceled.");
    m_token.clear();
    m_status = 0;
    m_message = QStringLiteral("User authentication request canceled.");
    // A run that ends without an upload still ends: its log row and synchronized() are what a
    // waiting quit listens for.
    writeLog();
    emit progress(tr("Client authentication canceled."));
    emit synchronized();
    m_state = SYNC_IDLE;
}

bool ClientController_::changeAccount(const std::function<void(data::record::UserInformation&)>& change)
{
    // What is not read is not written: a default record would replace the account holder.
    data::record::UserInformation user;
    if (!readStoredUser(user)) {
        failDataFile();
        return false;
    }
    change(user);
    if (!writeStoredUser(user)) {
        failAccountWrite();
        return false;
    }
    return true;
}

bool ClientController_::storeAccount(const QString& token, const QJsonObject& data)
{
    return changeAccount([&](data::record::UserInformation& user) {
        user.Token = token;
        user.EMail = request::text(data, "Email");
        user.Name = request::text(data, "FirstName") + QLatin1Char(' ') + request::text(data, "LastName");
    });
}

bool ClientController_::buildDays()
{
    m_days.clear();
    const auto usage = std::make_shared<QMap<QDate, data::record::daily::Usage>>();
    const auto breaks = std::make_shared<QMap<QDate, data::record::daily::Breaks>>();
    if (!runOnDataFile([usage, breaks](data::Database& database) {
            return database.selectDailyUsageUnsynchronized(*usage) && database.selectDailyBreaksUnsynchronized(*breaks);
        }))
        return false;
    const QDate today = core::Clock::currentDate();
    for (auto it = usage->cbegin(); it != usage->cend(); ++it) {
        // A day after today (the clock was set back) has not even begun: it waits until it is over.
        if (it.key() > today) {
            log.debug("The day %1 lies after today and is not sent.", request::dateText(it.key()));
            continue;
        }
        DailyData day;
        day.date = it.key();
        day.complete = day.date < today;
        day.usage = it.value();
        day.breaks = breaks->value(day.date);
        m_days.push_back(day);
    }
    return true;
}

void ClientController_::onHandshake()
{
    const core::TraceScope trace(log, "onHandshake");
    if (isCancelling())
        return;
    log.system("Connecting to Vantor.");
    emit progress(tr("Connecting to Vantor."));
    if (!buildDays()) {
        failDataFile();
        return;
    }
    if (m_days.empty()) {
        next(this, SLOT(onSynchronizeComplete()));
        return;
    }
    QJsonObject answer;
    const bool ok = send(
        "Hello", request::hello(m_token, userId(), QString::fromLatin1(core::kVersion), core::Clock::currentDateTime()),
        answer);
    if (!ok || cancelledDuringRequest())
        return;
    int severity = SEVERITY_OK;
    if (!request::readSeverity(answer, severity)) {
        failMalformed();
        return;
    }
    const QJsonObject data = request::data(answer);
    if (severity == SEVERITY_REAUTHENTICATE) {
        if (changeAccount([](data::record::UserInformation& user) { user.Token.clear(); }))
            restart();
        return;
    }
    if (severity != SEVERITY_OK) {
        failWith(severity, request::text(data, "Info"));
        return;
    }
    // The answer's account replaces the stored one: one that is not whole must not erase it. An
    // empty token is whole: the server withdraws the authorisation that way.
    QString token;
    if (!request::readText(data, "SyncToken", token)) {
        failMalformed();
        return;
    }
    // The account first: when it cannot be stored, the days stay marked as they were.
    if (!storeAccount(token, data))
        return;
    m_token = token;
    // Both tables or neither: a usage row marked unsent alone would go out again with zero breaks.
    const QDate lastSync = request::lastSyncDate(data);
    if (!writeAtOnce([lastSync](data::Database& database) { return database.resetSynchronized(lastSync); })) {
        emit progress(tr(kDaysUnstored));
        failWith(kStatusDataFile, QLatin1String(kDaysUnstored));
        return;
    }
    if (m_token.isEmpty()) {
        restart();
        return;
    }
    log.system("Sending data to Vantor.");
    next(this, SLOT(onSendData()));
}

void ClientController_::onSendData()
{
    const core::TraceScope trace(log, "onSendData");
    if (isCancelling())
        return;
    log.debug("Sending data. [%1]", int(m_days.size()));
    emit progress(tr("Sending data to Vantor."));
    if (m_days.empty()) {
        next(this, SLOT(onSynchronizeComplete()));
        return;
    }
    DailyData day = m_days.back();
    QJsonObject answer;
    const bool ok = send(
        "dataSend",
        request::dataSend(m_token, userId(), QString::fromLatin1(core::kVersion), core::Clock::currentDateTime(), day),
        answer);
    if (!ok)
        return;
    int severity = SEVERITY_OK;
    if (!request::readSeverity(answer, severity)) {
        if (!cancelledDuringRequest())
            failMalformed();
        return;
    }
    if (severity != SEVERITY_OK) {
        if (cancelledDuringRequest())
            return;
        failWith(severity, request::text(request::data(answer), "Info"));
        return;
    }
    if (day.complete) {
        // Both rows or neither, and only while they hold what was sent: a day made again meanwhile
        // (rows that came in from the collection folder, or late ones) keeps its new figures
        // unsent, and goes whole at the next run.
        const auto marked = std::make_shared<bool>(false);
        if (!writeAtOnce([day, marked](data::Database& database) {
                return database.markSynchronized(day.usage, day.breaks, *marked);
            })) {
            log.error("The day %1 was sent but could not be marked as sent.", request::dateText(day.date));
            emit progress(tr(kDaysUnstored));
            failWith(kStatusDataFile, QLatin1String(kDaysUnstored));
            return;
        }
        if (!*marked)
            log.debug("The figures of %1 changed while they were sent; they go again at the next run.",
                      request::dateText(day.date));
    }
    m_days.pop_back();
    if (cancelledDuringRequest())
        return;
    if (m_days.empty()) {
        m_message = QStringLiteral("Success");
        next(this, SLOT(onSynchronizeComplete()));
    } else {
        next(this, SLOT(onSendData()));
    }
}

void ClientController_::writeLog() const
{
    data::record::SynchronizeLog row;
    row.Timestamp = core::Clock::currentDateTime();
    row.Server = m_server;
    // The token lives in the account row only.
    row.Token = QStringLiteral("");
    row.Status = m_status;
    row.Message = m_message;
    if (!runOnDataFile([row](data::Database& database) { return database.insertSynchronizeLog(row); }))
        log.error("The synchronisation could not be logged in the data file.");
}

void ClientController_::finish()
{
    writeLog();
    emit progress(tr("Synchronize completed."));
    emit synchronized();
    m_state = SYNC_IDLE;
}

void ClientController_::onSynchronizeComplete()
{
    const core::TraceScope trace(log, "onSynchronizeComplete");
    log.system("Synchronize completed.");
    finish();
    m_countdown = int(data::configuration(true).SynchronizeInterval);
}

void ClientController_::onSynchronizeError()
{
    const core::TraceScope trace(log, "onSynchronizeError");
    log.error(m_message);
    finish();
}

void ClientController_::onSynchronizeCancel()
{
    const core::TraceScope trace(log, "onSynchronizeCancel");
    log.system("Synchronize cancelled.");
    finish();
}

} // namespace sync
