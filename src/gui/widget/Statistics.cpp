/*
 * Shows standing and posture-change figures for one of three periods, with two gauges, figure
 * lines and arrows to step between the periods. loadData reads only while m_reload is set. read
 * runs the database query through core::runThenCallback and hands the rows to computeStatistics
 * and display in the callback. A single-shot cache timer sets m_reload again after kCacheMs, and
 * while Today is loaded a refresh timer forces a reload every kRefreshMs until the page is hidden.
 * Reads never overlap: a request made during a read sets m_readAgain and is served once that read
 * ends.
 */
#include "gui/widget/Statistics.h"

#include "core/Executor.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "gui/StatisticsFigures.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/RoundIndicator.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace gui::widget {

namespace {

constexpr int kPictureSize = 21;
// The three periods used to size the period title for the widest and the tallest name.
constexpr unsigned int kPeriods[] = {Statistics::PERIOD_TODAY, Statistics::PERIOD_LAST_7_DAYS,
                                     Statistics::PERIOD_LAST_4_WEEKS};

QLabel* pictureLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(kPictureSize, kPictureSize);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The gauge centred, with its tick picture to its right.
QWidget* gaugeBox(QWidget* parent, RoundIndicator* gauge, QLabel* picture, int spaceBelow)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    // Matches the picture and its 10-pixel gap on the right, so the gauge itself stays centred in
    // the row.
    row->addSpacing(kPictureSize + 10);
    row->addWidget(gauge);
    row->addSpacing(10);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(picture);
    pictureColumn->addSpacing(20);
    row->addLayout(pictureColumn);
    row->addStretch(1);
    column->addLayout(row);
    if (spaceBelow > 0)
        column->addSpacing(spaceBelow);
    return box;
}

void setSegments(RoundIndicator* gauge, const QVector<GaugeSegment>& segments)
{
    // Cleared first, so segments from the previous figures do not pile up.
    gauge->clearSegments();
    for (const GaugeSegment& segment : segments)
        gauge->addSegment(gui::color(segment.color), segment.percent);
}

QString figureText(const QString& value, const QString& what)
{
    // The value keeps the default colour and the description is grey; the labels are set to rich
    // text so the font tag renders.
    return QStringLiteral("%1 <font color=\"%2\">%3</font>").arg(value, gui::color(ColorGrey).name(), what);
}

} // namespace

Statistics::Statistics(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(320, 450);

    m_labelPeriod = new QLabel(periodName(PERIOD_TODAY), this);
    m_labelPeriod->setAlignment(Qt::AlignCenter);
    gui::setFont(m_labelPeriod, FontLarge);
    QPalette palette = m_labelPeriod->palette();
    palette.setColor(QPalette::WindowText, gui::color(ColorGrey));
    m_labelPeriod->setPalette(palette);
    // As wide as the longest period name, so the arrows beside it never move; in a page too narrow
    // for that (a long translation) the name wraps between the arrows instead, as high as the
    // name with the most lines needs (resizeEvent).
    m_labelPeriod->setWordWrap(true);
    const QFontMetrics metrics(m_labelPeriod->font());
    // The title is at least 120 pixels wide; each name adds its margins on both sides and 4 spare
    // pixels.
    m_widestPeriod = 120;
    for (const unsigned int period : kPeriods)
        m_widestPeriod =
            qMax(m_widestPeriod, metrics.horizontalAdvance(periodName(period)) + 2 * m_labelPeriod->margin() + 4);
    m_labelPeriod->setFixedWidth(m_widestPeriod);

    m_labelPeriodEnd = new QLabel(tr("ending yesterday"), this);
    m_labelPeriodEnd->setObjectName(QStringLiteral("periodEnd"));
    m_labelPeriodEnd->setAlignment(Qt::AlignCenter);
    m_labelPeriodEnd->setPalette(palette);
    // Its room stays while Today leaves it empty, so the figures below do not move between periods.
    m_labelPeriodEnd->setFixedHeight(m_labelPeriodEnd->sizeHint().height());
    // The size hint is taken while the label still holds its text, so the clear has to come after
    // the height is fixed.
    m_labelPeriodEnd->clear();

    m_buttonPrevious = new IconButton(this, resourcePath(ResourceButtonPrevious21), kPictureSize);
    m_buttonNext = new IconButton(this, resourcePath(ResourceButtonNext21), kPictureSize);
    m_buttonPrevious->setObjectName(QStringLiteral("previousPeriod"));
    m_buttonNext->setObjectName(QStringLiteral("nextPeriod"));
    for (IconButton* button : {m_buttonPrevious, m_buttonNext}) {
        button->setFixedSize(kPictureSize, kPictureSize);
        button->setCursor(Qt::PointingHandCursor);
    }

    m_indicatorStanding = new RoundIndicator(this);
    m_indicatorBetween = new RoundIndicator(this);
    for (RoundIndicator* gauge : {m_indicatorStanding, m_indicatorBetween})
        gauge->setMinimumWidth(130);
    m_indicatorStanding->setCaption(tr("standing"));
    m_indicatorStanding->setToolTip(tr("Proportion of your computer use done while standing. Aim for 25-60%."));
    m_indicatorBetween->setCaption(tr("between changes"));
    m_indicatorBetween->setToolTip(tr("Your average time between either taking a break or changing your workstation "
                                      "height. Aim for 40 mins or less."));
    m_pictureStanding = pictureLabel(this);
    m_pictureBetween = pictureLabel(this);

    m_labelStandingTime = new QLabel(this);
    m_labelCalories = new QLabel(this);
    for (QLabel* label : {m_labelStandingTime, m_labelCalories}) {
        label->setTextFormat(Qt::RichText);
        label->setAlignment(Qt::AlignCenter);
    }
    m_labelMessage = new QLabel(this);
    m_labelMessage->setWordWrap(true);
    m_labelMessage->setAlignment(Qt::AlignCenter);
    m_labelMessage->setPalette(palette);
    m_labelHelp = new QLabel(this);
    m_labelHelp->setPixmap(pixmap(ResourceHelp16));
    m_labelHelp->setAlignment(Qt::AlignCenter);
    m_labelHelp->setToolTip(tr("Shows weekly averages calculated over 4 week period ending yesterday"));

    m_boxStanding = gaugeBox(this, m_indicatorStanding, m_pictureStanding, 0);
    m_boxBetween = gaugeBox(this, m_indicatorBetween, m_pictureBetween, 20);
    m_boxMessage = new QWidget(this);
    auto* message = new QVBoxLayout(m_boxMessage);
    message->setContentsMargins(0, 0, 0, 0);
    message->addWidget(m_labelMessage);
    message->addSpacing(20);
    m_boxFigures = new QWidget(this);
    auto* figures = new QVBoxLayout(m_boxFigures);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(0);
    figures->addWidget(m_labelStandingTime);
    figures->addSpacing(3);
    figures->addWidget(m_labelCalories);
    figures->addSpacing(20);

    m_navigation = new QHBoxLayout;
    auto* navigation = m_navigation;
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->addStretch(1);
    navigation->addWidget(m_buttonPrevious);
    navigation->addWidget(m_labelPeriod);
    navigation->addWidget(m_buttonNext);
    navigation->addStretch(1);
    auto* help = new QHBoxLayout;
    help->addStretch(1);
    help->addWidget(m_labelHelp);
    help->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    // The period's end takes its room from the space under the names, so nothing below moves.
    auto* top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addLayout(navigation);
    top->addWidget(m_labelPeriodEnd);
    layout->addLayout(top);
    // The spacing tops the end label up to 30 pixels below the names; an end label 17 pixels high
    // gives 13.
    layout->addSpacing(qMax(0, 30 - m_labelPeriodEnd->height()));
    layout->addWidget(m_boxStanding);
    layout->addWidget(m_boxBetween);
    layout->addWidget(m_boxMessage);
    layout->addWidget(m_boxFigures);
    layout->addLayout(help);
    layout->addStretch(1);
    // Kept so that resizeEvent can restore these margins after it drops them.
    m_margins = layout->contentsMargins();

    m_timerRefresh = new QTimer(this);
    m_timerCache = new QTimer(this);
    m_timerCache->setSingleShot(true);

    connect(m_buttonPrevious, &IconButton::clicked, this, &Statistics::onButtonPreviousClicked);
    connect(m_buttonNext, &IconButton::clicked, this, &Statistics::onButtonNextClicked);
    connect(m_timerRefresh, &QTimer::timeout, this, &Statistics::onTimerRefreshTimeout);
    connect(m_timerCache, &QTimer::timeout, this, &Statistics::onTimerCacheTimeout);
}

Statistics::~Statistics() = default;

// Minutes under limitMinutes show as minutes; from there on they show as hours, whole when exact
// and otherwise with one decimal. With limit 60, 5400 s gives 90 minutes, shown as "1.5h", and
// 7200 s gives "2h". Seconds are truncated, so 119 s gives "1m".
QString Statistics::formatDuration(unsigned int seconds, unsigned int limitMinutes)
{
    const unsigned int minutes = seconds / 60;
    if (minutes < limitMinutes)
        return tr("%1m").arg(minutes);
    if (minutes % 60 == 0)
        return tr("%1h").arg(minutes / 60);
    return tr("%1h").arg(QString::number(minutes / 60.0, 'f', 1));
}

bool Statistics::loadData()
{
    // Without m_reload the page keeps its last figures; the cache timer, the refresh timer and
    // reloadNow are what set it.
    if (!m_reload)
        return true;
    m_reload = false;
    // Restarted on each read, so a loadData within kCacheMs of this one does nothing.
    m_timerCache->start(kCacheMs);
    // The period is taken from the settings on every load, which is why reloadNow saves the
    // arrow's choice first.
    m_period = data::settings().StatisticsDaysToDisplay;
    read();

    if (m_period == PERIOD_TODAY)
        m_timerRefresh->start(kRefreshMs);
    return true;
}

void Statistics::read()
{
    // One read at a time, off the GUI thread: the data file may lie on a share that does not
    // answer, and until it does the page shows what was read last.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    ++m_fileReads;
    // Before the first display the gauges are hidden behind a reading message; after it, the last
    // figures stay on screen during later reads.
    if (!m_displayed) {
        m_labelPeriod->setText(periodName(m_period));
        m_boxStanding->hide();
        m_boxBetween->hide();
        m_boxFigures->hide();
        m_labelHelp->hide();
        m_labelMessage->setText(tr("Reading the history..."));
        m_boxMessage->show();
    }
    struct Answer
    {
        QDate firstDate;
        unsigned int numberOfDays = 0;
        QMap<QDate, data::record::daily::Usage> usage;
        QMap<QDate, data::record::daily::Breaks> breaks;
    };
    // Shared, so the worker lambda and the callback use the same Answer after read has returned:
    // the worker fills it and the callback reads it.
    const auto answer = std::make_shared<Answer>();
    // The last known values go in, and whatever the read leaves in them is copied back into the
    // members in the callback.
    answer->firstDate = m_firstDate;
    answer->numberOfDays = m_numberOfDays;
    // Copied, so the callback can compare it with the period that is current when the read ends.
    const unsigned int period = m_period;
    // A file that does not open is said by the next persist, which meets it too, with the usage it
    // keeps: the refresh each minute would only say it again.
    const auto readFile = [answer, period](data::Database& db) {
        // Set before open and cleared only once open succeeds, so the silencing covers the open
        // and not the selects after it.
        db.setFailuresTold(true);
        if (!db.open())
            return;
        db.setFailuresTold(false);
        db.selectComputerUse(answer->firstDate, answer->numberOfDays);
        db.selectDailyUsage(period, answer->usage);
        db.selectDailyBreaks(period, answer->breaks);
    };
    // The first lambda does the file work at core::Location::Data; the second runs with this as
    // its context once the read is done.
    core::runThenCallback(
        core::Location::Data,
        [path = data::Database::dataFilePath(), readFile]() { data::Database::withHandle(path, readFile); }, this,
        [this, answer, period]() {
            // Cleared first, so that the read started below can run.
            m_reading = false;
            m_firstDate = answer->firstDate;
            m_numberOfDays = answer->numberOfDays;
            // Read for a period the user has left meanwhile: only the next read is shown.
            if (period == m_period) {
                m_displayed = true;
                display(computeStatistics(m_period, QDate::currentDate(), answer->usage, answer->breaks));
                update();
            }
            // Emitted even when the figures were discarded for a left period.
            emit figuresRead();
            // Any number of requests made during the read lead to one more read, made for the
            // period current now.
            if (m_readAgain) {
                m_readAgain = false;
                read();
            }
        });
}

QString Statistics::periodName(unsigned int period)
{
    if (period == PERIOD_LAST_7_DAYS)
        return tr("Last 7 days");
    if (period == PERIOD_LAST_4_WEEKS)
        return tr("Last 4 weeks");
    // Every other value, PERIOD_TODAY included, is named Today.
    return tr("Today");
}

void Statistics::display(const StatisticsFigures& f)
{
    m_labelPeriod->setText(periodName(m_period));

    setSegments(m_indicatorStanding, f.standingSegments);
    m_indicatorStanding->setValueText(f.standingValue);
    m_pictureStanding->setPixmap(f.standingTick ? pixmap(ResourceYes21) : QPixmap());

    setSegments(m_indicatorBetween, f.betweenSegments);
    m_indicatorBetween->setValueText(f.betweenShown ? formatDuration(f.betweenSeconds, 1000) : QStringLiteral("-"));
    m_pictureBetween->setPixmap(f.betweenTick ? pixmap(ResourceYes21) : QPixmap());

    m_labelStandingTime->setText(figureText(formatDuration(f.standingSeconds, 60), tr("standing")));
    if (m_period == PERIOD_TODAY)
        m_labelStandingTime->setToolTip(tr("Time standing so far today"));
    else if (m_period <= PERIOD_LAST_7_DAYS)
        m_labelStandingTime->setToolTip(tr("Time standing over the last %n days", nullptr, int(m_period)));
    else
        m_labelStandingTime->setToolTip(tr("Average time standing per week"));
    m_labelCalories->setText(figureText(QString::number(f.calories), tr("extra calories", nullptr, int(f.calories))));

    using Boxes = StatisticsFigures::Boxes;
    // Only Gauges and GaugesAndHelp show the gauges; the two message cases hide them and show the
    // message box, whose text is set for just those two.
    const bool gauges = f.boxes == Boxes::Gauges || f.boxes == Boxes::GaugesAndHelp;
    m_boxStanding->setVisible(gauges);
    m_boxBetween->setVisible(gauges);
    m_boxMessage->setVisible(!gauges);
    if (f.boxes == Boxes::OneHourMessage)
        m_labelMessage->setText(tr("Charts will show once you have used the computer for more than an hour"));
    else if (f.boxes == Boxes::DaysMessage)
        m_labelMessage->setText(tr("Charts will be displayed once enough days have been recorded"));
    m_labelHelp->setVisible(f.boxes == Boxes::GaugesAndHelp);
    // The figure lines show in every case, undoing the hiding done before the first display.
    m_boxFigures->setVisible(true);
    // After the boxes: set before them, the message box came back only a line high.
    m_labelPeriodEnd->setText(m_period != PERIOD_TODAY ? tr("ending yesterday") : QString());
}

bool Statistics::saveData()
{
    // A copy of the current settings with only the period changed is written back.
    data::Settings settings = data::settings();
    settings.setStatisticsDaysToDisplay(m_period);
    data::setSettings(settings);
    return true;
}

void Statistics::hideEvent(QHideEvent* event)
{
    // While hidden nothing refreshes; the next loadData for Today starts the timer again.
    m_timerRefresh->stop();
    QWidget::hideEvent(event);
}

void Statistics::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Narrowed below the room the period name and its arrows need, the page gives up its side
    // margins first; only then does the name wrap.
    const int arrows = 2 * kPictureSize + 2 * m_navigation->spacing();
    QMargins margins = m_margins;
    // With m_widestPeriod 260 and arrows 54, a 320-wide page with 9-pixel margins leaves 302, less
    // than 314, so the margins drop and the title gets 266, capped at 260.
    if (width() - margins.left() - margins.right() < m_widestPeriod + arrows) {
        margins.setLeft(0);
        margins.setRight(0);
    }
    layout()->setContentsMargins(margins);
    const int room = width() - margins.left() - margins.right() - arrows;
    const int titleWidth = qMax(0, qMin(m_widestPeriod, room));
    m_labelPeriod->setFixedWidth(titleWidth);
    // Every name in the same height, so that stepping to one that wraps moves neither the arrows
    // nor the figures below.
    const QFontMetrics metrics(m_labelPeriod->font());
    const int margin = m_labelPeriod->margin();
    // At least 1 pixel wide and 2000 high, so the text wraps at the title's width and its height
    // is never cut off.
    const QRect text(0, 0, qMax(1, titleWidth - 2 * margin), 2000);
    int titleHeight = 0;
    for (const unsigned int period : kPeriods)
        titleHeight =
            qMax(titleHeight, metrics.boundingRect(text, Qt::TextWordWrap, periodName(period)).height() + 2 * margin);
    m_labelPeriod->setFixedHeight(titleHeight);
}

void Statistics::reloadNow()
{
    m_reload = true;
    // Saved before loading, because loadData reads the period back from the settings; without the
    // save the arrow's change would be lost.
    saveData();
    loadData();
}

void Statistics::onButtonPreviousClicked()
{
    // Steps backwards through 7 days, 4 weeks and Today in a cycle; any other value goes to 7
    // days.
    m_period = m_period == PERIOD_LAST_7_DAYS    ? PERIOD_LAST_4_WEEKS
               : m_period == PERIOD_LAST_4_WEEKS ? PERIOD_TODAY
                                                 : PERIOD_LAST_7_DAYS;
    reloadNow();
}

void Statistics::onButtonNextClicked()
{
    // Steps the other way: 7 days to Today, 4 weeks to 7 days, and anything else to 4 weeks.
    m_period = m_period == PERIOD_LAST_7_DAYS    ? PERIOD_TODAY
               : m_period == PERIOD_LAST_4_WEEKS ? PERIOD_LAST_7_DAYS
                                                 : PERIOD_LAST_4_WEEKS;
    reloadNow();
}

void Statistics::onTimerRefreshTimeout()
{
    // Forces a read even inside the cache time.
    m_reload = true;
    loadData();
}

void Statistics::onTimerCacheTimeout()
{
    // Only marks the data as stale; the next loadData does the read.
    m_reload = true;
}

} // namespace gui::widget
