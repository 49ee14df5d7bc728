#pragma once

#include "platform/browser/Browser.h"

#include <QList>
#include <QUrl>

namespace support {

// Installs itself as the program's browser while it lives: keeps every page it is asked to
// open and answers as the test says, so no test starts a real browser.
class RecordingBrowser : public platform::Browser
{
public:
    explicit RecordingBrowser(bool opens = true);
    ~RecordingBrowser() override;
    RecordingBrowser(const RecordingBrowser&) = delete;
    RecordingBrowser& operator=(const RecordingBrowser&) = delete;

    bool open(const QUrl& url) override;
    void setOpens(bool opens) { m_opens = opens; }
    const QList<QUrl>& opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    bool m_opens;
    QList<QUrl> m_opened;
};

} // namespace support
