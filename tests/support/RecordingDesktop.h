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

    bool openFile(const QString& path) override;
    bool openUrl(const QUrl& url) override;
    void composeMail(const platform::MailDraft& draft, std::function<void(bool)> done) override;

    QStringList openedFiles;
    QList<QUrl> openedUrls;
    QList<platform::MailDraft> mails;
    // Whether the desktop opens what it is given (a browser that fails answers false).
    bool opens = true;
    // Whether a mail program takes the draft.
    bool mailProgramAccepts = false;
};

} // namespace support
