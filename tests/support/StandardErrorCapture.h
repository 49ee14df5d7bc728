#pragma once

#include <QByteArray>
#include <QTemporaryFile>

namespace support {

// Sends what this process writes to standard error into a file while the object lives, so a test
// can read back exactly what a user would see on the terminal.
class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Everything written so far.
    QByteArray text();

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace support
