/*
 * Parses the command line into option bits and makes each user's first start the running instance
 * through a local socket. probeInstance connects to the per-user socket path; when nothing answers
 * there, it starts a LocalServer on that path so later starts can reach this one. sendMessage
 * writes one of three fixed texts to that socket, and onDataReceived on the running instance turns
 * the text back into a messageReceived signal. initialize must run first: until probeInstance has
 * set the client and the path, sendMessage sends nothing.
 */
#include "gui/Application.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "gui/LocalServer.h"

#include <QCommandLineParser>
#include <QLocalSocket>
#include <QLockFile>

#include <cstdio>

namespace gui {

namespace {
const core::Log log("gui.Application");

// The server name is this key followed by the user name, so each user gets an instance check of
// their own.
const QString kInstanceKey = QStringLiteral("{6b1e0c3f-27a4-4d95-8c60-f2a9e4713b58}");
const QString kMessageQuit = QStringLiteral("PTA_QUIT");
const QString kMessageUninstall = QStringLiteral("PTA_UNINSTALL");
const QString kMessageShow = QStringLiteral("PTA_SHOW");

// One row per option feeds the parser, the help text and the bit mapping alike, so a new option
// needs only a new row.
struct OptionEntry
{
    Application::Option bit;
    const char* longName;
    const char* shortName;
    const char* help;
};

const OptionEntry kOptions[] = {
    {Application::OptionDialog, "dialog", "d", QT_TRANSLATE_NOOP("gui::Application", "Remember dialog positions.")},
    {Application::OptionInput, "input", "i",
     QT_TRANSLATE_NOOP("gui::Application", "Do not block user input during desk adjustment.")},
    {Application::OptionMulti, "multi", "m", QT_TRANSLATE_NOOP("gui::Application", "Allow multiple instances.")},
    {Application::OptionQuit, "quit", "q", QT_TRANSLATE_NOOP("gui::Application", "Quit an already running instance.")},
    {Application::OptionUninstall, "uninstall", "u",
     QT_TRANSLATE_NOOP("gui::Application",
                       "Tell the running instance of an uninstall; nothing is removed or changed.")},
    // Linux has no installed copy to check against: kept so that existing command lines still start.
    {Application::OptionNic, "nic", "n", QT_TRANSLATE_NOOP("gui::Application", "Accepted; does nothing on Linux.")},
};

void addOptions(QCommandLineParser& parser)
{
    for (const OptionEntry& entry : kOptions) {
        parser.addOption(QCommandLineOption({QString::fromLatin1(entry.longName), QString::fromLatin1(entry.shortName)},
                                            QCoreApplication::translate("gui::Application", entry.help)));
    }
}
} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

Application::~Application()
{
    // Stops listening before the QApplication base is torn down.
    stopServer();
}

void Application::stopServer()
{
    if (!m_server)
        return;
    m_server->stop();
    // Deleted at once instead of being left to the parent, so a later probe can start a new server
    // on the same path.
    delete m_server;
    m_server = nullptr;
}

bool Application::isServing() const
{
    return m_server && m_server->isListening();
}

Application* Application::current()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

QString Application::applicationTitle()
{
    return tr("Korvane Postura");
}

bool Application::initialize()
{
    return initialize(arguments());
}

bool Application::initialize(const QStringList& arguments)
{
    if (!parseCommandLine(arguments)) {
        log.error("Command line rejected: %1", m_commandLineError);
        const QString message = QStringLiteral("%1\n\n%2").arg(m_commandLineError, commandLineHelp());
        std::fputs(message.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        return false;
    }
    m_serverName = QStringLiteral("%1.%2").arg(kInstanceKey, core::Environment_::instance().user());
    probeInstance();
    return true;
}

bool Application::parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    // Reset first, so a second parse does not keep bits or an error from the first.
    m_options = 0;
    m_commandLineError.clear();
    // parse, not process: process would end the program from inside the parser.
    if (!parser.parse(arguments)) {
        m_commandLineError = parser.errorText();
        return false;
    }
    // parse has already rejected options that are not in kOptions, so only the table's bits can be
    // set here.
    for (const OptionEntry& entry : kOptions) {
        if (parser.isSet(QString::fromLatin1(entry.longName)))
            m_options |= entry.bit;
    }
    return true;
}

QString Application::commandLineHelp() const
{
    QCommandLineParser parser;
    addOptions(parser);
    return parser.helpText();
}

void Application::probeInstance()
{
    // A repeated probe first drops the server of the earlier probe, so at most one server listens.
    stopServer();
    m_otherInstanceRunning = false;
    if (!m_client)
        m_client = new QLocalSocket(this);
    // A start that only passes a message on never becomes the first instance: it makes nothing,
    // neither the socket's folder (a running instance has made it) nor the lock beside it.
    const bool passesOn = testOption(OptionQuit) || testOption(OptionUninstall);
    QStringList refusals;
    // socketPath lists in refusals the places it could not use. The last argument lets it create
    // the folder only for a start that may become the first instance.
    m_serverPath = detail::LocalServer::socketPath(m_serverName, &refusals, !passesOn);
    if (m_serverPath.isEmpty()) {
        // A start that only passes a message on has no path, so sendMessage sends nothing, and it
        // records no failure.
        if (!passesOn)
            checkOff(refusals.join(QStringLiteral("; ")));
        return;
    }
    if (!refusals.isEmpty())
        log.debug("The instance socket is %1, not in the places before it: %2.", m_serverPath,
                  refusals.join(QStringLiteral("; ")));

    // Two starts at the same moment must not both become the first instance.
    QLockFile lock(m_serverPath + QStringLiteral(".lock"));
    // The lock lives until this function returns, so it covers both the probe and the server's
    // start. A lock not taken within kLockTimeoutMs (3000 ms) is logged, and the check goes on.
    if (!passesOn && !lock.tryLock(kLockTimeoutMs))
        log.error("The instance lock could not be taken; checking without it.");

    m_client->connectToServer(m_serverPath);
    // Any answer within kProbeTimeoutMs (100 ms) counts as a running instance; the probe
    // connection is dropped at once, with nothing sent.
    if (m_client->waitForConnected(kProbeTimeoutMs)) {
        m_client->abort();
        m_otherInstanceRunning = true;
        m_instanceCheckFailure.clear();
        log.debug("Another instance is running.");
        return;
    }
    m_client->abort();
    if (passesOn)
        return;

    m_server = new detail::LocalServer(m_serverPath, this);
    connect(m_server, SIGNAL(dataReceived(QString)), this, SLOT(onDataReceived(QString)));
    m_server->start();
    // A server that cannot listen leaves this start running without an instance check; checkOff
    // keeps the reason for instanceCheckFailure.
    if (m_server->isListening())
        m_instanceCheckFailure.clear();
    else
        checkOff(m_server->failure());
}

void Application::checkOff(const QString& reason)
{
    // Said once: a start that takes over from an earlier instance probes again and again.
    if (reason != m_instanceCheckFailure)
        log.error("No instance check: %1. Later starts run beside this one and do not reach it.", reason);
    m_instanceCheckFailure = reason;
}

void Application::sendMessage(Message message)
{
    // Each case returns; a value outside the enum reaches the end and sends an empty text, which
    // onDataReceived ignores.
    switch (message) {
    case MessageQuit:
        sendMessage(kMessageQuit);
        return;
    case MessageUninstall:
        sendMessage(kMessageUninstall);
        return;
    case MessageShow:
        sendMessage(kMessageShow);
        return;
    }
    sendMessage(QString());
}

void Application::sendMessage(const QString& text)
{
    if (!m_client || m_serverPath.isEmpty())
        return;
    log.debug("Sending application message %1.", text);
    m_client->connectToServer(m_serverPath);
    // A server that cannot be reached ends the send without a log entry; only a write that did not
    // finish is reported.
    if (!m_client->waitForConnected(kSendTimeoutMs))
        return;
    m_client->write(text.toUtf8());
    // A write that finished before waitForBytesWritten could wait, so that nothing is left
    // buffered, still counts as written.
    const bool written = m_client->waitForBytesWritten(kSendTimeoutMs) || m_client->bytesToWrite() == 0;
    m_client->disconnectFromServer();
    // disconnectFromServer can finish at once; the wait happens only while the socket is still
    // connected.
    if (m_client->state() != QLocalSocket::UnconnectedState)
        m_client->waitForDisconnected(kProbeTimeoutMs);
    if (!written)
        log.error("Sending application message %1 failed.", text);
}

void Application::onDataReceived(const QString& data)
{
    log.debug("Receiving application message %1.", data);
    // Texts other than the three known ones are dropped without a signal.
    if (data == kMessageQuit)
        emit messageReceived(MessageQuit);
    else if (data == kMessageUninstall)
        emit messageReceived(MessageUninstall);
    else if (data == kMessageShow)
        emit messageReceived(MessageShow);
}

} // namespace gui
