/*
 * Tests the hidden snake game at three levels. GameModel's rules are driven by scripted key
 * presses and steps. Game is checked for its key mapping, timer and painting. The EasterEgg dialog
 * is checked as the game's host. The model takes its randomness as a function, so the tests feed
 * it a fixed cycling list, which puts food on known cells. play turns a script into press and step
 * calls, and rules reads back the state, head, length, score and amount of food.
 */
#include "gui/dialog/EasterEgg.h"
#include "gui/easteregg/Game.h"
#include "gui/easteregg/GameModel.h"
#include "support/TestMain.h"

#include <QTimer>

using gui::easteregg::Food;
using gui::easteregg::GameModel;
using gui::easteregg::Point;

Q_DECLARE_METATYPE(QList<QPoint>)

namespace {
// A random source that repeats the given numbers.
GameModel::Random cycling(const QList<int>& numbers)
{
    // The counter lives in a shared_ptr captured by the lambda, so every copy of the returned
    // function advances the same position. The index wraps with % size, so {0, 1} yields 0, 1, 0,
    // 1 and so on.
    auto next = std::make_shared<int>(0);
    return [numbers, next] { return unsigned(numbers.at((*next)++ % numbers.size())); };
}

// Plays a script: "space", "left", "right", "up", "down", "x" (any other key), "step" or "stepN".
void play(GameModel& model, const QString& script)
{
    const QHash<QString, GameModel::Key> keys = {
        {QStringLiteral("space"), GameModel::KeySpace}, {QStringLiteral("left"), GameModel::KeyLeft},
        {QStringLiteral("right"), GameModel::KeyRight}, {QStringLiteral("up"), GameModel::KeyUp},
        {QStringLiteral("down"), GameModel::KeyDown},   {QStringLiteral("x"), GameModel::KeyOther}};
    for (const QString& token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1String("step"))) {
            // step runs one step and stepN runs N, so step29 runs 29. A suffix that is not a
            // number makes toInt return 0, and then no step runs.
            const int steps = token.size() > 4 ? token.mid(4).toInt() : 1;
            for (int i = 0; i < steps; ++i)
                model.step();
        } else {
            // An unknown token fails the test and returns from play.
            QVERIFY2(keys.contains(token), qPrintable(token));
            model.press(keys.value(token));
        }
    }
}
} // namespace

class TestEasterEgg : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QList<QPoint>>("food");
        QTest::addColumn<QList<int>>("random");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("state");
        QTest::addColumn<QPoint>("head");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("foodLeft");

        // The random cells lie on the top row, away from the snake's path.
        const QList<int> topRow = {0, 0, 1, 0, 2, 0};
        const QList<QPoint> none;
        // These rows use state 0 for the start screen, 1 for running, 2 for paused and 3 for game
        // over. The snake starts ten segments long, with its head at 290,190 on a 10 px grid.
        QTest::newRow("start screen") << none << topRow << "" << 0 << QPoint(290, 190) << 10 << 0 << 0;
        QTest::newRow("only space starts") << none << topRow << "x left up" << 0 << QPoint(290, 190) << 10 << 0 << 0;
        QTest::newRow("space starts") << none << topRow << "space" << 1 << QPoint(290, 190) << 10 << 0 << 0;
        QTest::newRow("first step places food")
            << none << topRow << "space step" << 1 << QPoint(300, 190) << 10 << 0 << 3;
        // Wrapping examples: eleven steps right from x 290 reach 400, which wraps to 0 on the 400
        // px wide field. Twenty steps up from y 190 reach -10, which wraps to 370 on the 380 px
        // high field.
        QTest::newRow("wraps right to left") << none << topRow << "space step11" << 1 << QPoint(0, 190) << 10 << 0 << 3;
        QTest::newRow("wraps top to bottom")
            << none << topRow << "space up step20" << 1 << QPoint(290, 370) << 10 << 0 << 3;
        QTest::newRow("reverse ignored") << none << topRow << "space left step" << 1 << QPoint(300, 190) << 10 << 0
                                         << 3;
        QTest::newRow("turn back onto itself ends the game")
            << none << topRow << "space up left step" << 3 << QPoint(280, 190) << 10 << 0 << 0;
        // Eating the food at 300,190 grows the snake to 11 and scores 11. Eating a second item at
        // 310,190 gives length 12 and score 23, and with no food left three new items are placed.
        QTest::newRow("eat and grow") << QList<QPoint>{{300, 190}, {0, 0}} << topRow << "space step" << 1
                                      << QPoint(300, 190) << 11 << 11 << 1;
        QTest::newRow("refill only when empty") << QList<QPoint>{{300, 190}, {310, 190}} << topRow << "space step2" << 1
                                                << QPoint(310, 190) << 12 << 23 << 3;
        // The first draw, 29,19, falls on 290,190, which is a snake cell, so the food is drawn
        // again from the top-row numbers.
        QTest::newRow("food drawn off the snake")
            << none << (QList<int>{29, 19} + topRow) << "space step" << 1 << QPoint(300, 190) << 10 << 0 << 3;
        // The score decays by one after 30 steps: it is 11 after 29 steps and 10 after 30.
        // Meanwhile the head wraps from 290 + 290 = 580 to 180.
        QTest::newRow("decay waits") << QList<QPoint>{{300, 190}, {0, 0}} << topRow << "space step29" << 1
                                     << QPoint(180, 190) << 11 << 11 << 1;
        QTest::newRow("decay takes a point")
            << QList<QPoint>{{300, 190}, {0, 0}} << topRow << "space step30" << 1 << QPoint(190, 190) << 11 << 10 << 1;
        QTest::newRow("any other key pauses")
            << none << topRow << "space x step" << 2 << QPoint(290, 190) << 10 << 0 << 0;
        QTest::newRow("space pauses too")
            << none << topRow << "space space step" << 2 << QPoint(290, 190) << 10 << 0 << 0;
        // A key pressed while paused resumes the game without turning, so after up the snake still
        // heads right.
        QTest::newRow("any key resumes without turning")
            << none << topRow << "space x up step" << 1 << QPoint(300, 190) << 10 << 0 << 3;
        QTest::newRow("game over, a key returns to the start screen")
            << QList<QPoint>{{0, 0}} << topRow << "space up left step x" << 0 << QPoint(290, 190) << 10 << 0 << 1;
        QTest::newRow("and space starts again") << QList<QPoint>{{0, 0}} << topRow << "space up left step x space step"
                                                << 1 << QPoint(300, 190) << 10 << 0 << 1;
    }

    void rules()
    {
        QFETCH(QList<QPoint>, food);
        QFETCH(QList<int>, random);
        QFETCH(QString, script);
        QFETCH(int, state);
        QFETCH(QPoint, head);
        QFETCH(int, length);
        QFETCH(int, score);
        QFETCH(int, foodLeft);

        GameModel model(cycling(random));
        std::vector<Food> items;
        // Each preset food item holds one cell with value 1 and is given to the model before the
        // script runs.
        for (const QPoint& cell : food)
            items.push_back(Food{{Point{cell.x(), cell.y()}}, 1});
        model.setFood(items);
        play(model, script);

        QCOMPARE(int(model.state()), state);
        QCOMPARE(QPoint(model.snake().front().x, model.snake().front().y), head);
        QCOMPARE(int(model.snake().size()), length);
        QCOMPARE(model.score(), score);
        QCOMPARE(int(model.food().size()), foodLeft);
        // No food cell may overlap the snake unless the row supplied its own food.
        for (const Food& item : model.food())
            for (const Point& cell : item.cells)
                QVERIFY(std::find(model.snake().begin(), model.snake().end(), cell) == model.snake().end() ||
                        !food.isEmpty());
    }

    void snakeStartsOnTheMiddleRowFacingRight()
    {
        GameModel model(cycling({0}));
        // The play area is 400 by 380 px. The snake moves right by 10 px a step, and its segments
        // run from x 290 down to 200 on row 190.
        QCOMPARE(model.playWidth(), 400);
        QCOMPARE(model.playHeight(), 380);
        QCOMPARE(model.dx(), 10);
        QCOMPARE(model.dy(), 0);
        for (size_t i = 0; i < model.snake().size(); ++i)
            QCOMPARE(QPoint(model.snake()[i].x, model.snake()[i].y), QPoint(290 - 10 * int(i), 190));
    }

    void gameKeysAndTimer()
    {
        const QList<QPair<int, GameModel::Key>> keys = {
            {Qt::Key_Left, GameModel::KeyLeft}, {Qt::Key_Right, GameModel::KeyRight}, {Qt::Key_Up, GameModel::KeyUp},
            {Qt::Key_Down, GameModel::KeyDown}, {Qt::Key_Space, GameModel::KeySpace}, {Qt::Key_A, GameModel::KeyOther}};
        // Game::key maps Qt keys to model keys, and an unlisted key such as A becomes KeyOther.
        for (const auto& [qtKey, key] : keys)
            QCOMPARE(gui::easteregg::Game::key(qtKey), key);

        // The widget is 400 by 400, 20 px taller than the play area, and its 50 ms timer is
        // already running after construction. Key clicks on the widget reach the model.
        gui::easteregg::Game game(nullptr, cycling({0, 0, 1, 0, 2, 0}));
        QCOMPARE(game.size(), QSize(400, 400));
        QCOMPARE(game.timer()->interval(), 50);
        QVERIFY(game.timer()->isActive());
        QTest::keyClick(&game, Qt::Key_Space);
        QCOMPARE(int(game.model().state()), int(GameModel::StateRunning));
        QTest::keyClick(&game, Qt::Key_Up);
        QCOMPARE(game.model().dy(), -10);
    }

    // The field painted in each state: black with the green snake and red food once it runs.
    void paintsTheField()
    {
        gui::easteregg::Game game(nullptr, cycling({0, 0, 1, 0, 2, 0}));
        // With the timer stopped, the explicit step below is the only movement.
        game.timer()->stop();
        QImage start = game.grab().toImage();
        QCOMPARE(QColor(start.pixel(200, 100)), QColor(Qt::black));
        QTest::keyClick(&game, Qt::Key_Space);
        game.model().step();
        const QImage running = game.grab().toImage();
        // After space and one step, the head cell at 300,190 paints green at 305,195. Food from
        // the first random pair, cell 0,0, paints red at 5,5. The strip below the play area has a
        // red component of 30 at y 386.
        QCOMPARE(QColor(running.pixel(305, 195)), QColor(Qt::green));
        QCOMPARE(QColor(running.pixel(5, 5)), QColor(Qt::red));
        QCOMPARE(QColor(running.pixel(200, 381 + 5)).red(), 30);
    }

    void dialogHostsTheGameAndDeletesItselfOnClose()
    {
        // The QPointer goes null once the dialog deletes itself, and the final check relies on
        // that.
        QPointer<gui::dialog::EasterEgg> dialog = new gui::dialog::EasterEgg;
        QCOMPARE(dialog->objectName(), QStringLiteral("DialogEasterEgg"));
        QVERIFY(dialog->game());
        QCOMPARE(dialog->game()->focusPolicy(), Qt::StrongFocus);
        // A zero-delay single shot runs inside the event loop that exec starts, where the key
        // click and the close reach the open dialog.
        QTimer::singleShot(0, dialog, [dialog] {
            // Escape leaves it open; only a close ends it.
            QTest::keyClick(dialog->game(), Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            dialog->close();
        });
        dialog->exec();
        // After exec returns the dialog has deleted itself.
        QVERIFY(dialog.isNull());
    }
};

POSTURA_TEST_MAIN(TestEasterEgg)
#include "test_easteregg.moc"
