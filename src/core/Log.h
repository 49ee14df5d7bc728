#pragma once

#include "core/Logger.h"

#include <QString>
#include <utility>

namespace core {

// A component's handle on the logger, bound to its category:
//
//     namespace { const core::Log log("desk.Controller"); }
//     log.trace("Entering start.");
//     log.debug("Height %1 reached.", height);
//
// A message is only formatted when the logger would keep it.
class Log
{
public:
    explicit constexpr Log(const char* category)
        : m_category(category)
    {
    }

    const char* category() const { return m_category; }
    bool accepts(LogLevel level) const { return Logger_::instance().accepts(level, QLatin1String(m_category)); }

    template <typename... Args>
    void error(const char* format, Args&&... args) const
    {
        write(LogLevel::Error, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void system(const char* format, Args&&... args) const
    {
        write(LogLevel::System, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void debug(const char* format, Args&&... args) const
    {
        write(LogLevel::Debug, format, std::forward<Args>(args)...);
    }
    template <typename... Args>
    void trace(const char* format, Args&&... args) const
    {
        write(LogLevel::Trace, format, std::forward<Args>(args)...);
    }

    void error(const QString& message) const { write(LogLevel::Error, message); }
    void system(const QString& message) const { write(LogLevel::System, message); }
    void debug(const QString& message) const { write(LogLevel::Debug, message); }
    void trace(const QString& message) const { write(LogLevel::Trace, message); }

    // For messages that are already built.
    void write(LogLevel level, const QString& message) const
    {
        Logger_::instance().log(level, QString::fromLatin1(m_category), message);
    }

    template <typename... Args>
    void write(LogLevel level, const char* format, Args&&... args) const
    {
        if (!accepts(level))
            return;
        QString message = QString::fromUtf8(format);
        if constexpr (sizeof...(Args) > 0) {
            // One pass over the format: an argument that holds "%2" (a share path, a server text)
            // must not receive the next argument.
            message = message.arg(text(std::forward<Args>(args))...);
        }
        Logger_::instance().log(level, QString::fromLatin1(m_category), message);
    }

private:
    // An argument as QString::arg would write it alone, so numbers keep their usual form.
    template <typename Arg>
    static QString text(Arg&& arg)
    {
        return QStringLiteral("%1").arg(std::forward<Arg>(arg));
    }

    const char* m_category;
};

} // namespace core
