/*
 * Holds the snake game's rules: the snake is a list of cell corners with the head first, and it
 * moves by a direction of one cell in pixels. press moves the game from start to running, between
 * running and paused, and from over back to start. step moves the snake, wraps it at the edges,
 * ends the game on a self hit, lets it eat and grow, refills the food and lets the score decay.
 */
#include "gui/easteregg/GameModel.h"

#include <algorithm>

namespace gui::easteregg {

GameModel::GameModel(Random random)
    : m_random(std::move(random))
{
    reset();
}

void GameModel::reset()
{
    m_snake.clear();
    // With a 400 by 380 field: y = 190 and tail = 200. The loop runs i = 9 down to 0, so the front
    // (head) is at x = 290 and the back is at x = 200, facing right.
    const int y = playHeight() / 2;
    const int tail = playWidth() / 2;
    for (int i = kInitialLength - 1; i >= 0; --i)
        m_snake.push_back(Point{tail + kCellSize * i, y});
    m_dx = kCellSize;
    m_dy = 0;
    m_score = 0;
    m_state = StateStart;
}

void GameModel::press(Key key)
{
    switch (m_state) {
    case StateStart:
        if (key == KeySpace)
            m_state = StateRunning;
        break;
    case StateRunning:
        // A turn only across the current direction: no reversal, no repeat.
        if (key == KeyLeft || key == KeyRight) {
            if (m_dx == 0) {
                m_dx = key == KeyLeft ? -kCellSize : kCellSize;
                m_dy = 0;
            }
        } else if (key == KeyUp || key == KeyDown) {
            if (m_dy == 0) {
                m_dy = key == KeyUp ? -kCellSize : kCellSize;
                m_dx = 0;
            }
        } else {
            // Any other key, Space included, pauses the game.
            m_state = StatePaused;
        }
        break;
    case StatePaused:
        m_state = StateRunning;
        break;
    case StateOver:
        // Any key after game over goes back to the start screen, where Space is needed again.
        reset();
        break;
    }
}

void GameModel::step()
{
    if (m_state != StateRunning || m_snake.empty())
        return;

    // The old tail cell is saved before the shift, so a meal can grow the snake back onto it.
    const Point tail = m_snake.back();
    for (size_t i = m_snake.size() - 1; i > 0; --i)
        m_snake[i] = m_snake[i - 1];
    Point& head = m_snake.front();
    head.x += m_dx;
    head.y += m_dy;

    const int right = playWidth() - kCellSize;
    const int bottom = playHeight() - kCellSize;
    // right = 390 and bottom = 370: a head at x = -10 wraps to 390, and one at x = 400 wraps to 0.
    if (head.x < 0)
        head.x = right;
    else if (head.x > right)
        head.x = 0;
    if (head.y < 0)
        head.y = bottom;
    else if (head.y > bottom)
        head.y = 0;

    // The tail has already left its old cell, so a head moving into it does not count as a hit.
    if (m_snake.size() >= 2 && std::find(m_snake.begin() + 1, m_snake.end(), m_snake.front()) != m_snake.end()) {
        m_state = StateOver;
        return;
    }

    const Point eaten = m_snake.front();
    for (auto item = m_food.begin(); item != m_food.end(); ++item) {
        if (std::find(item->cells.begin(), item->cells.end(), eaten) == item->cells.end())
            continue;
        m_snake.push_back(tail);
        // Worked example: food of value 1 eaten by a snake growing from 10 to 11 segments adds 11
        // points.
        m_score += item->value * int(m_snake.size());
        // The loop ends right after erase, so the iterator is not used once it is invalid.
        m_food.erase(item);
        break;
    }

    // New food comes only when every piece is gone, and then kFoodCount pieces come at once.
    if (m_food.empty())
        placeFood();
    decay();
}

bool GameModel::onSnake(const Point& cell) const
{
    return std::find(m_snake.begin(), m_snake.end(), cell) != m_snake.end();
}

void GameModel::placeFood()
{
    const unsigned int columns = unsigned(playWidth() / kCellSize);
    const unsigned int rows = unsigned(playHeight() / kCellSize);
    // A snake that fills the field leaves no cell to draw.
    if (m_snake.size() >= size_t(columns * rows))
        return;
    for (int i = 0; i < kFoodCount; ++i) {
        Point cell;
        do {
            cell.x = int(m_random() % columns) * kCellSize;
            cell.y = int(m_random() % rows) * kCellSize;
        } while (onSnake(cell));
        m_food.push_back(Food{{cell}, 1});
    }
}

void GameModel::decay()
{
    // The first running step starts the count at 40 minus the length, which is 30 for a 10-segment
    // snake.
    if (!m_decayCountdown)
        m_decayCountdown = kDecayBase - int(m_snake.size());
    // At zero the score loses a point and the count restarts at max(5, 40 − length), so a longer
    // snake loses points faster. With a score of 0 the count stays at zero.
    if (*m_decayCountdown > 0) {
        --*m_decayCountdown;
    } else if (m_score > 0) {
        --m_score;
        m_decayCountdown = std::max(kMinimumDecay, kDecayBase - int(m_snake.size()));
    }
}

} // namespace gui::easteregg
