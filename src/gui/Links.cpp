#include "gui/Links.h"

#include "core/Log.h"
#include "gui/MessageBox.h"
#include "platform/desktop/Desktop.h"
#include "platform/web/WebAddress.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace gui {

namespace {
const core::Log log("gui.Links");

void logOutcome(const QString& outcome)
{
    log.debug(outcome);
}

void reportNoBrowser(const QUrl& url)
{
    log.error("No web browser could be started for a link to %1.", url.host());
    // The whole address, encoded so it never reads as markup, for the user to open by hand.
    MessageBox::warning(nullptr,
                        QCoreApplication::translate("gui::Links", "No web browser could be started to open %1.")
                            .arg(url.toString(QUrl::FullyEncoded)));
}

void reportNoProgram(const QString& path, const QPointer<QWidget>& parent, const QString& failureText)
{
    log.error("No program could be started to open %1.", path);
    MessageBox::warning(parent, failureText);
}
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
    platform::ProgramReports reports;
    reports.outcome = logOutcome;
    reports.ended = [url](bool taken) {
        if (!taken)
            reportNoBrowser(url);
    };
    if (platform::Desktop::instance().openUrl(url, reports))
        return true;
    reportNoBrowser(url);
    return false;
}

bool openFile(const QString& path, QWidget* parent, const QString& failureText)
{
    const QPointer<QWidget> owner(parent);
    platform::ProgramReports reports;
    reports.outcome = logOutcome;
    reports.ended = [path, owner, failureText](bool taken) {
        if (!taken)
            reportNoProgram(path, owner, failureText);
    };
    if (platform::Desktop::instance().openFile(path, reports))
        return true;
    reportNoProgram(path, owner, failureText);
    return false;
}

void composeMail(const platform::MailDraft& draft, std::function<void(bool)> done)
{
    platform::ProgramReports reports;
    reports.outcome = logOutcome;
    reports.ended = std::move(done);
    platform::Desktop::instance().composeMail(draft, reports);
}

} // namespace gui
