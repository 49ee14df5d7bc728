#pragma once

#include <QVariant>
#include <QWizardPage>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace gui::widget {
class RadioButtonOptions;
}

namespace gui::wizard {

class Base;

// The frame of every wizard page: it asks its wizard which kind it is (also while the page is
// being built) and shares answers with later pages through the wizard's values. The helpers lay
// out the pages alike: paragraphs, an indented option list and a centred picture.
class PageBase : public QWizardPage
{
    Q_OBJECT

public:
    explicit PageBase(QWidget* parent = nullptr);

    static QHBoxLayout* createHBoxLayout(int left, int top, int right, int bottom);
    static QVBoxLayout* createVBoxLayout(int left, int top, int right, int bottom);

    // False when the page has no wizard or sits in another kind.
    bool isWizard(int type) const;
    QVariant wizardValue(const QString& key) const;
    void setWizardValue(const QString& key, const QVariant& value);

protected:
    Base* owner() const;
    // The page's content box, margins of 20.
    QVBoxLayout* createPageLayout();
    // A word-wrapped paragraph followed by the given spacing.
    QLabel* addText(QVBoxLayout* layout, const QString& text, int spacingAfter = 10);
    // Turns a paragraph into rich text whose links open through the program's rule for addresses.
    static void makeLinkText(QLabel* label);
    // An option list indented by 20 pixels.
    widget::RadioButtonOptions* addOptions(QVBoxLayout* layout);
    // A picture of the registry, centred in a row of its own.
    QLabel* addPicture(QBoxLayout* layout, ushort resource);
};

} // namespace gui::wizard
