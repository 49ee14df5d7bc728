#pragma once

#include <QUrl>

namespace gui {

// Links that come from translatable or configured text may only go to https addresses (http is
// accepted for this machine only), so a changed text cannot send the user to a plain or local
// file address.
bool isAllowedLink(const QUrl& url);
// Opens an allowed link in the default browser; any other link is logged and not opened. A box
// tells the user when no browser could be started.
bool openLink(const QUrl& url);
// Opens a web page address that the caller has checked by its own rule, with the same box when
// no browser could be started.
bool openInBrowser(const QUrl& url);

} // namespace gui
