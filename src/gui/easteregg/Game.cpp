/*
 * Shows the snake game in a widget that drives a GameModel: a timer steps the model, key presses
 * are mapped to its keys, and paintEvent draws the field, the food and a status line. The decay
 * countdown of the score is kept in a static that outlives each widget. The constructor hands that
 * countdown to the model and the destructor takes it back, so the decay carries on from one game
 * widget to the next.
 */
#include "gui/easteregg/Game.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <cstdlib>

namespace gui::easteregg {

namespace {
// The score decays across games for as long as the program runs.
std::optional<int>& processDecayCountdown()
{
    // Empty until the first Game is destroyed with a countdown that has started.
    static std::optional<int> countdown;
    return countdown;
}

unsigned int libraryRandom()
{
    return unsigned(std::rand());
}
} // namespace

Game::Game(QWidget* parent, GameModel::Random random)
    : QWidget(parent)
    , m_model(random ? std::move(random) : GameModel::Random(&libraryRandom))
    , m_timer(new QTimer(this))
{
    m_model.setDecayCountdown(processDecayCountdown());
    m_timer->setObjectName(QStringLiteral("gameTimer"));
    m_timer->setInterval(kTickInterval);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(onTimerTimeout()));
    m_timer->start();
    // 40 cells of 10 pixels make 400 by 400 pixels: the model's 380-pixel-high field and a
    // 20-pixel status line below it.
    setFixedSize(GameModel::kGridSize * GameModel::kCellSize, GameModel::kGridSize * GameModel::kCellSize);
}

Game::~Game()
{
    processDecayCountdown() = m_model.decayCountdown();
}

GameModel::Key Game::key(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return GameModel::KeyLeft;
    case Qt::Key_Right:
        return GameModel::KeyRight;
    case Qt::Key_Up:
        return GameModel::KeyUp;
    case Qt::Key_Down:
        return GameModel::KeyDown;
    case Qt::Key_Space:
        return GameModel::KeySpace;
    default:
        return GameModel::KeyOther;
    }
}

void Game::keyPressEvent(QKeyEvent* event)
{
    // Unknown keys reach the model as KeyOther, which pauses a running game.
    m_model.press(key(event->key()));
    event->accept();
    // Repaints at once, so a turn or pause shows before the next tick.
    update();
}

void Game::onTimerTimeout()
{
    // update only schedules a paint, so the paint that follows already shows the state after this
    // step.
    update();
    m_model.step();
}

void Game::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::black);
    // The rectangle is shrunk by one pixel so the right and bottom edges of the border stay inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect playArea(0, 0, m_model.playWidth(), m_model.playHeight());
    const int cell = GameModel::kCellSize;
    const auto message = [&](const QString& text) {
        QFont font = painter.font();
        font.setBold(true);
        font.setPointSize(kMessageFontSize);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(playArea, Qt::AlignCenter, text);
    };

    // The start screen shows only the message, with no snake or food.
    if (m_model.state() == GameModel::StateStart) {
        message(tr("Press Space to start."));
        return;
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::green);
    for (const Point& segment : m_model.snake())
        painter.drawEllipse(QRect(segment.x, segment.y, cell, cell));
    painter.setPen(QPen(Qt::white, 0.5));
    painter.setBrush(Qt::red);
    for (const Food& food : m_model.food())
        for (const Point& point : food.cells)
            painter.drawEllipse(QRect(point.x, point.y, cell, cell));

    // The strip starts where the field ends, at y = 380, and is two cells (20 pixels) high.
    const QRect status(0, m_model.playHeight(), m_model.playWidth(), 2 * cell);
    painter.setPen(Qt::white);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawRect(status);
    QFont font = this->font();
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(status, Qt::AlignLeft | Qt::AlignVCenter,
                     tr(" Size: %1    Score: %2").arg(m_model.snake().size()).arg(m_model.score()));

    // These messages are drawn over the field, which stays visible behind them.
    if (m_model.state() == GameModel::StatePaused)
        message(tr("Paused. Press any key to continue."));
    else if (m_model.state() == GameModel::StateOver)
        message(tr("Game Over. Press any key."));
}

} // namespace gui::easteregg
