#pragma once

#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace gui {

// The one way the program shows modal messages: every box carries the application title and
// the program's own translated button captions.
class MessageBox : public QObject
{
    Q_OBJECT

public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QStringList buttonTexts; // in the order the box shows them
    };
    // Tests answer boxes without showing them: the responder gets the prepared box's contents and
    // returns the button "pressed". nullptr shows real boxes again.
    using Responder = std::function<QMessageBox::StandardButton(const Shown&)>;
    static void setResponder(Responder responder);

    // Fills the caption table; run it after the language is installed.
    static void initialize();
    // The program's caption of a standard button; empty when the table does not hold it.
    static QString caption(QMessageBox::StandardButton button);

    static QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget* parent, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                                       QMessageBox::No,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

private:
    static QMap<QMessageBox::StandardButton, QString>& captions();
};

} // namespace gui
