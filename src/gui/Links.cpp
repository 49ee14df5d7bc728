#include "gui/Links.h"

#include "core/Log.h"
#include "platform/desktop/Desktop.h"
#include "platform/web/WebAddress.h"

namespace gui {

namespace {
const core::Log log("gui.Links");
} // namespace

bool isAllowedLink(const QUrl& url)
{
    return platform::isSecureWebAddress(url);
}

bool openLink(const QUrl& url)
{
    if (!isAllowedLink(url)) {
        // Scheme and host only: the rest of an address may carry an account token.
        log.error("Link not opened, only https links are allowed: %1://%2", url.scheme(), url.host());
        return false;
    }
    log.debug("Opening link to %1.", url.host());
    return platform::Desktop::instance().openUrl(url);
}

} // namespace gui
