/*
 * Builds and places the about box. The constructor passes the object name and style to Base's
 * initialize. The overrides here supply appearance, widgets, layout, signal connections and
 * position. createLayout and connectSignals use the label and button that createWidgets makes, so
 * they must run after it.
 */
#include "gui/dialog/About.h"

#include "core/TraceScope.h"
#include "core/Version.h"
#include "gui/Application.h"
#include "gui/Fonts.h"
#include "gui/FrameWatch.h"
#include "gui/Links.h"
#include "gui/Resources.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.About");

// Only the first 12 characters of the revision are shown.
constexpr int kRevisionLength = 12;

QLabel* centred(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The main window the box was opened from (its toolbar holds About), when it is on screen.
QWidget* shownMainWindow()
{
    // Returns the first visible, non-minimised top-level widget named DialogMain, or null when
    // there is none.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("DialogMain") && window->isVisible() && !window->isMinimized())
            return window;
    }
    return nullptr;
}
} // namespace

About::About(QWidget* parent)
    : Base(parent)
    , m_labelQt(nullptr)
    , m_buttonOk(nullptr)
{
    initialize(QStringLiteral("DialogAbout"), StyleDialog);
}

void About::configureAppearance()
{
    const core::TraceScope trace(log, "configureAppearance");
    // Qt deletes the box once it closes, so a pointer kept to it is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(450, 250);
    // Qt style sheets write a namespace's :: as -- in a type selector, so this rule matches only
    // this class.
    setStyleSheet(QStringLiteral("gui--dialog--About { background-color:white; }"));
    showButtonBox();
}

void About::createWidgets()
{
    const core::TraceScope trace(log, "createWidgets");
    const QString link = QString::fromLatin1(kQtUrl);
    // The title is a translation, so it is escaped before it becomes part of rich text.
    m_labelQt = centred(tr("%1 uses the Qt Library. For more information<br/>about Qt, Qt licensing and Qt source "
                           "code, please visit <br/>")
                                .arg(Application::applicationTitle().toHtmlEscaped()) +
                            QStringLiteral("<a href=\"%1\">%1</a>").arg(link),
                        this);
    m_labelQt->setObjectName(QStringLiteral("labelQt"));
    // Rich text is needed for the anchor to act as a link; the flags let mouse and keyboard
    // activate it and let the text be selected.
    m_labelQt->setTextFormat(Qt::RichText);
    m_labelQt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
    m_buttonOk = new QPushButton(tr("OK"), this);
    m_buttonOk->setObjectName(QStringLiteral("buttonOk"));
}

void About::createLayout()
{
    const core::TraceScope trace(log, "createLayout");
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(10, 10, 10, 10);

    QLabel* title = centred(Application::applicationTitle(), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    // Plain text, so the title is shown as written even if it contains markup.
    title->setTextFormat(Qt::PlainText);
    gui::setFont(title, FontLarge);
    layout->addWidget(title);

    QLabel* version = centred(tr("Version %1").arg(QString::fromLatin1(core::kVersion)), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    QFont font = version->font();
    // 75 is bold on Qt's weight scale. The revision below reuses this font, setting the weight
    // back to 50 (normal) and shrinking it to 80%, for example from 10 points to 8.
    font.setWeight(75);
    version->setFont(font);
    layout->addWidget(version);

    QLabel* revision = centred(tr("sha1#%1").arg(QString::fromLatin1(core::kRevision).left(kRevisionLength)), this);
    revision->setObjectName(QStringLiteral("revisionLabel"));
    font.setWeight(50);
    font.setPointSizeF(font.pointSizeF() * 0.8);
    revision->setFont(font);
    layout->addWidget(revision);

    const int year = QDate::fromString(QString::fromLatin1(core::kBuildDate), Qt::ISODate).year();
    QLabel* rights = centred(tr("Copyright \u00a9 %1 Korvane. All rights reserved.").arg(year), this);
    rights->setObjectName(QStringLiteral("rightsLabel"));
    layout->addWidget(rights);

    QLabel* picture = centred(QString(), this);
    picture->setObjectName(QStringLiteral("pictureLabel"));
    picture->setPixmap(pixmap(ResourceAbout));
    picture->setMinimumWidth(350);
    layout->addWidget(picture);

    layout->addWidget(m_labelQt);
    // The stretch of 1 takes any extra height, so the labels stay together at the top.
    layout->addWidget(new QWidget(this), 1);
    setContentLayout(layout);
    addButton(m_buttonOk);
}

void About::connectSignals()
{
    const core::TraceScope trace(log, "connectSignals");
    connect(m_labelQt, SIGNAL(linkActivated(QString)), this, SLOT(onLabelQtActivated(QString)));
    connect(m_buttonOk, SIGNAL(clicked()), this, SLOT(onButtonOkClicked()));
}

void About::onLabelQtActivated(const QString& url)
{
    const core::TraceScope trace(log, "onLabelQtActivated");
    // Only the note's own address: a changed translation cannot make the box open another.
    if (url != QLatin1String(kQtUrl))
        log.debug("The Qt note reported another link; opening its own.");
    // Whatever url was reported, the box opens kQtUrl.
    openLink(QUrl(QString::fromLatin1(kQtUrl)));
}

void About::onButtonOkClicked()
{
    const core::TraceScope trace(log, "onButtonOkClicked");
    // Closing also deletes the box, through WA_DeleteOnClose.
    close();
}

void About::positionWidget()
{
    QWidget* main = shownMainWindow();
    // Base's placement is used when dialog positions are remembered or no main window is on
    // screen. Otherwise the box is centred on the main window's frame and then passed to
    // keepInFreeArea.
    if (rememberDialogPositions() || !main) {
        Base::positionWidget();
        return;
    }
    centreFrame(this, main->frameGeometry());
    keepInFreeArea(this);
}

} // namespace gui::dialog
