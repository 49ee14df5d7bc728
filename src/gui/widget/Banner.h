#pragma once

#include <QWidget>

namespace gui::widget {

class Label;

// The clickable picture strip across the top of the ordinary dialogs; a click opens the
// maker's web page.
class Banner : public QWidget
{
    Q_OBJECT

public:
    explicit Banner(QWidget* parent = nullptr);

    Label* label() const { return m_label; }
    // The address the banner opens (translatable, so only https addresses are followed).
    static QString address();

public slots:
    void onClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Label* m_label;
};

} // namespace gui::widget
