/*
 * Shows one due questionnaire, looked up by id in the survey scheduler, and offers three choices:
 * answer now, be reminded later after a delay picked from a list, or never. The OK handler writes
 * the choice into the scheduler, saves the scheduler's whole serialized state to the settings
 * store and closes the dialog. A close by the user from outside the dialog also pushes the
 * reminder back by kCloseDelaySeconds and saves. Every close, whatever its cause, ends the
 * scheduler's prompting.
 */
#include "gui/dialog/Survey.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "data/SettingsDataStore.h"
#include "gui/Links.h"
#include "gui/MessageBox.h"
#include "surveys/Controller.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.Survey");

// A questionnaire is a web page; any other kind of address in the file is not opened.
bool isWebPage(const QUrl& url)
{
    // The scheme is lowercased so that "HTTPS" matches too; a URL with no host, such as
    // "http:page", is refused even when its scheme is right.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    // Titles and descriptions come from a file: never rich text.
    auto* label = new QLabel(parent);
    // Set before the text, so any markup in the title or description is shown as literal
    // characters.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}
} // namespace

Survey::Survey(const QString& id, QWidget* parent)
    : Survey(id, surveys::Controller_::instance(), parent)
{
}

// The scheduler is held by reference, so it must outlive the dialog; the one-argument constructor
// passes the singleton.
Survey::Survey(const QString& id, surveys::Controller_& scheduler, QWidget* parent)
    : Base(parent)
    , m_radioAnswerNow(nullptr)
    , m_radioAnswerLater(nullptr)
    , m_radioNever(nullptr)
    , m_comboRemindLater(nullptr)
    , m_buttonOk(nullptr)
    , m_id(id)
    , m_scheduler(scheduler)
{
    initialize(QStringLiteral("DialogSurvey"), StyleDialog);
}

void Survey::configureAppearance()
{
    showButtonBox();
}

void Survey::createWidgets()
{
    m_radioAnswerNow = new QRadioButton(tr("Answer now"), this);
    m_radioAnswerNow->setObjectName(QStringLiteral("radioAnswerNow"));
    // "Answer now" starts checked, so OK always finds one of the three choices selected.
    m_radioAnswerNow->setChecked(true);
    m_radioAnswerLater = new QRadioButton(tr("Answer later, remind me "), this);
    m_radioAnswerLater->setObjectName(QStringLiteral("radioAnswerLater"));
    m_radioNever = new QRadioButton(tr("Never, I don't want to answer it"), this);
    m_radioNever->setObjectName(QStringLiteral("radioNever"));
    m_comboRemindLater = new QComboBox(this);
    m_comboRemindLater->setObjectName(QStringLiteral("comboRemindLater"));
    // Four entries, but kLaterSeconds has three: indexes 0 to 2 map to 1, 2 and 4 hours, and index
    // 3, "tomorrow", has no entry and takes the addDays(1) branch in onButtonOkClicked.
    m_comboRemindLater->addItems({tr("in 1 hour"), tr("in 2 hours"), tr("in 4 hours"), tr("tomorrow")});
    m_comboRemindLater->setCurrentIndex(0);
    m_buttonOk = new QPushButton(tr("OK"), this);
    m_buttonOk->setObjectName(QStringLiteral("buttonOk"));
}

void Survey::createLayout()
{
    // The record's isRepeat picks the heading; its title and description go into plain-text
    // labels.
    const surveys::Survey record = m_scheduler.survey(m_id);
    auto* heading = new QLabel(
        record.isRepeat ? tr("The following questionnaire is due for redoing now as part of the Postura Study.")
                        : tr("The following questionnaire is due for completion now as part of the Postura Study."),
        m_content);
    heading->setObjectName(QStringLiteral("labelHeading"));
    heading->setWordWrap(true);
    QLabel* title = plainLabel(record.title, m_content);
    title->setObjectName(QStringLiteral("labelTitle"));
    QFont titleFont = heading->font();
    titleFont.setWeight(75);
    title->setFont(titleFont);
    title->setMinimumWidth(450);
    QLabel* description = plainLabel(record.description, m_content);
    description->setObjectName(QStringLiteral("labelDescription"));

    auto* later = new QHBoxLayout;
    later->addWidget(m_radioAnswerLater);
    later->addWidget(m_comboRemindLater);
    // A stretching empty widget keeps the radio button and its combo box together on the left.
    later->addWidget(new QWidget(m_content), 1);

    auto* layout = new QVBoxLayout;
    layout->addWidget(heading);
    layout->addSpacing(10);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addSpacing(10);
    layout->addWidget(m_radioAnswerNow);
    layout->addLayout(later);
    layout->addWidget(m_radioNever);
    addButton(m_buttonOk);
    setContentLayout(layout);
}

void Survey::connectSignals()
{
    connect(m_buttonOk, SIGNAL(clicked()), this, SLOT(onButtonOkClicked()));
}

void Survey::storeState() const
{
    data::SettingsDataStore_::instance().setSurveysState(m_scheduler.toByteArray());
}

void Survey::onButtonOkClicked()
{
    const surveys::Survey record = m_scheduler.survey(m_id);
    // Each early return below leaves the dialog open with nothing stored: an address that is not a
    // web page, a browser that failed to open, or any answer but Yes.
    if (m_radioAnswerNow->isChecked()) {
        const QUrl url(record.url, QUrl::TolerantMode);
        if (!isWebPage(url)) {
            log.error("The questionnaire %1 has no web page address and is not opened.", m_id);
            return;
        }
        if (!openInBrowser(url))
            return;
        if (MessageBox::question(this, tr("Tell us if you completed the questionnaire?"),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        m_scheduler.setCompleted(m_id);
    } else if (m_radioAnswerLater->isChecked()) {
        const QDateTime now = core::Clock::currentDateTime();
        const int choice = m_comboRemindLater->currentIndex();
        const int choices = int(sizeof(kLaterSeconds) / sizeof(kLaterSeconds[0]));
        // Example: index 1 gives now + 7200 s; index 3 gives 3 >= choices (3), so now plus one
        // day. An index of -1 also falls back to one day.
        m_scheduler.setNextReminderTime(m_id, choice >= 0 && choice < choices ? now.addSecs(kLaterSeconds[choice])
                                                                              : now.addDays(1));
    } else {
        // "Never" sets the next reminder to midnight at the start of the day after the expiry date
        // and marks the survey completed.
        m_scheduler.setNextReminderTime(m_id, QDateTime(record.expire.addDays(1), QTime(0, 0)));
        m_scheduler.setCompleted(m_id);
    }
    // Saved before close(), so the decision is stored even though closeEvent stores nothing on
    // this path.
    storeState();
    close();
}

void Survey::closeEvent(QCloseEvent* event)
{
    // Only a close from the window system counts: close() from onButtonOkClicked is not
    // spontaneous, so the decision just made there keeps its reminder time. Example: closing the
    // window at 10:00 moves the reminder to 11:00.
    if (event->spontaneous()) {
        m_scheduler.setNextReminderTime(m_id, core::Clock::currentDateTime().addSecs(kCloseDelaySeconds));
        storeState();
    }
    // Reached on both paths, so the scheduler's prompting ends however the dialog goes.
    m_scheduler.endPrompting();
    Base::closeEvent(event);
}

} // namespace gui::dialog
