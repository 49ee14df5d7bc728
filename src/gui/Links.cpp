#include "gui/Links.h"

#include "core/Log.h"

#include <QDesktopServices>
#include <QHostAddress>

namespace gui {

namespace {
const core::Log log("gui.Links");

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

bool isAllowedLink(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool openLink(const QUrl& url)
{
    if (!isAllowedLink(url)) {
        // Scheme and host only: the rest of an address may carry an account token.
        log.error("Link not opened, only https links are allowed: %1://%2", url.scheme(), url.host());
        return false;
    }
    log.debug("Opening link to %1.", url.host());
    return QDesktopServices::openUrl(url);
}

} // namespace gui
