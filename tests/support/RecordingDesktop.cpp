#include "support/RecordingDesktop.h"

namespace support {

RecordingDesktop::RecordingDesktop()
{
    platform::Desktop::setInstance(this);
}

RecordingDesktop::~RecordingDesktop()
{
    platform::Desktop::setInstance(nullptr);
}

bool RecordingDesktop::openFile(const QString& path)
{
    openedFiles << path;
    return opens;
}

bool RecordingDesktop::openUrl(const QUrl& url)
{
    openedUrls << url;
    return opens;
}

void RecordingDesktop::composeMail(const platform::MailDraft& draft, std::function<void(bool)> done)
{
    mails << draft;
    done(mailProgramAccepts);
}

} // namespace support
