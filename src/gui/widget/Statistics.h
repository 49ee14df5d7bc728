#pragma once

#include <QDate>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QTimer;

namespace gui {
struct StatisticsFigures;
}

namespace gui::widget {

class IconButton;
class RoundIndicator;

// How the user did today, over the last 7 days or the last 4 weeks: the standing share, the time
// between posture changes, the time standing and the extra calories. The figures come from the
// daily rows of the data file; this page only shows them.
class Statistics : public QWidget
{
    Q_OBJECT

public:
    enum Period : unsigned int
    {
        PERIOD_TODAY = 0,
        PERIOD_LAST_7_DAYS = 7,
        PERIOD_LAST_4_WEEKS = 28
    };

    static constexpr int kCacheMs = 5000;
    static constexpr int kRefreshMs = 60000;

    explicit Statistics(QWidget* parent = nullptr);
    ~Statistics() override;

    // Reads the data file off the GUI thread; the page shows the answer when it comes.
    bool loadData();
    bool saveData();
    static QString formatDuration(unsigned int seconds, unsigned int limitMinutes);

    QDate firstDate() const { return m_firstDate; }
    unsigned int numberOfDays() const { return m_numberOfDays; }
    unsigned int period() const { return m_period; }
    // How many times the data file was read, for the cache's tests.
    int fileReads() const { return m_fileReads; }
    // A read of the data file has not answered yet.
    bool isReading() const { return m_reading; }

signals:
    // An answer of the data file came: the recorded days are those it holds.
    void figuresRead();

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onButtonPreviousClicked();
    void onButtonNextClicked();
    void onTimerRefreshTimeout();
    void onTimerCacheTimeout();

private:
    void display(const StatisticsFigures& figures);
    static QString periodName(unsigned int period);
    void reloadNow();
    void read();

    QLabel* m_labelPeriod;
    // Under the 7-day and 4-week names: those periods leave today out.
    QLabel* m_labelPeriodEnd;
    IconButton* m_buttonPrevious;
    IconButton* m_buttonNext;
    RoundIndicator* m_indicatorStanding;
    RoundIndicator* m_indicatorBetween;
    QLabel* m_pictureStanding;
    QLabel* m_pictureBetween;
    QLabel* m_labelStandingTime;
    QLabel* m_labelCalories;
    QLabel* m_labelMessage;
    QLabel* m_labelHelp;
    QWidget* m_boxStanding;
    QWidget* m_boxBetween;
    QWidget* m_boxMessage;
    QWidget* m_boxFigures;
    QHBoxLayout* m_navigation;
    QTimer* m_timerRefresh;
    QTimer* m_timerCache;
    unsigned int m_period = PERIOD_TODAY;
    QDate m_firstDate;
    unsigned int m_numberOfDays = 0;
    bool m_reload = true;
    int m_fileReads = 0;
    bool m_reading = false;
    bool m_readAgain = false;
    // Figures have been shown; before the first answer the page says that it reads.
    bool m_displayed = false;
    int m_widestPeriod = 0;
    QMargins m_margins;
};

} // namespace gui::widget
