/*
 * Holds one day's break figures, every count starting at 0 and Synchronized false, together with
 * sameFigures() to compare two days' content and a builder that fills a row the caller owns.
 */
#pragma once

#include "data/record/Builder.h"

#include <QDate>

namespace data::record::daily {

// One day's breaks, prompts and posture changes.
struct Breaks
{
    QDate Date;
    unsigned int Breaks = 0;
    unsigned int Prompts = 0;
    unsigned int ChangesPrompted = 0;
    unsigned int ChangesVoluntary = 0;
    unsigned int ChangesPostural = 0;
    unsigned int ChangesHardware = 0;
    unsigned int ChangesSoftware = 0;
    unsigned int ChangesUnknown = 0;
    unsigned int ChangesNoAutoMove = 0;
    unsigned int ChangesAutoMove = 0;
    unsigned int ChangesShortcut = 0;
    unsigned int ChangesTotal = 0;
    double ChangesAvgPerHour = 0.0;
    unsigned int ChangesAvgTimeBetween = 0;
    unsigned int Calories = 0;
    unsigned int Ignores = 0;
    unsigned int QuitCount = 0;
    unsigned int ReminderLevel = 0;
    // Whether the day has been sent; the one field sameFigures() leaves out.
    bool Synchronized = false;
};

// The same day with the same figures, whether sent or not.
inline bool sameFigures(const Breaks& a, const Breaks& b)
{
    // Every field but Synchronized is compared, so a day that was sent and the same day freshly
    // built with equal figures count as the same; a changed figure or date makes them differ.
    // ChangesAvgPerHour is compared exactly with ==, so 1.5 and a recomputed 1.5000001 differ.
    return a.Date == b.Date && a.Breaks == b.Breaks && a.Prompts == b.Prompts &&
           a.ChangesPrompted == b.ChangesPrompted && a.ChangesVoluntary == b.ChangesVoluntary &&
           a.ChangesPostural == b.ChangesPostural && a.ChangesHardware == b.ChangesHardware &&
           a.ChangesSoftware == b.ChangesSoftware && a.ChangesUnknown == b.ChangesUnknown &&
           a.ChangesNoAutoMove == b.ChangesNoAutoMove && a.ChangesAutoMove == b.ChangesAutoMove &&
           a.ChangesShortcut == b.ChangesShortcut && a.ChangesTotal == b.ChangesTotal &&
           a.ChangesAvgPerHour == b.ChangesAvgPerHour && a.ChangesAvgTimeBetween == b.ChangesAvgTimeBetween &&
           a.Calories == b.Calories && a.Ignores == b.Ignores && a.QuitCount == b.QuitCount &&
           a.ReminderLevel == b.ReminderLevel;
}

// Each setter stores its value unchanged; none derives ChangesTotal or the averages from the other
// counts, so whatever the caller sets is what sameFigures() compares.
class BreaksBuilder : public Builder
{
public:
    explicit BreaksBuilder(Breaks* row)
        : m_row(row)
    {
    }

    void setDate(const QDate& value) { m_row->Date = value; }
    void setBreaks(unsigned int value) { m_row->Breaks = value; }
    void setPrompts(unsigned int value) { m_row->Prompts = value; }
    void setChangesPrompted(unsigned int value) { m_row->ChangesPrompted = value; }
    void setChangesVoluntary(unsigned int value) { m_row->ChangesVoluntary = value; }
    void setChangesPostural(unsigned int value) { m_row->ChangesPostural = value; }
    void setChangesHardware(unsigned int value) { m_row->ChangesHardware = value; }
    void setChangesSoftware(unsigned int value) { m_row->ChangesSoftware = value; }
    void setChangesUnknown(unsigned int value) { m_row->ChangesUnknown = value; }
    void setChangesNoAutoMove(unsigned int value) { m_row->ChangesNoAutoMove = value; }
    void setChangesAutoMove(unsigned int value) { m_row->ChangesAutoMove = value; }
    void setChangesShortcut(unsigned int value) { m_row->ChangesShortcut = value; }
    void setChangesTotal(unsigned int value) { m_row->ChangesTotal = value; }
    void setChangesAvgPerHour(double value) { m_row->ChangesAvgPerHour = value; }
    void setChangesAvgTimeBetween(unsigned int value) { m_row->ChangesAvgTimeBetween = value; }
    void setCalories(unsigned int value) { m_row->Calories = value; }
    void setIgnores(unsigned int value) { m_row->Ignores = value; }
    void setQuitCount(unsigned int value) { m_row->QuitCount = value; }
    void setReminderLevel(unsigned int value) { m_row->ReminderLevel = value; }
    // Sets only the sent flag; it does not change what sameFigures() sees.
    void setSynchronized(bool value) { m_row->Synchronized = value; }

private:
    // Not owned and not checked for null; every setter writes through it, so the row must outlive
    // the builder.
    Breaks* m_row;
};

} // namespace data::record::daily
