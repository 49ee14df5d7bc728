/*
 * Shows the banner picture centred in a white strip with a line along its bottom. Clicking the
 * picture sends address() to gui::openLink.
 */
#include "gui/widget/Banner.h"

#include "gui/Links.h"
#include "gui/Resources.h"
#include "gui/widget/Label.h"
#include "gui/widget/Painting.h"

#include <QHBoxLayout>
#include <QUrl>

namespace gui::widget {

Banner::Banner(QWidget* parent)
    : QWidget(parent)
    , m_label(new Label(this))
{
    const QPixmap picture = gui::pixmap(ResourceBanner);
    m_label->setPixmap(picture);
    m_label->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    row->addWidget(m_label);
    // The strip is 10 px taller than the picture.
    setMinimumHeight(picture.height() + 10);
    connect(m_label, &Label::clicked, this, &Banner::onClicked);
}

QString Banner::address()
{
    return tr("https://www.korvane.com/postura");
}

void Banner::onClicked()
{
    gui::openLink(QUrl(address()));
}

void Banner::paintEvent(QPaintEvent* event)
{
    fillWidget(this, Qt::white);
    drawBottomLine(this, 120);
    // The background and line are painted before the base paint.
    QWidget::paintEvent(event);
}

} // namespace gui::widget
