/*
 * Points file descriptor 2 at a temporary file while the object lives, and restores the saved
 * descriptor afterwards. text() rereads the file from its start.
 */
#include "support/StandardErrorCapture.h"

#include <cstdio>
#include <unistd.h>

namespace support {

StandardErrorCapture::StandardErrorCapture()
{
    if (!m_file.open())
        return;
    // Flushing first keeps output that was buffered earlier out of the file.
    std::fflush(stderr);
    m_saved = ::dup(STDERR_FILENO);
    ::dup2(m_file.handle(), STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture()
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
}

QByteArray StandardErrorCapture::text()
{
    std::fflush(stderr);
    m_file.seek(0);
    return m_file.readAll();
}

} // namespace support
