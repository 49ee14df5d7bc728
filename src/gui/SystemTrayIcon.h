#pragma once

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

signals:
    void clicked();
    void doubleClicked();

public slots:
    void onSystemTrayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void onTimeoutClickCheck();

private:
    int m_clickCount = 0;
};

} // namespace gui::widget
