#pragma once

#include "gui/dialog/Base.h"

namespace gui::easteregg {
class Game;
}

namespace gui::dialog {

// The modal window of the hidden game; it deletes itself when it closes.
class EasterEgg : public Base
{
    Q_OBJECT

public:
    explicit EasterEgg(QWidget* parent = nullptr);

    easteregg::Game* game() const { return m_game; }

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;

private:
    easteregg::Game* m_game;
};

} // namespace gui::dialog
