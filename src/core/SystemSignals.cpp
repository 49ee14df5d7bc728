/*
 * Turns an end-session source's requests into the shutdown() signal. The constructor takes the
 * given source or the platform's own, logs each error its setup reported, and forwards every later
 * request, logging its reason first.
 */
#include "core/SystemSignals.h"

#include "core/Log.h"
#include "platform/session/EndSession.h"

namespace core::detail {

namespace {
const Log log("core.SystemSignals");
constexpr const char* kClassName = "PTA_SystemSignals";
} // namespace

SystemSignals::SystemSignals(QObject* parent, std::unique_ptr<platform::EndSessionSource> source)
    : QObject(parent)
{
    log.debug("Configuring SystemSignals. %1", kClassName);
    // A given source is kept as it is; only a null one makes the platform watcher.
    m_source = source ? std::move(source) : platform::createEndSessionSource();
    for (const QString& error : m_source->setupErrors())
        log.error("Error registering %1 class. %2", kClassName, error);
    connect(m_source.get(), &platform::EndSessionSource::endSessionRequested, this,
            &SystemSignals::onEndSessionRequested);
}

SystemSignals::~SystemSignals() = default;

void SystemSignals::onEndSessionRequested(const QString& reason)
{
    log.debug("End-of-session request received: %1.", reason);
    log.debug("Emitting shutdown signal.");
    emit shutdown();
}

} // namespace core::detail
