#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// A message for the user's mail program to open as an unsent draft.
struct MailDraft
{
    QString to;
    QString subject;
    QString body;
    QString attachmentPath; // empty for none
};

// The user's default programs: the file viewer, the browser and the mail program.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // The backend in use: the Linux one unless a test has set its own.
    static Desktop& instance();
    // Not owned; null restores the Linux backend.
    static void setInstance(Desktop* desktop);

    // False when no program could be started for it (none installed, or it failed at once).
    virtual bool openFile(const QString& path) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
    // done runs once, from the event loop or at once, with false when no mail program took the
    // draft (none installed, or it failed), so the caller can fall back.
    virtual void composeMail(const MailDraft& draft, std::function<void(bool)> done) = 0;
};

// Files and addresses through xdg-open, whose answer tells whether a program took them; mail through xdg-email, with an
// argument list so no text of the draft is read by a shell.
class LinuxDesktop : public Desktop
{
public:
    bool openFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    void composeMail(const MailDraft& draft, std::function<void(bool)> done) override;
};

} // namespace platform
