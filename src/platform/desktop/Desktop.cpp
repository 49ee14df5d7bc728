#include "platform/desktop/Desktop.h"

#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace platform {

namespace {

Desktop* g_instance = nullptr;

// xdg-open answers at once when it finds no program (it exits with an error); with some desktops
// it then waits for the program it started, which is left running.
constexpr int kAnswerMs = 1500;

bool openWithDesktop(const QUrl& url)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return false;
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(kAnswerMs)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(kAnswerMs)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     &QObject::deleteLater);
    return true;
}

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
    return openWithDesktop(QUrl::fromLocalFile(path));
}

bool LinuxDesktop::openUrl(const QUrl& url)
{
    return openWithDesktop(url);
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
