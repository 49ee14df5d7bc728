#include "gui/Links.h"

#include "core/Log.h"
#include "gui/MessageBox.h"
#include "platform/desktop/Desktop.h"
#include "platform/web/WebAddress.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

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

// The busy cursor from the moment a program is looked for until the helper says how it went. A
// program that was found may keep the helper waiting as long as the user works in it, so the cursor
// also ends when another window takes the focus from ours.
class LookingCursor
{
public:
    LookingCursor()
    {
        if (!qGuiApp) {
            m_on = false;
            return;
        }
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &m_context,
                         [this](Qt::ApplicationState state) {
                             if (state != Qt::ApplicationActive)
                                 end();
                         });
    }
    ~LookingCursor() { end(); }
    LookingCursor(const LookingCursor&) = delete;
    LookingCursor& operator=(const LookingCursor&) = delete;

    void end()
    {
        if (!m_on)
            return;
        m_on = false;
        QObject::disconnect(qGuiApp, nullptr, &m_context, nullptr);
        QGuiApplication::restoreOverrideCursor();
    }

private:
    QObject m_context;
    bool m_on = true;
};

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
    const auto cursor = std::make_shared<LookingCursor>();
    platform::ProgramReports reports;
    reports.outcome = logOutcome;
    reports.ended = [path, owner, failureText, cursor](bool taken) {
        cursor->end();
        if (!taken)
            reportNoProgram(path, owner, failureText);
    };
    if (platform::Desktop::instance().openFile(path, reports))
        return true;
    cursor->end();
    reportNoProgram(path, owner, failureText);
    return false;
}

void composeMail(const platform::MailDraft& draft, std::function<void(bool)> done)
{
    const auto cursor = std::make_shared<LookingCursor>();
    platform::ProgramReports reports;
    reports.outcome = logOutcome;
    reports.ended = [done = std::move(done), cursor](bool taken) {
        cursor->end();
        if (done)
            done(taken);
    };
    platform::Desktop::instance().composeMail(draft, reports);
}

} // namespace gui
