/*
 * Hosts the game widget, fixed at 400 × 400, as the whole content of a base-style dialog that
 * deletes itself on close.
 */
#include "gui/dialog/EasterEgg.h"

#include "core/TraceScope.h"
#include "gui/easteregg/Game.h"

#include <QVBoxLayout>
#include <cstdlib>
#include <ctime>

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.EasterEgg");
}

EasterEgg::EasterEgg(QWidget* parent)
    : Base(parent)
    , m_game(nullptr)
{
    // Seeds std::rand from the clock on every construction, before initialize creates the game.
    std::srand(unsigned(std::time(nullptr)));
    initialize(QStringLiteral("DialogEasterEgg"), StyleDialog);
}

void EasterEgg::configureAppearance()
{
    const core::TraceScope trace(log, "configureAppearance");
    setAttribute(Qt::WA_DeleteOnClose);
}

void EasterEgg::createWidgets()
{
    const core::TraceScope trace(log, "createWidgets");
    m_game = new easteregg::Game(this);
    m_game->setObjectName(QStringLiteral("game"));
    // Strong focus lets the game take the keyboard focus by tab or click.
    m_game->setFocusPolicy(Qt::StrongFocus);
    m_game->setFixedSize(400, 400);
}

void EasterEgg::createLayout()
{
    const core::TraceScope trace(log, "createLayout");
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_game);
    setContentLayout(layout);
}

} // namespace gui::dialog
