/*
 * Registers itself as the platform browser while it lives. open() records every URL and returns
 * the m_opens setting.
 */
#include "support/RecordingBrowser.h"

namespace support {

RecordingBrowser::RecordingBrowser(bool opens)
    : m_opens(opens)
{
    platform::setBrowser(this);
}

RecordingBrowser::~RecordingBrowser()
{
    platform::setBrowser(nullptr);
}

bool RecordingBrowser::open(const QUrl& url)
{
    m_opened << url;
    return m_opens;
}

} // namespace support
