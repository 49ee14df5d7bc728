#pragma once

#include "gui/wizard/Base.h"

namespace gui::wizard {

// The first-run setup: the desk and its connection, its control panel, the calibration, both
// heights, the weight, automatic movement, the shortcut and the durations. A user set up by an
// earlier version sees only the steps that are new to them.
class Configuration : public Base
{
    Q_OBJECT

public:
    // The wizard value that says whether this run is such an upgrade; decided once, at construction.
    static QString upgradeKey();

    explicit Configuration(QWidget* parent = nullptr);

    void reject() override;

private slots:
    void onHelpRequested();
};

} // namespace gui::wizard
