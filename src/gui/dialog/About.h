#pragma once

#include "gui/dialog/Base.h"

class QLabel;
class QPushButton;

namespace gui::dialog {

// The about box: title, version, source revision, rights notice and the note on the Qt library.
// Run modally; it deletes itself when it closes.
class About : public Base
{
    Q_OBJECT

public:
    // The one page the Qt note links to.
    static constexpr const char* kQtUrl = "https://www.qt.io/";

    explicit About(QWidget* parent = nullptr);

    QLabel* qtLabel() const { return m_labelQt; }
    QPushButton* okButton() const { return m_buttonOk; }

private slots:
    void onLabelQtActivated(const QString& url);
    void onButtonOkClicked();

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;
    void positionWidget() override;

private:
    QLabel* m_labelQt;
    QPushButton* m_buttonOk;
};

} // namespace gui::dialog
