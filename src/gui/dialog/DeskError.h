#pragma once

#include "gui/dialog/Base.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace gui::dialog {

// The prompt for a lost desk connection: mend it with a wizard, or ignore it (for good, if the
// box is ticked). Unless the mend worked the machine goes on to the error standby.
class DeskError : public Base
{
    Q_OBJECT

public:
    explicit DeskError(QWidget* parent = nullptr);

    QCheckBox* alwaysIgnoreBox() const { return m_alwaysIgnoreBox; }
    QPushButton* fixButton() const { return m_fixButton; }
    QPushButton* ignoreButton() const { return m_ignoreButton; }

private slots:
    void onButtonFixClicked();
    void onButtonCloseClicked();

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;
    void loadWidgetData() override;

    void closeEvent(QCloseEvent* event) override;

private:
    void ignore();

    QLabel* m_text;
    QCheckBox* m_alwaysIgnoreBox;
    QPushButton* m_fixButton;
    QPushButton* m_ignoreButton;
};

} // namespace gui::dialog
