#pragma once

#include "data/record/Builder.h"

#include <QDateTime>
#include <QVariant>

namespace data::record {

// One change of a setting; the values are kept in their text form.
struct SettingChange
{
    QDateTime Timestamp;
    unsigned int Setting = 0;
    QVariant OldValue;
    QVariant NewValue;
};

class SettingChangeBuilder : public Builder
{
public:
    explicit SettingChangeBuilder(SettingChange* row)
        : m_row(row)
    {
    }

    void setTimestamp(const QDateTime& value) { m_row->Timestamp = value; }
    void setSetting(unsigned int value) { m_row->Setting = value; }
    void setOldValue(const QVariant& value) { m_row->OldValue = value; }
    void setNewValue(const QVariant& value) { m_row->NewValue = value; }

private:
    SettingChange* m_row;
};

} // namespace data::record
