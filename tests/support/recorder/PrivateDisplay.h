#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace support {

// A private Xvfb on a display number it picks itself, for tests that need a real X server.
// Like a desktop session's server it does not reset when its last client leaves, so what a
// program leaves on the root window stays; the server ends with the object.
class PrivateDisplay
{
public:
    PrivateDisplay() = default;
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // False with the reason when Xvfb is not installed or did not come up. The arguments go to
    // Xvfb as well (for example "-wr", a white root window).
    bool start(QString* reason = nullptr, const QStringList& arguments = {});
    void stop();
    // Ends the server at once (SIGKILL), as a crash of the X server would: its clients' connections
    // break under them.
    void kill();

    // ":N" once started.
    QByteArray name() const { return m_name; }

private:
    QProcess m_process;
    QByteArray m_name;
};

} // namespace support
