#pragma once

#include <QDeadlineTimer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace gui::widget {

// The notification-area icon. The platform reports the first click of a double click as a
// click too, so a single click is only reported once no double click followed it.
class SystemTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    static constexpr int kClickCheckMs = 100;

    explicit SystemTrayIcon(QObject* parent);

    bool connectClicked(QObject* receiver, const char* slot);
    bool connectDoubleClicked(QObject* receiver, const char* slot);
    // The platform's message by the icon, and messageShown with its text: where the platform
    // shows none (no notification area), the program has still said it. The platform drops a
    // message while no notification area has taken the icon yet (the area's host may start after
    // the program): the latest one waits until one has.
    void showMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon);

signals:
    void clicked();
    void doubleClicked();
    void messageShown(const QString& text);

public slots:
    void onSystemTrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void onTimeoutClickCheck();

private slots:
    void showWaitingMessage();

private:
    bool isInNotificationArea() const;

    int m_clickCount = 0;
    QTimer m_messageWait;
    QDeadlineTimer m_messageDeadline;
    QString m_messageTitle;
    QString m_messageText;
    QSystemTrayIcon::MessageIcon m_messageIcon = QSystemTrayIcon::NoIcon;
};

} // namespace gui::widget
