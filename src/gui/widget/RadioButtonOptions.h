#pragma once

#include <QWidget>
#include <map>

class QButtonGroup;
class QRadioButton;

namespace gui::widget {

namespace detail {

// One row: the radio button, then an optional widget that belongs to the choice.
class RadioButtonOption : public QWidget
{
public:
    RadioButtonOption(QWidget* parent, const QString& text, QWidget* extra);
    QRadioButton* radio() const { return m_radio; }

private:
    QRadioButton* m_radio;
};

} // namespace detail

// A vertical list of exclusive options keyed by an id.
class RadioButtonOptions : public QWidget
{
    Q_OBJECT

public:
    explicit RadioButtonOptions(QWidget* parent = nullptr);

    void addOption(uint id, const QString& text, QWidget* extra = nullptr);
    // 0 when nothing is checked.
    uint checkedId() const;
    void setCheckedId(uint id);
    QRadioButton* radio(uint id) const;

signals:
    void optionChanged(uint id);

private slots:
    void onRadioOptionToggled(bool checked);

private:
    std::map<uint, detail::RadioButtonOption*> m_options;
    QButtonGroup* m_group;
};

} // namespace gui::widget
