/*
 * Declares the page that offers a ready-made shortcut, a custom one or none, and exposes its radio
 * options and shortcut combo box through accessors.
 */
#pragma once

#include "gui/wizard/PageBase.h"

class QComboBox;

namespace gui::widget {
class RadioButtonOptions;
}

namespace gui::wizard::configuration {

// A ready-made shortcut, one of the user's own, or none.
class HotkeyOptions : public PageBase
{
    Q_OBJECT

public:
    // These values are the radio button ids given to addOption and returned by checkedId.
    enum Option : uint
    {
        OptionShortcut = 0,
        OptionOwn = 1,
        OptionNone = 2
    };

    explicit HotkeyOptions(QWidget* parent);

    bool validatePage() override;
    int nextId() const override;

    widget::RadioButtonOptions* options() const { return m_options; }
    QComboBox* shortcuts() const { return m_shortcuts; }

private slots:
    void onRadioButtonOptionChanged(uint id);

private:
    widget::RadioButtonOptions* m_options;
    // Its item data holds the raw key names that get stored; the displayed text is translated.
    QComboBox* m_shortcuts;
};

} // namespace gui::wizard::configuration
