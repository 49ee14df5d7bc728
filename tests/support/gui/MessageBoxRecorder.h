#pragma once

#include "gui/MessageBox.h"

#include <QList>

namespace support {

// Answers every gui::MessageBox while it lives, without showing it, and keeps what each box
// would have shown. Answers are taken from the queue, then the default answer.
class MessageBoxRecorder
{
public:
    explicit MessageBoxRecorder(QMessageBox::StandardButton defaultAnswer = QMessageBox::Ok);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void setNextAnswer(QMessageBox::StandardButton answer) { m_answers << answer; }
    const QList<gui::MessageBox::Shown>& shown() const { return m_shown; }
    QStringList texts() const;

private:
    QMessageBox::StandardButton m_defaultAnswer;
    QList<QMessageBox::StandardButton> m_answers;
    QList<gui::MessageBox::Shown> m_shown;
};

} // namespace support
