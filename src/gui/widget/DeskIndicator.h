#pragma once

#include <QWidget>

class QLabel;

namespace desk {
class Controller_;
}

namespace gui::widget {

namespace detail {

// The vertical gauge of the live desk height between the sitting and standing presets.
class DeskIndicator_ : public QWidget
{
    Q_OBJECT

public:
    DeskIndicator_(desk::Controller_& desk, QWidget* parent);

    // Filled pixels for a position between the presets; -1 when the presets leave no range.
    static int fillHeight(int position, int sitting, int standing, int height);

public slots:
    void onDeskPositionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    desk::Controller_& m_desk;
};

} // namespace detail

// The gauge with the preset heights above and below it and the current height beside it, for the
// desk its owner hands it.
class DeskIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit DeskIndicator(desk::Controller_& desk, QWidget* parent = nullptr);

    void refresh();

    QLabel* sittingLabel() const { return m_sittingLabel; }
    QLabel* standingLabel() const { return m_standingLabel; }
    QLabel* currentLabel() const { return m_currentLabel; }
    detail::DeskIndicator_* bar() const { return m_bar; }

public slots:
    void onDeskPositionChanged();

protected:
    // While shown, the desk is read at full pace.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    desk::Controller_& m_desk;
    detail::DeskIndicator_* m_bar;
    QLabel* m_sittingLabel;
    QLabel* m_standingLabel;
    QLabel* m_currentLabel;
};

} // namespace gui::widget
