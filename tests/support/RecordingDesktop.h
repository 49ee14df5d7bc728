#pragma once

#include "platform/desktop/Desktop.h"

#include <QList>
#include <QStringList>

namespace support {

// Records what would have been opened instead of starting a program, and installs itself as
// the desktop backend for its lifetime.
class RecordingDesktop : public platform::Desktop
{
public:
    RecordingDesktop();
    ~RecordingDesktop() override;

    bool openFile(const QString& path, const platform::ProgramReports& reports) override;
    bool openUrl(const QUrl& url, const platform::ProgramReports& reports) override;
    void composeMail(const platform::MailDraft& draft, const platform::ProgramReports& reports) override;

    QStringList openedFiles;
    QList<QUrl> openedUrls;
    QList<platform::MailDraft> mails;
    // Whether the desktop opens what it is given (a browser that fails answers false).
    bool opens = true;
    // A program that was started and then reports from the event loop that it failed.
    bool failsLater = false;
    // Whether a mail program takes the draft.
    bool mailProgramAccepts = false;

private:
    bool open(const platform::ProgramReports& reports) const;
};

} // namespace support
