/*
 * Links each wizard page to the wizard that holds it and builds the layout pieces the pages share.
 * The wizard queries go through owner. When no Base holds the page they answer false or an invalid
 * value, and a set does nothing. Each add helper parents its widget to the page and appends it, or
 * a row holding it, to the given layout.
 */
#include "gui/wizard/PageBase.h"

#include "gui/Links.h"
#include "gui/Resources.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/Base.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace gui::wizard {

PageBase::PageBase(QWidget* parent)
    : QWizardPage(parent)
{
}

QHBoxLayout* PageBase::createHBoxLayout(int left, int top, int right, int bottom)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

QVBoxLayout* PageBase::createVBoxLayout(int left, int top, int right, int bottom)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

Base* PageBase::owner() const
{
    // While a page is being built it has not been added yet, so wizard() is still null; the parent
    // passed to the constructor is tried first, which lets constructors ask for the wizard type.
    if (auto* base = qobject_cast<Base*>(parent()))
        return base;
    return qobject_cast<Base*>(wizard());
}

bool PageBase::isWizard(int type) const
{
    const Base* base = owner();
    return base && base->type() == type;
}

QVariant PageBase::wizardValue(const QString& key) const
{
    const Base* base = owner();
    return base ? base->value(key) : QVariant();
}

void PageBase::setWizardValue(const QString& key, const QVariant& value)
{
    if (Base* base = owner())
        base->setValue(key, value);
}

QVBoxLayout* PageBase::createPageLayout()
{
    QVBoxLayout* layout = createVBoxLayout(20, 20, 20, 20);
    // The page takes ownership of the layout; a page can hold only one, so this is called once per
    // page.
    setLayout(layout);
    return layout;
}

QLabel* PageBase::addText(QVBoxLayout* layout, const QString& text, int spacingAfter)
{
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    // A spacing of zero or less adds no space.
    if (spacingAfter > 0)
        layout->addSpacing(spacingAfter);
    return label;
}

void PageBase::makeLinkText(QLabel* label)
{
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label does not open links itself; each activated link goes to openLink.
    label->setOpenExternalLinks(false);
    connect(label, &QLabel::linkActivated, [](const QString& link) { openLink(QUrl(link)); });
}

widget::RadioButtonOptions* PageBase::addOptions(QVBoxLayout* layout)
{
    auto* options = new widget::RadioButtonOptions(this);
    // The row's left margin of 20 indents the options under the text.
    QHBoxLayout* row = createHBoxLayout(20, 0, 0, 0);
    row->addWidget(options);
    layout->addLayout(row);
    return options;
}

QLabel* PageBase::addPicture(QBoxLayout* layout, ushort resource)
{
    auto* picture = new QLabel(this);
    picture->setPixmap(gui::pixmap(resource));
    // A row with no margins, centred, so the picture sits in the middle whatever its size.
    QHBoxLayout* row = createHBoxLayout(0, 0, 0, 0);
    row->setAlignment(Qt::AlignCenter);
    row->addWidget(picture);
    layout->addLayout(row);
    return picture;
}

} // namespace gui::wizard
