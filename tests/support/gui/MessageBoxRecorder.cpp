/*
 * Installs a responder that records each shown box and answers from the queued answers in order,
 * falling back to the default once the queue is empty; the destructor removes the responder.
 */
#include "support/gui/MessageBoxRecorder.h"

namespace support {

MessageBoxRecorder::MessageBoxRecorder(QMessageBox::StandardButton defaultAnswer)
    : m_defaultAnswer(defaultAnswer)
{
    gui::MessageBox::setResponder([this](const gui::MessageBox::Shown& shown) {
        m_shown << shown;
        return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    gui::MessageBox::setResponder(nullptr);
}

QStringList MessageBoxRecorder::texts() const
{
    QStringList result;
    for (const gui::MessageBox::Shown& shown : m_shown)
        result << shown.text;
    return result;
}

} // namespace support
