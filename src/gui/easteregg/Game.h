#pragma once

#include "gui/easteregg/GameModel.h"

#include <QWidget>

class QTimer;

namespace gui::easteregg {

// The snake game on screen: ticks the model every 50 ms, turns keys into its moves and paints
// the field with a status line below it.
class Game : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTickInterval = 50;
    static constexpr int kMessageFontSize = 10;

    explicit Game(QWidget* parent = nullptr, GameModel::Random random = GameModel::Random());
    ~Game() override;

    const GameModel& model() const { return m_model; }
    GameModel& model() { return m_model; }
    QTimer* timer() const { return m_timer; }

    static GameModel::Key key(int qtKey);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onTimerTimeout();

private:
    GameModel m_model;
    QTimer* m_timer;
};

} // namespace gui::easteregg
