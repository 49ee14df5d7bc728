#pragma once

#include "gui/wizard/PageBase.h"

namespace gui::widget {
class RadioButtonOptions;
}

namespace gui::wizard::configuration {

// Asks about the desk and its cable; the answer is kept in the wizard value "ConnectCableOption".
class ConnectCable : public PageBase
{
    Q_OBJECT

public:
    enum Option : uint
    {
        OPTION_CABLE_PLUGGED_IN = 0,
        OPTION_CABLE_NOT_PLUGGED_IN = 1,
        OPTION_NO_CABLE = 2,
        OPTION_NO_LINAK_DESK = 3,
        OPTION_LINAK_DESK_NO_CABLE = 4
    };

    static QString optionKey();

    explicit ConnectCable(QWidget* parent);

    int nextId() const override;
    widget::RadioButtonOptions* options() const { return m_options; }

private slots:
    void onOptionChanged(uint value);

private:
    widget::RadioButtonOptions* m_options;
};

} // namespace gui::wizard::configuration
