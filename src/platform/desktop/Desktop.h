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

// What a program started for the user tells afterwards, from the event loop. Either may be empty.
struct ProgramReports
{
    // Once, for the log, when a program was started for it: how that program ended, or that it
    // could not be started ("xdg-open ended with exit status 3."). Its output, and that of any
    // program it starts in turn, goes to /dev/null: this is all that is heard of them.
    std::function<void(const QString& outcome)> outcome;
    // Once: whether the program took the request.
    std::function<void(bool taken)> ended;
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

    // False when nothing could be started for it; ended is not called then. Otherwise ended tells
    // later whether the program that was started took it; nothing waits for that here.
    virtual bool openFile(const QString& path, const ProgramReports& reports) = 0;
    virtual bool openUrl(const QUrl& url, const ProgramReports& reports) = 0;
    // ended runs once, at once or later, with false when no mail program took the draft (none
    // installed, or it failed), so the caller can fall back.
    virtual void composeMail(const MailDraft& draft, const ProgramReports& reports) = 0;
};

// Files and addresses through xdg-open, whose exit status tells whether a program took them, or
// through Qt's desktop services where there is no xdg-open; mail through xdg-email, with an
// argument list so no text of the draft is read by a shell.
class LinuxDesktop : public Desktop
{
public:
    bool openFile(const QString& path, const ProgramReports& reports) override;
    bool openUrl(const QUrl& url, const ProgramReports& reports) override;
    void composeMail(const MailDraft& draft, const ProgramReports& reports) override;
};

} // namespace platform
