#include "platform/desktop/Desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace platform {

namespace {
Desktop* g_instance = nullptr;
} // namespace

Desktop& Desktop::instance()
{
    static LinuxDesktop backend;
    return g_instance ? *g_instance : backend;
}

void Desktop::setInstance(Desktop* desktop)
{
    g_instance = desktop;
}

bool LinuxDesktop::openFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool LinuxDesktop::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void LinuxDesktop::composeMail(const MailDraft& draft, std::function<void(bool)> done)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        done(false);
        return;
    }
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject,
                          QStringLiteral("--body"), draft.body};
    if (!draft.attachmentPath.isEmpty())
        arguments << QStringLiteral("--attach") << draft.attachmentPath;
    arguments << draft.to;

    // xdg-email may wait for the mail program to close; it must not hold the caller.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [process, finish](int code, QProcess::ExitStatus status) {
                         if (*finish)
                             (*finish)(status == QProcess::NormalExit && code == 0);
                         *finish = nullptr;
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        if (*finish)
            (*finish)(false);
        *finish = nullptr;
        process->deleteLater();
    });
    process->start();
}

} // namespace platform
