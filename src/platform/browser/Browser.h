#pragma once

#include <QUrl>

namespace platform {

// Hands web pages to the user's browser.
class Browser
{
public:
    virtual ~Browser() = default;
    // True when the page was handed over.
    virtual bool open(const QUrl& url) = 0;
};

// Linux: the desktop's handler for web addresses (xdg-open behind Qt's desktop services).
class DesktopBrowser : public Browser
{
public:
    bool open(const QUrl& url) override;
};

// The browser the program uses: the desktop's unless a test installed its own.
Browser& browser();
// nullptr restores the desktop's browser. The caller keeps ownership.
void setBrowser(Browser* browser);

// An https address, or an http one on this machine: the only kind a configured or translated
// address may use, so that a changed text cannot send an account token in the clear.
bool isSecureWebAddress(const QUrl& url);
bool isLoopbackHost(const QString& host);

} // namespace platform
