/*
 * Builds the body of a small prompt as a horizontal layout: the icon column on the left and the
 * text column on the right. An empty widget with stretch 1 ends each column, so the icon and the
 * texts stay at the top. Every widget is parented to the dialog, and the caller installs the
 * returned layout.
 */
#include "gui/dialog/PromptLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::dialog {

QLayout* promptLayout(QWidget* dialog, QStyle::StandardPixmap icon, const QList<QWidget*>& texts)
{
    auto* iconLabel = new QLabel(dialog);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    iconLabel->setPixmap(dialog->style()->standardIcon(icon, nullptr, dialog).pixmap(32, 32));
    auto* iconColumn = new QVBoxLayout;
    iconColumn->addWidget(iconLabel);
    iconColumn->addWidget(new QWidget(dialog), 1);

    auto* textColumn = new QVBoxLayout;
    for (QWidget* text : texts)
        textColumn->addWidget(text);
    textColumn->addWidget(new QWidget(dialog), 1);

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(15, 15, 15, 15);
    layout->addLayout(iconColumn, 0);
    layout->addSpacing(15);
    layout->addLayout(textColumn, 1);
    return layout;
}

} // namespace gui::dialog
