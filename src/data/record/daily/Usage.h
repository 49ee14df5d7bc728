/*
 * Holds one day's usage figures, every count starting at 0 and Synchronized false, with
 * sameFigures() to compare two days' content and a builder that fills a row the caller owns.
 */
#pragma once

#include "data/record/Builder.h"

#include <QDate>

namespace data::record::daily {

// One day's usage figures (seconds per desk position class).
struct Usage
{
    QDate Date;
    unsigned int BelowSitting = 0;
    unsigned int ExactSitting = 0;
    unsigned int AboveSitting = 0;
    unsigned int InBetween = 0;
    unsigned int BelowStanding = 0;
    unsigned int ExactStanding = 0;
    unsigned int AboveStanding = 0;
    unsigned int Unknown = 0;
    unsigned int Sitting = 0;
    unsigned int Standing = 0;
    unsigned int StandbyRDP = 0;
    unsigned int Standby = 0;
    unsigned int ManualSitting = 0;
    unsigned int ManualStanding = 0;
    unsigned int TotalSitting = 0;
    unsigned int TotalStanding = 0;
    unsigned int Total = 0;
    // Whether the day has been sent; the one field sameFigures() leaves out.
    bool Synchronized = false;
};

// The same day with the same figures, whether sent or not.
inline bool sameFigures(const Usage& a, const Usage& b)
{
    // Compares the date and all seventeen figures but not Synchronized, so a day already sent and
    // the same day rebuilt with equal seconds count as the same; one second more in any field, say
    // Total 3600 against 3601, makes them differ.
    return a.Date == b.Date && a.BelowSitting == b.BelowSitting && a.ExactSitting == b.ExactSitting &&
           a.AboveSitting == b.AboveSitting && a.InBetween == b.InBetween && a.BelowStanding == b.BelowStanding &&
           a.ExactStanding == b.ExactStanding && a.AboveStanding == b.AboveStanding && a.Unknown == b.Unknown &&
           a.Sitting == b.Sitting && a.Standing == b.Standing && a.StandbyRDP == b.StandbyRDP &&
           a.Standby == b.Standby && a.ManualSitting == b.ManualSitting && a.ManualStanding == b.ManualStanding &&
           a.TotalSitting == b.TotalSitting && a.TotalStanding == b.TotalStanding && a.Total == b.Total;
}

// Each setter stores its value as given; none derives the totals from the other fields, so the row
// holds exactly what the caller set.
class UsageBuilder : public Builder
{
public:
    explicit UsageBuilder(Usage* row)
        : m_row(row)
    {
    }

    void setDate(const QDate& value) { m_row->Date = value; }
    void setBelowSitting(unsigned int value) { m_row->BelowSitting = value; }
    void setExactSitting(unsigned int value) { m_row->ExactSitting = value; }
    void setAboveSitting(unsigned int value) { m_row->AboveSitting = value; }
    void setInBetween(unsigned int value) { m_row->InBetween = value; }
    void setBelowStanding(unsigned int value) { m_row->BelowStanding = value; }
    void setExactStanding(unsigned int value) { m_row->ExactStanding = value; }
    void setAboveStanding(unsigned int value) { m_row->AboveStanding = value; }
    void setUnknown(unsigned int value) { m_row->Unknown = value; }
    void setSitting(unsigned int value) { m_row->Sitting = value; }
    void setStanding(unsigned int value) { m_row->Standing = value; }
    void setStandbyRDP(unsigned int value) { m_row->StandbyRDP = value; }
    void setStandby(unsigned int value) { m_row->Standby = value; }
    void setManualSitting(unsigned int value) { m_row->ManualSitting = value; }
    void setManualStanding(unsigned int value) { m_row->ManualStanding = value; }
    void setTotalSitting(unsigned int value) { m_row->TotalSitting = value; }
    void setTotalStanding(unsigned int value) { m_row->TotalStanding = value; }
    void setTotal(unsigned int value) { m_row->Total = value; }
    // Sets only the sent flag, leaving what sameFigures() compares unchanged.
    void setSynchronized(bool value) { m_row->Synchronized = value; }

private:
    // Not owned and not checked for null; every setter writes through it, so the row must outlive
    // the builder.
    Usage* m_row;
};

} // namespace data::record::daily
