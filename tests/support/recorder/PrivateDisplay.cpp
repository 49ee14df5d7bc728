#include "support/recorder/PrivateDisplay.h"

#include <QStandardPaths>

namespace support {

PrivateDisplay::~PrivateDisplay()
{
    stop();
}

bool PrivateDisplay::start(QString* reason, const QStringList& arguments)
{
    const auto fail = [this, reason](const QString& text) {
        if (reason)
            *reason = text;
        stop();
        return false;
    };
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return fail(QStringLiteral("Xvfb is not installed."));

    // Without a display number Xvfb takes the first free one and writes it to the given descriptor.
    // A server that resets once no client is left drops the connections that come in meanwhile: a
    // program's probe of the display, ending before the tray host has connected, would leave the
    // host without a display.
    m_process.setProgram(program);
    m_process.setArguments(QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                       QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                                       QStringLiteral("0"), QStringLiteral("1280x1024x24")} +
                           arguments);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return fail(QStringLiteral("Xvfb did not start."));
    QByteArray output;
    while (!output.contains('\n')) {
        if (!m_process.waitForReadyRead(10000))
            return fail(QStringLiteral("Xvfb did not report its display."));
        output += m_process.readAllStandardOutput();
    }
    bool ok = false;
    const int number = output.trimmed().toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("Xvfb reported no display number."));
    m_name = ':' + QByteArray::number(number);
    return true;
}

void PrivateDisplay::stop()
{
    m_name.clear();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void PrivateDisplay::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

} // namespace support
