#include "gui/widget/Logs.h"

#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "data/ConfigurationDataStore.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Links.h"
#include "gui/MessageBox.h"
#include "gui/SupportMail.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/PrivateFile.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace gui::widget {

namespace {

const core::Log log("gui.widget.Logs");
const QString kAttachmentName = QStringLiteral("ptalogs.txt");
// The log is copied this much at a time, so a large one takes no more memory than this.
constexpr qint64 kCopyChunkBytes = 64 * 1024;

QString padded(const QString& text)
{
    return QStringLiteral("  %1  ").arg(text);
}

// The log, opened as it is checked: a pipe or a device in its place would block the read or never
// end. Whatever else the page reads, it reads from this open file, and no more than the size it had
// when it was opened. The line says why an unusable log is not read.
core::FileCheck openLog(const char* instead)
{
    core::FileCheck check = core::FileCheck::openForReading(core::Logger_::instance().logFilePath(), -1);
    if (check.isUnusable())
        log.error(check.line("log file", instead));
    return check;
}

// The log's lines, each ended by a line feed; empty when the file cannot be read. Only for a log
// small enough to show.
QByteArray logLines(QFile* file)
{
    QByteArray lines;
    if (!file)
        return lines;
    // Line ends as a text file reads them, whatever ends the lines in the file.
    QBuffer text;
    text.setData(file->read(Logs::kMaxShownBytes));
    text.open(QIODevice::ReadOnly | QIODevice::Text);
    while (!text.atEnd()) {
        QByteArray line = text.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        lines += line + '\n';
    }
    return lines;
}

// Copies the open file, up to the size it had when opened, a chunk at a time, into a new file only
// this user may read, in place of whatever was at the path (a link there is replaced, not followed).
bool copyToPrivateFile(QFile* from, const QString& path)
{
    QTemporaryFile to(path + QStringLiteral(".XXXXXX"));
    if (!to.open())
        return false;
    for (qint64 left = from ? from->size() : 0; left > 0;) {
        const QByteArray chunk = from->read(qMin(kCopyChunkBytes, left));
        if (chunk.isEmpty()) {
            if (from->error() != QFileDevice::NoError)
                return false;
            break; // it has become shorter meanwhile
        }
        if (to.write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    if (!to.flush())
        return false;
    QFile::remove(path);
    // Renamed, the file is the copy: it must outlive the object.
    to.setAutoRemove(false);
    if (to.rename(path))
        return true;
    to.remove();
    return false;
}

bool writeLogCopy()
{
    // An unreadable log gives an empty copy.
    const core::FileCheck source = openLog("the copy to open is empty");
    if (copyToPrivateFile(source.file(), Logs::logCopyPath()))
        return true;
    log.error("The log copy cannot be written to %1.", Logs::logCopyPath());
    return false;
}

// The end of the log within the bound, from the start of a line where one starts in it; cut
// tells whether anything before it was left out. Empty when the file cannot be read.
QByteArray logTail(bool* cut)
{
    *cut = false;
    const core::FileCheck check = openLog("nothing of it is attached");
    if (!check.file())
        return QByteArray();
    QFile& file = *check.file();
    const qint64 size = file.size();
    if (size <= Logs::kMaxAttachedBytes)
        return file.read(size);
    *cut = true;
    qint64 start = size - Logs::kMaxAttachedBytes;
    for (qint64 at = start; at < size && file.seek(at);) {
        const QByteArray chunk = file.read(qMin(kCopyChunkBytes, size - at));
        if (chunk.isEmpty())
            break;
        const int lineEnd = chunk.indexOf('\n');
        if (lineEnd >= 0) {
            if (at + lineEnd + 1 < size)
                start = at + lineEnd + 1;
            break;
        }
        at += chunk.size();
    }
    if (!file.seek(start))
        return QByteArray();
    return file.read(size - start);
}

} // namespace

Logs::Logs(QWidget* parent)
    : QWidget(parent)
{
    // Leftovers of an earlier run.
    inDataLocation(&Logs::removeTemporaryFiles, nullptr);

    auto* information = new QLabel(tr("If you have any issues with the product click the 'Send to support' button to "
                                      "email a copy of the application logs to Korvane technical support to assist "
                                      "with troubleshooting."),
                                   this);
    information->setWordWrap(true);
    m_checkDetailedLogs = new QCheckBox(tr("Enable debug logging"), this);
    m_textLogs = new QTextEdit(this);
    m_textLogs->setReadOnly(true);
    m_textLogs->setAcceptRichText(false);
    m_textLogs->setLineWrapMode(QTextEdit::NoWrap);
    m_buttonSynchronize = new QPushButton(padded(tr("Sync with server")), this);
    m_buttonOpenLogs = new QPushButton(tr("Open"), this);
    m_buttonSendLogs = new QPushButton(padded(tr("Send to support")), this);
    m_buttonClearLogs = new QPushButton(tr("Clear"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonSynchronize);
    buttons->addStretch(1);
    buttons->addWidget(m_buttonOpenLogs);
    buttons->addWidget(m_buttonSendLogs);
    buttons->addWidget(m_buttonClearLogs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(information);
    layout->addSpacing(10);
    layout->addWidget(m_checkDetailedLogs);
    layout->addSpacing(10);
    layout->addWidget(m_textLogs, 1);
    layout->addLayout(buttons);

    m_buttonSynchronize->setVisible(data::configuration().isSynchronizeConfigured());

    connect(m_buttonSynchronize, &QPushButton::clicked, this, &Logs::onButtonSynchronizeClicked);
    connect(m_buttonOpenLogs, &QPushButton::clicked, this, &Logs::onButtonOpenLogsClicked);
    connect(m_buttonSendLogs, &QPushButton::clicked, this, &Logs::onButtonSendLogsClicked);
    connect(m_buttonClearLogs, &QPushButton::clicked, this, &Logs::onButtonClearLogsClicked);
    connect(m_checkDetailedLogs, &QCheckBox::stateChanged, this, &Logs::onCheckDetailedLogsStateChanged);
}

Logs::~Logs()
{
    core::run(core::Location::Data, &Logs::removeTemporaryFiles);
}

void Logs::inDataLocation(std::function<void()> calls, std::function<void()> done)
{
    // The copies lie in the data location, which may be a share that does not answer: the calls
    // wait on its executor, and what the page does with them follows when they are done.
    ++m_pending;
    core::runThenCallback(core::Location::Data, std::move(calls), this, [this, done = std::move(done)]() {
        --m_pending;
        if (done)
            done();
    });
}

QSize Logs::minimumSizeHint() const
{
    // A hint rather than a fixed minimum: on a screen too small for it the page takes what the
    // window has, the log view giving up its room and the buttons staying below it.
    return QWidget::minimumSizeHint().expandedTo(QSize(500, 500));
}

QString Logs::logCopyPath()
{
    return core::Environment_::instance().dataLocation() + kAttachmentName;
}

QString Logs::messagePath()
{
    return core::Environment_::instance().dataLocation() + QStringLiteral("sendlogs.eml");
}

void Logs::removeTemporaryFiles()
{
    for (const QString& path : {messagePath(), logCopyPath()}) {
        if (QFile::exists(path) || QFileInfo(path).isSymLink())
            QFile::remove(path);
    }
}

bool Logs::loadData()
{
    // The temporary files stay: a mail program may not have read them yet.
    core::Logger_& logger = core::Logger_::instance();
    logger.flush();
    m_checkDetailedLogs->setEnabled(logger.level() <= core::LogLevel::Debug);
    // The log may lie on a share that does not answer: it is read on its own location, after the
    // lines just flushed, and shown once read.
    core::runThenCallback(
        core::Location::Log,
        []() {
            const core::FileCheck check = openLog("nothing of it is shown");
            const bool shown = !check.file() || check.file()->size() <= kMaxShownBytes;
            return std::make_pair(shown, shown ? QString::fromUtf8(logLines(check.file())) : QString());
        },
        this,
        [this](const std::pair<bool, QString>& read) {
            if (read.first)
                m_textLogs->setPlainText(read.second);
            else
                m_textLogs->setPlainText(tr("The log file is too large to display. Click 'Open' to display the "
                                            "log file in your default text editor."));
        });
    return true;
}

void Logs::onButtonSynchronizeClicked()
{
    triggerAction(ActionSynchronize, false);
}

void Logs::onButtonOpenLogsClicked()
{
    core::Logger_::instance().flush();
    const auto written = std::make_shared<bool>(false);
    inDataLocation(
        [written]() {
            removeTemporaryFiles();
            *written = writeLogCopy();
        },
        [this, written]() {
            if (*written)
                openFile(logCopyPath(), this, tr("No program could be started to open %1.").arg(logCopyPath()));
        });
}

void Logs::onButtonSendLogsClicked()
{
    core::Logger_::instance().flush();

    SupportMail mail;
    mail.to = QString::fromLatin1(kSupportAddress);
    mail.subject = tr("%1 Application Logs").arg(Application::applicationTitle());
    mail.body = tr("Hi Korvane,\n\nAttached is my %1 log file.\n\nI'm sending this because I've had the following "
                   "issues with the software I'd like to report.\n\n<Write a description of any technical issues "
                   "you've had here so Korvane support can help you>")
                    .arg(Application::applicationTitle());
    bool cut = false;
    mail.attachmentName = kAttachmentName;
    mail.attachment = logTail(&cut);
    mail.boundary = makeBoundary();
    if (cut)
        mail.body +=
            QStringLiteral("\n\n") + tr("The log file is too large to send whole: only its last %1 MiB are attached.")
                                         .arg(kMaxAttachedBytes >> 20);

    platform::MailDraft draft;
    draft.to = mail.to;
    draft.subject = mail.subject;
    draft.body = mail.body;
    const auto attached = std::make_shared<bool>(false);
    inDataLocation(
        [attached, mail]() {
            removeTemporaryFiles();
            *attached = platform::writePrivateFile(logCopyPath(), mail.attachment);
        },
        [this, attached, draft, mail]() mutable {
            if (*attached)
                draft.attachmentPath = logCopyPath();
            composeMail(draft, [self = QPointer<Logs>(this), mail](bool taken) {
                if (taken || !self)
                    return;
                // Without a mail program that takes the draft, the message file opens in whatever
                // reads .eml files.
                const auto written = std::make_shared<bool>(false);
                self->inDataLocation(
                    [written, mail]() { *written = platform::writePrivateFile(messagePath(), buildSupportMail(mail)); },
                    [self, written]() {
                        if (!*written) {
                            log.error("The support message cannot be written to %1.", messagePath());
                            return;
                        }
                        // The page removes the file at its next action and when it goes, so the box
                        // says how long it is there.
                        openFile(messagePath(), self,
                                 tr("No mail program could be started. The message to support is saved in %1 until "
                                    "you close the %2 window or click Open, Send to support or Clear. Copy it "
                                    "elsewhere to send it by hand.")
                                     .arg(messagePath(), Application::applicationTitle()));
                    });
            });
        });
}

void Logs::onButtonClearLogsClicked()
{
    inDataLocation(&Logs::removeTemporaryFiles, nullptr);
    if (MessageBox::question(this, tr("Retaining logs can help with resolving any future support issues. Are you "
                                      "sure you want to clear all logs?")) != QMessageBox::Yes)
        return;
    if (QFile::remove(core::Logger_::instance().logFilePath()))
        m_textLogs->clear();
}

void Logs::onCheckDetailedLogsStateChanged(int state)
{
    core::Logger_::instance().setLevel(state == Qt::Checked ? core::LogLevel::Debug : core::LogLevel::System);
}

} // namespace gui::widget
