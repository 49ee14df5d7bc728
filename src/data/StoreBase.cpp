/*
 * Drives the cache cycle of one file's content: ensureLoaded() loads it on first use or after
 * expiry, scheduleSave() writes at once or after the debounce, and write() runs save() and learns
 * through keepUnsaved() whether it worked. While m_saved is false, expiry only restarts its timer,
 * so unsaved content is never replaced by a reload.
 */
#include "data/StoreBase.h"

#include "core/DebounceTimer.h"
#include "core/Executor.h"
#include "core/FileCheck.h"

namespace data {

StoreBase::StoreBase(int loadExpiryMs, int saveDebounceMs)
    : m_loadExpiry(new core::DebounceTimer(this))
    , m_saveDebounce(new core::DebounceTimer(this))
{
    m_loadExpiry->setInterval(loadExpiryMs);
    m_loadExpiry->connect(this, SLOT(onLoad()));
    m_saveDebounce->setInterval(saveDebounceMs);
    m_saveDebounce->connect(this, SLOT(onSave()));
}

StoreBase::~StoreBase() = default;

void StoreBase::readWhole(const QString& path, qint64 sizeLimit, ReadFile apply)
{
    const auto read = [path, sizeLimit]() {
        auto check = std::make_shared<core::FileCheck>(core::FileCheck::openForReading(path, sizeLimit));
        QByteArray text;
        if (check->isUsable())
            check->readAll(text);
        return std::make_pair(check, text);
    };
    // The first read at once: the start goes on with what it found.
    if (!m_location || !m_everRead) {
        m_everRead = true;
        const auto found = read();
        apply(*found.first, found.second);
        return;
    }
    // A reload is already on its way; this call returns without calling apply, and the content
    // read last stays until that read answers.
    if (m_reading)
        return;
    m_reading = true;
    core::runThenCallback(*m_location, read, this, [this, apply](const auto& found) {
        m_reading = false;
        apply(*found.first, found.second);
    });
}

void StoreBase::ensureLoaded(bool force)
{
    // Unforced, an unsaved store is not reloaded: with m_loaded false and m_saved false this
    // returns and the memory content stays.
    if (!force && (m_loaded || !m_saved))
        return;
    // A forced reload must not throw away changes that wait for their write; changes that cannot
    // be written stay in place of the file's content.
    if (!m_saved) {
        m_saveDebounce->stop();
        m_saved = write();
        if (!m_saved)
            return;
    }
    load();
    m_loaded = true;
    m_loadExpiry->start();
}

void StoreBase::scheduleSave(bool immediate)
{
    if (immediate) {
        m_saved = write();
        return;
    }
    m_saved = false;
    m_saveDebounce->start();
}

void StoreBase::replaceContent(bool immediate)
{
    m_loaded = true;
    m_loadExpiry->start();
    scheduleSave(immediate);
}

void StoreBase::onLoad()
{
    if (!m_saved) {
        m_loadExpiry->start();
        return;
    }
    m_loaded = false;
}

void StoreBase::onSave()
{
    m_saved = write();
}

bool StoreBase::write()
{
    // Cleared first so that only a keepUnsaved() call made during this save() counts as a failure.
    m_writeFailed = false;
    save();
    return !m_writeFailed;
}

} // namespace data
