/*
 * Stands in for the platform desktop while it lives. Each file, URL or mail request is appended to
 * a public list, and the public switches decide the answer.
 */
#include "support/RecordingDesktop.h"

#include <QTimer>

namespace support {

RecordingDesktop::RecordingDesktop()
{
    platform::Desktop::setInstance(this);
}

RecordingDesktop::~RecordingDesktop()
{
    platform::Desktop::setInstance(nullptr);
}

bool RecordingDesktop::openFile(const QString& path, const platform::ProgramReports& reports)
{
    openedFiles << path;
    return open(reports);
}

bool RecordingDesktop::openUrl(const QUrl& url, const platform::ProgramReports& reports)
{
    openedUrls << url;
    return open(reports);
}

bool RecordingDesktop::open(const platform::ProgramReports& reports) const
{
    if (!opens)
        return false;
    // ended(false) is queued for the next event-loop pass, so it arrives after open() has already
    // returned true. The callback is copied into the timer, so it does not depend on reports.
    if (failsLater && reports.ended)
        QTimer::singleShot(0, [ended = reports.ended]() { ended(false); });
    return true;
}

void RecordingDesktop::composeMail(const platform::MailDraft& draft, const platform::ProgramReports& reports)
{
    mails << draft;
    if (reports.ended)
        reports.ended(mailProgramAccepts);
}

} // namespace support
