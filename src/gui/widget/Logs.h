#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class QTextEdit;

namespace gui::widget {

// The program's log: shown as plain text, opened in the default editor, cleared, switched to
// detailed logging, and sent to support with the log attached.
class Logs : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxShownBytes = 200000;
    // At most this much of the log goes to support: its end, where the trouble is.
    static constexpr qint64 kMaxAttachedBytes = qint64(4) << 20;

    explicit Logs(QWidget* parent = nullptr);
    ~Logs() override;

    QSize minimumSizeHint() const override;

    bool loadData();
    // The log copy and the support message: kept until the page's next action, the next start or
    // quit. The page removes them on the data location's executor.
    static void removeTemporaryFiles();
    // Calls into the data location that the page has asked for and whose end it has not yet seen.
    bool isBusy() const { return m_pending > 0; }
    static QString logCopyPath();
    static QString messagePath();

private slots:
    void onButtonSynchronizeClicked();
    void onButtonOpenLogsClicked();
    void onButtonSendLogsClicked();
    void onButtonClearLogsClicked();
    void onCheckDetailedLogsStateChanged(int state);

private:
    // Runs calls on the data location's executor, then done (if any) on this page.
    void inDataLocation(std::function<void()> calls, std::function<void()> done);

    QTextEdit* m_textLogs;
    QPushButton* m_buttonSynchronize;
    QPushButton* m_buttonOpenLogs;
    QPushButton* m_buttonSendLogs;
    QPushButton* m_buttonClearLogs;
    QCheckBox* m_checkDetailedLogs;
    int m_pending = 0;
};

} // namespace gui::widget
