#include "gui/widget/SpinBox.h"

#include "gui/MessageBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace gui::widget {

SpinBox::SpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    // The spin box lays its text out only when first shown; until then the empty text would read
    // as an unfinished entry.
    lineEdit()->setText(textFromValue(value()));
}

bool SpinBox::isDecimalEntry(const QString& text)
{
    // Either mark, whatever the language: a number on a desk's display has no thousands to group.
    static const QRegularExpression decimal(QStringLiteral("^\\s*\\d+[.,]\\d*\\s*$"));
    return decimal.match(text).hasMatch();
}

QValidator::State SpinBox::validate(QString& text, int& pos) const
{
    // A number typed with its decimal, as a display shows it, is kept as typed and never read as
    // the whole number its digits make.
    if (isDecimalEntry(text))
        return QValidator::Intermediate;
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // Out of range but a number: shown as typed, never taken as the value.
    bool number = false;
    locale().toInt(text.trimmed(), &number);
    return number ? QValidator::Intermediate : QValidator::Invalid;
}

void SpinBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !hasAcceptableInput()) {
        // On to the dialog's default button, whose check then names the range.
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void SpinBox::focusOutEvent(QFocusEvent* event)
{
    if (hasAcceptableInput()) {
        QSpinBox::focusOutEvent(event);
        return;
    }
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void SpinBox::hideEvent(QHideEvent* event)
{
    if (hasAcceptableInput())
        QSpinBox::hideEvent(event);
    else
        QWidget::hideEvent(event);
}

void SpinBox::showEvent(QShowEvent* event)
{
    // Shown again (its page back on screen), the spin box would write its value over the entry.
    const bool kept = !hasAcceptableInput();
    const QString typed = lineEdit()->text();
    QSpinBox::showEvent(event);
    if (kept)
        lineEdit()->setText(typed);
}

SpinBox* invalidEntry(QWidget* root)
{
    for (SpinBox* spin : root->findChildren<SpinBox*>()) {
        if (spin->isEnabled() && spin->isVisibleTo(root) && !spin->hasAcceptableInput())
            return spin;
    }
    return nullptr;
}

void reportInvalidEntry(SpinBox* spin)
{
    spin->setFocus();
    spin->selectAll();
    const QString text =
        SpinBox::isDecimalEntry(spin->text())
            ? QCoreApplication::translate("gui::widget::SpinBox",
                                          "Please enter a whole number from %1 to %2, without a "
                                          "decimal.")
            : QCoreApplication::translate("gui::widget::SpinBox", "Please enter a number from %1 to %2.");
    MessageBox::warning(spin->window(), text.arg(spin->minimum()).arg(spin->maximum()));
}

bool checkEntries(QWidget* root)
{
    SpinBox* spin = invalidEntry(root);
    if (spin)
        reportInvalidEntry(spin);
    return !spin;
}

} // namespace gui::widget
