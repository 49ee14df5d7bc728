#include "gui/Links.h"

#include "core/Log.h"
#include "gui/MessageBox.h"
#include "platform/desktop/Desktop.h"
#include "platform/web/WebAddress.h"

#include <QCoreApplication>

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
    return openInBrowser(url);
}

bool openInBrowser(const QUrl& url)
{
    log.debug("Opening link to %1.", url.host());
    if (platform::Desktop::instance().openUrl(url))
        return true;
    log.error("No web browser could be started for a link to %1.", url.host());
    // The whole address, encoded so it never reads as markup, for the user to open by hand.
    MessageBox::warning(nullptr,
                        QCoreApplication::translate("gui::Links", "No web browser could be started to open %1.")
                            .arg(url.toString(QUrl::FullyEncoded)));
    return false;
}

} // namespace gui
