/*
 * Carries one setting code with its old and new values as QVariant, so the same event holds either
 * an int-coded setting or the shortcut's text. The handler copies all three into its row.
 */
#pragma once

#include "analysis/event/Base.h"

#include <QVariant>

namespace analysis::event {

// One setting's stored value and the value that replaces it.
class SettingChange : public Base
{
public:
    SettingChange(int setting, const QVariant& oldValue, const QVariant& newValue)
        : Base(Type::SettingChange)
        , m_setting(setting)
        , m_oldValue(oldValue)
        , m_newValue(newValue)
    {
    }

    int setting() const { return m_setting; }
    const QVariant& oldValue() const { return m_oldValue; }
    const QVariant& newValue() const { return m_newValue; }

private:
    int m_setting;
    QVariant m_oldValue;
    QVariant m_newValue;
};

} // namespace analysis::event
