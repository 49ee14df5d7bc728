#pragma once

#include <QSpinBox>

namespace gui::widget {

// A spin box that shows every whole number typed into it, also one outside its range, and keeps
// such an entry as typed (on Enter, focus loss, hiding and showing again) instead of falling back
// to the number from before: whoever stores its value checks the entry first (checkEntries), so
// what is stored is what the user sees.
class SpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit SpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    // A whole number followed by a decimal point or comma (and digits): no entry for these boxes.
    static bool isDecimalEntry(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The first enabled number field under root, as far as root shows it, whose entry is outside its range.
SpinBox* invalidEntry(QWidget* root);
// Gives the field the focus and tells the user its range.
void reportInvalidEntry(SpinBox* spin);
// False, after reporting it, when a field under root holds an entry outside its range.
bool checkEntries(QWidget* root);

} // namespace gui::widget
