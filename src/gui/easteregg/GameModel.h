#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace gui::easteregg {

// A cell of the field by the pixel position of its top left corner.
struct Point
{
    int x = 0;
    int y = 0;

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point& other) const { return !(*this == other); }
};

struct Food
{
    std::vector<Point> cells;
    int value = 1;
};

// The rules of the snake game, without a widget or a clock: a key press and a step are plain
// calls, and the random source is given, so every game can be replayed.
class GameModel
{
public:
    enum State
    {
        StateStart = 0,
        StateRunning = 1,
        StatePaused = 2,
        StateOver = 3
    };

    enum Key
    {
        KeyLeft,
        KeyRight,
        KeyUp,
        KeyDown,
        KeySpace,
        KeyOther
    };

    static constexpr int kCellSize = 10;
    static constexpr int kInitialLength = 10;
    static constexpr int kGridSize = 40;
    static constexpr int kFoodCount = 3;
    static constexpr int kDecayBase = 40;
    static constexpr int kMinimumDecay = 5;

    // Any number; the field takes it modulo its columns and rows.
    using Random = std::function<unsigned int()>;

    explicit GameModel(Random random);

    // The snake back on the start screen; the food stays where it lies.
    void reset();
    void press(Key key);
    // One tick of a running game.
    void step();

    int playWidth() const { return kGridSize * kCellSize; }
    int playHeight() const { return (kGridSize - 2) * kCellSize; }
    State state() const { return m_state; }
    int score() const { return m_score; }
    const std::vector<Point>& snake() const { return m_snake; }
    const std::vector<Food>& food() const { return m_food; }
    int dx() const { return m_dx; }
    int dy() const { return m_dy; }

    // Steps left before the score loses a point; empty until the first running step.
    std::optional<int> decayCountdown() const { return m_decayCountdown; }
    void setDecayCountdown(std::optional<int> countdown) { m_decayCountdown = countdown; }

    // For tests: lay out the field as a case needs it.
    void setFood(std::vector<Food> food) { m_food = std::move(food); }

private:
    bool onSnake(const Point& cell) const;
    void placeFood();
    void decay();

    Random m_random;
    std::vector<Point> m_snake;
    std::vector<Food> m_food;
    int m_dx = kCellSize;
    int m_dy = 0;
    int m_score = 0;
    State m_state = StateStart;
    std::optional<int> m_decayCountdown;
};

} // namespace gui::easteregg
