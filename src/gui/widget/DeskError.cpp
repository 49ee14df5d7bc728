/*
 * Builds a panel with a notice that no desk is connected and a button whose click is re-emitted as
 * fixRequested. The button takes one part of its row and an empty widget takes two.
 */
#include "gui/widget/DeskError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gui::widget {

DeskError::DeskError(QWidget* parent)
    : QWidget(parent)
    , m_fixButton(new QPushButton(tr("Check desk connection"), this))
{
    auto* label = new QLabel(tr("No sit-stand desk connected"), this);
    label->setStyleSheet(QStringLiteral("color: darkblue;"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_fixButton, 1);
    row->addWidget(new QWidget(this), 2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addSpacing(10);
    column->addLayout(row);
    // The stretching empty widget keeps the label and button at the top.
    column->addWidget(new QWidget(this), 1);
    connect(m_fixButton, &QPushButton::clicked, this, &DeskError::onButtonFixClicked);
}

void DeskError::onButtonFixClicked()
{
    emit fixRequested();
}

} // namespace gui::widget
