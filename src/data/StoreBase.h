#pragma once

#include "core/Executor.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace core {
class DebounceTimer;
class FileCheck;
} // namespace core

namespace data {

// Keeps one file's content in memory: loaded on first use, reloaded on the first access after
// the cache has expired, and written once after a burst of changes. Content that waits to be
// written always wins over the file.
class StoreBase : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLoadExpiryMs = 10000;
    static constexpr int kSaveDebounceMs = 5000;

    explicit StoreBase(int loadExpiryMs = kLoadExpiryMs, int saveDebounceMs = kSaveDebounceMs);
    ~StoreBase() override;

    void ensureLoaded(bool force);
    void scheduleSave(bool immediate);

    bool isLoaded() const { return m_loaded; }
    bool isSaved() const { return m_saved; }
    // The file's calls after the first read run on this location's executor, as the file may lie
    // on a share; what was read last serves until it answers. Without one they run at once.
    void setLocation(core::Location location) { m_location = location; }
    const std::optional<core::Location>& location() const { return m_location; }

protected:
    virtual void load() = 0;
    virtual void save() = 0;

    // The in-memory content was replaced as a whole: it is current as it stands, so the cache
    // starts afresh and the new content is written.
    void replaceContent(bool immediate);
    // For save(): the content could not be written. It stays ahead of the file, and no reload
    // replaces it, until a later write succeeds.
    void keepUnsaved() { m_writeFailed = true; }
    // A write made elsewhere, later, failed: the content is ahead of the file again.
    void markUnsaved() { m_saved = false; }
    // For load(): reads the file whole, after its check, and hands both to apply, on this thread.
    using ReadFile = std::function<void(const core::FileCheck& check, const QByteArray& text)>;
    void readWhole(const QString& path, qint64 sizeLimit, ReadFile apply);

private slots:
    void onLoad();
    void onSave();

private:
    // save(), and whether it wrote the content.
    bool write();

    core::DebounceTimer* m_loadExpiry;
    core::DebounceTimer* m_saveDebounce;
    bool m_loaded = false;
    bool m_saved = true;
    bool m_writeFailed = false;
    std::optional<core::Location> m_location;
    bool m_everRead = false;
    // A reload asked of the executor whose answer has not come: a later one would only queue
    // behind it.
    bool m_reading = false;
};

} // namespace data
