/*
 * Builds a column of rows, each a radio button with an optional widget beside it, all in one
 * exclusive button group. Rows are looked up by id in a map, and when any row becomes checked,
 * optionChanged carries the id found by scanning that map.
 */
#include "gui/widget/RadioButtonOptions.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui::widget {

namespace detail {

RadioButtonOption::RadioButtonOption(QWidget* parent, const QString& text, QWidget* extra)
    : QWidget(parent)
    , m_radio(new QRadioButton(text, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_radio, 0);
    if (extra) {
        // The row becomes the extra widget's parent, so the widget is deleted with the row.
        extra->setParent(this);
        // Stretch 1 gives the extra widget the room the radio button leaves.
        row->addWidget(extra, 1);
    }
}

} // namespace detail

RadioButtonOptions::RadioButtonOptions(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void RadioButtonOptions::addOption(uint id, const QString& text, QWidget* extra)
{
    auto* option = new detail::RadioButtonOption(this, text, extra);
    m_group->addButton(option->radio());
    connect(option->radio(), &QRadioButton::toggled, this, &RadioButtonOptions::onRadioOptionToggled);
    // A repeated id keeps the first row as the one the id stands for; the new row is still shown.
    m_options.emplace(id, option);
    layout()->addWidget(option);
}

uint RadioButtonOptions::checkedId() const
{
    // Rows added with a repeated id are not in the map, so when one of them is checked, this
    // returns 0.
    for (const auto& [id, option] : m_options)
        if (option->radio()->isChecked())
            return id;
    return 0;
}

void RadioButtonOptions::setCheckedId(uint id)
{
    if (QRadioButton* button = radio(id))
        button->setChecked(true);
}

QRadioButton* RadioButtonOptions::radio(uint id) const
{
    const auto it = m_options.find(id);
    return it == m_options.end() ? nullptr : it->second->radio();
}

void RadioButtonOptions::onRadioOptionToggled(bool checked)
{
    // Switching rows also toggles the button that lost the check, with false; only the newly
    // checked one emits.
    if (checked)
        emit optionChanged(checkedId());
}

} // namespace gui::widget
