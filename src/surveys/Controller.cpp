/*
 * Keeps the known surveys, merges them from a surveys file and from saved state, and offers each
 * due survey through the take signal on a single-shot timer. The first load reads the file at
 * once; later loads run on the controller's location through runThenCallback and apply their
 * result back through this object, one read at a time. The timer starts only after fromByteArray
 * has run, and it stays stopped while a survey is on offer. offerAgainAt clears the prompt, and a
 * later merge or restore starts the timer again.
 */
#include "surveys/Controller.h"

#include "core/Clock.h"
#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "surveys/SurveysFile.h"

#include <QTimer>

namespace surveys {

namespace {
const core::Log log("surveys.Controller");

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Reads and parses the file, saying what cannot be read; runs where the controller's reads run.
QMap<QString, Survey> readSurveys(const QString& path)
{
    const core::TraceScope fileTrace(log, "loadFromFile");
    log.debug("Loading surveys from file.");
    // A missing file means no surveys. Anything else that cannot be read is said: a pipe would
    // block here, a device never end.
    core::FileCheck check = core::FileCheck::openForReading(path, core::kSurveysFileLimit);
    QByteArray content;
    QMap<QString, Survey> read;
    // Only a usable file that was read in full is parsed.
    if (check.isUsable() && check.readAll(content)) {
        QString error;
        read = file::parse(content, &error);
        if (!error.isEmpty())
            log.error("The surveys file %1 could not be read past %2; only the %3 surveys before it are used.",
                      check.path(), error, QString::number(read.size()));
    }
    if (check.isUnusable())
        log.error(check.line("surveys file", "no surveys are read from it"));
    for (const Survey& survey : qAsConst(read))
        log.debug("Survey loaded from file. id => %1. start => %2. expire => %3. days => %4. isRepeat => %5.",
                  survey.id, survey.start.toString(Qt::TextDate), survey.expire.toString(Qt::TextDate),
                  QString::number(survey.days), flag(survey.isRepeat));
    return read;
}
} // namespace

Controller_& Controller_::instance()
{
    static Controller_ controller;
    return controller;
}

Controller_::Controller_(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_filePath(filePath)
{
    // Because the timer is single-shot, each check has to start the next one.
    m_timer->setSingleShot(true);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(onTimerTimeout()));
}

Controller_::~Controller_() = default;

void Controller_::load()
{
    const core::TraceScope trace(log, "load");
    // An empty constructor path falls back to the environment's surveys file path.
    const QString path = m_filePath.isEmpty() ? core::Environment_::instance().surveysFilePath() : m_filePath;
    // The local copy lies beside settings.ini, maybe on a share: the surveys known go on being
    // offered until a later read answers.
    const auto apply = [this](const QMap<QString, Survey>& read) {
        m_timer->stop();
        merge(read);
    };
    // The first read at once: the start goes on with the surveys known.
    if (!m_location || !m_everRead) {
        // Without a location every load takes this path and reads synchronously.
        m_everRead = true;
        apply(readSurveys(path));
        return;
    }
    // A load that arrives while a read is outstanding is dropped, not queued.
    if (m_reading)
        return;
    m_reading = true;
    // The read runs on the location, and the callback runs with this object as its context,
    // clearing m_reading before merging.
    core::runThenCallback(
        *m_location, [path]() { return readSurveys(path); }, this,
        [this, apply](const QMap<QString, Survey>& read) {
            m_reading = false;
            apply(read);
        });
}

void Controller_::merge(const QMap<QString, Survey>& read)
{
    // Surveys absent from the read are kept; read ones are added or updated by id.
    for (const Survey& fresh : qAsConst(read)) {
        auto known = m_surveys.find(fresh.id);
        if (known == m_surveys.end()) {
            m_surveys.insert(fresh.id, fresh);
            log.debug("Added survey. id => %1. nextReminderTime => %2. isCompleted => %3", fresh.id,
                      file::timeText(fresh.nextReminderTime), flag(fresh.isCompleted));
            continue;
        }
        Survey& survey = known.value();
        // A survey that is not completed and whose start or expire changed is reminded again from
        // midnight of its start day; otherwise its reminder time and completion survive the
        // update.
        const bool changed = survey.start != fresh.start || survey.expire != fresh.expire;
        survey.title = fresh.title;
        survey.description = fresh.description;
        survey.url = fresh.url;
        survey.start = fresh.start;
        survey.expire = fresh.expire;
        survey.isRepeat = fresh.isRepeat;
        if (changed && !survey.isCompleted)
            survey.nextReminderTime = QDateTime(survey.start, QTime(0, 0));
        log.debug("Updated survey. id => %1. nextReminderTime => %2. isCompleted => %3", survey.id,
                  file::timeText(survey.nextReminderTime), flag(survey.isCompleted));
    }

    if (!hasFutureSurvey()) {
        log.debug("No future surveys detected so deactivating survey controller.");
    } else if (!m_prompting) {
        log.debug("Future surveys detected so activating survey controller.");
        startTimer();
    }
}

void Controller_::fromByteArray(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        log.debug("No survey byte array data specified.");
    } else {
        log.debug("Updating surveys from byte array data.");
        // An unknown id gets a new record holding only its id, reminder time and completion; a
        // later merge adds the title, dates and URL.
        for (const file::StoredState& state : file::decodeState(bytes)) {
            Survey& survey = m_surveys[state.id];
            survey.id = state.id;
            survey.nextReminderTime = state.nextReminderTime;
            survey.isCompleted = state.isCompleted;
            log.debug("Survey: id => %1, nextReminderTime => %2", state.id, file::timeText(state.nextReminderTime));
        }
    }
    // This is set even for empty data, and startTimer does nothing until it is set.
    m_restored = true;
    if (hasFutureSurvey() && !m_prompting)
        startTimer();
}

QByteArray Controller_::toByteArray() const
{
    return file::encodeState(m_surveys);
}

Survey Controller_::survey(const QString& id) const
{
    // This works on a copy, so the stored URL keeps $user; an unknown id yields a default Survey.
    Survey survey = m_surveys.value(id);
    survey.url.replace(QLatin1String("$user"), core::Environment_::instance().userHash());
    return survey;
}

void Controller_::setNextReminderTime(const QString& id, const QDateTime& time)
{
    // Creates the record when the id is unknown.
    Survey& survey = m_surveys[id];
    survey.id = id;
    survey.nextReminderTime = time;
}

void Controller_::setCompleted(const QString& id)
{
    // An unknown id is ignored.
    const auto it = m_surveys.find(id);
    if (it != m_surveys.end())
        it->isCompleted = true;
}

void Controller_::offerAgainAt(const QDateTime& time)
{
    // m_offered holds an id only while take is being emitted, so the time is stored only when a
    // take receiver calls this; later calls just clear the prompt flag.
    if (!m_offered.isEmpty())
        setNextReminderTime(m_offered, time);
    // The timer is not restarted here.
    m_prompting = false;
}

void Controller_::onTimerTimeout()
{
    const core::TraceScope trace(log, "onTimerTimeout");
    m_timer->stop();
    const QDateTime now = core::Clock::currentDateTime();
    // The records as they stood when the tick began: a dialog run inside take() may reload them.
    const QMap<QString, Survey> snapshot = m_surveys;
    // At most one survey is offered per tick: the first one that is due and has a receiver.
    for (const Survey& survey : snapshot) {
        if (!survey.isDue(now))
            continue;
        m_prompting = true;
        m_offered = survey.id;
        emit take(survey.id);
        // An offer nobody receives is no offer: it must not stop the scheduler.
        if (receivers(SIGNAL(take(QString))) == 0)
            m_prompting = false;
        if (m_prompting)
            break;
    }
    m_offered.clear();
    // With no survey on offer the next check is scheduled; otherwise the timer stays stopped.
    if (!m_prompting)
        startTimer();
}

bool Controller_::hasFutureSurvey() const
{
    const QDate today = core::Clock::currentDate();
    for (const Survey& survey : m_surveys) {
        if (survey.isFuture(today))
            return true;
    }
    return false;
}

void Controller_::startTimer()
{
    if (!m_restored)
        return;
    // SurveysInterval is in seconds: a value of 300 gives a wait of 300000 ms.
    m_timer->start(int(data::configuration().SurveysInterval) * 1000);
}

void initialize()
{
    // Repeated calls set the location and load only once.
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    // The local copy lies beside settings.ini, in the settings location.
    Controller_::instance().setLocation(core::Location::Settings);
    Controller_::instance().load();
}

} // namespace surveys
