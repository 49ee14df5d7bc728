#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>

class QLocalSocket;

namespace gui {

namespace detail {
class LocalServer;
}

// The program's QApplication: the command line as option bits, the single-instance check per
// user and the messages a second instance sends to the running one.
class Application : public QApplication
{
    Q_OBJECT

public:
    enum Option : unsigned int
    {
        OptionDialog = 1,
        OptionInput = 2,
        OptionMulti = 4,
        OptionQuit = 8,
        OptionUninstall = 16,
        OptionNic = 32
    };
    enum Message : ushort
    {
        MessageQuit = 1,
        MessageUninstall = 2,
        MessageShow = 3
    };

    static constexpr int kProbeTimeoutMs = 100;
    static constexpr int kSendTimeoutMs = 30000;
    static constexpr int kLockTimeoutMs = 3000;
    // Exit code of a start with an unknown command-line option.
    static constexpr int kCommandLineExitCode = 1;
    // Exit code of a start without a graphical display to run on.
    static constexpr int kNoDisplayExitCode = 2;

    Application(int& argc, char** argv);
    ~Application() override;

    // The application object when it is a gui::Application, else null.
    static Application* current();
    static QString applicationTitle();

    // Parses the command line and finds out whether an instance of this user runs already (the
    // first instance then starts listening for messages). False when the command line holds an
    // unknown option: the reason and the usage are written to standard error, and start-up is to
    // end with kCommandLineExitCode before any service starts.
    bool initialize();
    bool initialize(const QStringList& arguments);

    // Only the parsing part; false with commandLineError() set for an unknown option.
    bool parseCommandLine(const QStringList& arguments);
    const QString& commandLineError() const { return m_commandLineError; }
    QString commandLineHelp() const;

    // True when all the given bits are set.
    bool testOption(unsigned int options) const { return (m_options & options) == options; }
    unsigned int options() const { return m_options; }
    bool rememberDialogPositions() const { return testOption(OptionDialog); }
    bool otherInstanceRunning() const { return m_otherInstanceRunning; }
    // False for a start that only passes a message on or ends at once (quit, uninstall, another
    // instance without the multi option); such a start leaves the running instance's files alone.
    bool goesOnToRun() const
    {
        return !testOption(OptionQuit) && !testOption(OptionUninstall) &&
               (!m_otherInstanceRunning || testOption(OptionMulti));
    }
    const QString& serverName() const { return m_serverName; }
    const QString& serverPath() const { return m_serverPath; }
    bool isServing() const;
    // Why no socket could be made for the instance check, so that later starts run beside this
    // one; empty while the check works.
    const QString& instanceCheckFailure() const { return m_instanceCheckFailure; }

    // Stops listening for messages; done at the end of the program.
    void stopServer();

    void sendMessage(Message message);
    void sendMessage(const QString& text);

signals:
    void messageReceived(ushort id);

public slots:
    void onDataReceived(const QString& data);

private:
    void probeInstance();
    void checkOff(const QString& reason);

    QString m_serverName;
    QString m_serverPath;
    QLocalSocket* m_client = nullptr;
    detail::LocalServer* m_server = nullptr;
    bool m_otherInstanceRunning = false;
    unsigned int m_options = 0;
    QString m_commandLineError;
    QString m_instanceCheckFailure;
};

} // namespace gui
