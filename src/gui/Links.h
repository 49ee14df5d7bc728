#pragma once

#include <QUrl>

#include <functional>

class QWidget;

namespace platform {
struct MailDraft;
}

namespace gui {

// The window never waits for the desktop's programs: true below means that one was started, and a
// failure it reports later still brings the box. How they ended is logged; what they write is not.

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
// Opens a file in the default program for its type. The failure text is shown in a box (on the
// parent while it lives) when no program could be started. Both this and composeMail show the busy
// cursor while the program is looked for.
bool openFile(const QString& path, QWidget* parent, const QString& failureText);
// Hands a draft to the user's mail program; done gets whether one took it.
void composeMail(const platform::MailDraft& draft, std::function<void(bool)> done);

} // namespace gui
