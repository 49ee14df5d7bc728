#include "gui/MessageBox.h"

#include "gui/Application.h"
#include "gui/Links.h"

#include <QAbstractButton>
#include <QLabel>
#include <QUrl>

namespace gui {

namespace {
MessageBox::Responder& responder()
{
    static MessageBox::Responder instance;
    return instance;
}

// Qt's box opens any link of its text itself; ours go through the link rule instead.
void routeLinks(QMessageBox& box)
{
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    for (QLabel* label : labels) {
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated, label,
                         [](const QString& link) { openLink(QUrl(link, QUrl::StrictMode)); });
    }
}
} // namespace

void MessageBox::setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

QMap<QMessageBox::StandardButton, QString>& MessageBox::captions()
{
    static QMap<QMessageBox::StandardButton, QString> table;
    return table;
}

void MessageBox::initialize()
{
    QMap<QMessageBox::StandardButton, QString>& table = captions();
    table.clear();
    table.insert(QMessageBox::NoButton, QString());
    table.insert(QMessageBox::Ok, tr("OK"));
    table.insert(QMessageBox::Save, tr("Save"));
    table.insert(QMessageBox::SaveAll, tr("Save all"));
    table.insert(QMessageBox::Open, tr("Open"));
    table.insert(QMessageBox::Yes, tr("Yes"));
    table.insert(QMessageBox::YesToAll, tr("Yes to all"));
    table.insert(QMessageBox::No, tr("No"));
    table.insert(QMessageBox::NoToAll, tr("No to all"));
    table.insert(QMessageBox::Abort, tr("Abort"));
    table.insert(QMessageBox::Retry, tr("Retry"));
    table.insert(QMessageBox::Ignore, tr("Ignore"));
    table.insert(QMessageBox::Close, tr("Close"));
    table.insert(QMessageBox::Cancel, tr("Cancel"));
    table.insert(QMessageBox::Discard, tr("Discard"));
    table.insert(QMessageBox::Help, tr("Help"));
    table.insert(QMessageBox::Apply, tr("Apply"));
    table.insert(QMessageBox::Reset, tr("Reset"));
    table.insert(QMessageBox::RestoreDefaults, tr("Restore defaults"));
}

QString MessageBox::caption(QMessageBox::StandardButton button)
{
    return captions().value(button);
}

QMessageBox::StandardButton MessageBox::show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(parent);
    box.setWindowTitle(Application::applicationTitle());
    box.setIcon(icon);
    box.setText(text);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // A box from before the GUI start-up still gets the program's captions.
    if (captions().isEmpty())
        initialize();
    const QMap<QMessageBox::StandardButton, QString>& table = captions();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (QAbstractButton* button = box.button(it.key()))
            button->setText(it.value());
    }
    routeLinks(box);

    if (responder()) {
        QStringList texts;
        const QList<QAbstractButton*> shownButtons = box.buttons();
        for (const QAbstractButton* button : shownButtons)
            texts << button->text();
        return responder()(Shown{icon, box.windowTitle(), text, buttons, defaultButton, texts});
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageBox::critical(QWidget* parent, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Critical, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::information(QWidget* parent, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Information, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::question(QWidget* parent, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Question, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::warning(QWidget* parent, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Warning, text, buttons, defaultButton);
}

} // namespace gui
