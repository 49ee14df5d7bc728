#pragma once

#include <QDialog>
#include <QList>
#include <QRect>

namespace gui::dialog {

// A dimmed, always-on-top window over every screen, behind the adjust-workstation dialog while
// input is blocked. A click or Escape hides it, so the user can never be locked out.
class Background : public QDialog
{
    Q_OBJECT

public:
    explicit Background(QWidget* parent = nullptr);

    // The bounding rectangle of the screens, gaps between them included.
    static QRect coveredGeometry(const QList<QRect>& screens);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace gui::dialog
