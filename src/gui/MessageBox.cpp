#include "gui/MessageBox.h"

#include "gui/Application.h"
#include "gui/Links.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QUrl>

namespace gui {

namespace {
// The spacer beside the icon and the label's own margin and indent in Qt's box, with room to spare.
constexpr int kBoxIndents = 40;

MessageBox::Responder& responder()
{
    static MessageBox::Responder instance;
    return instance;
}

// The widest address, in pixels, that the box can show on one line: Qt's box grows to the screen's
// width at most (to 1000 pixels on a wide screen), less its icon, margins and indents.
int widestWholeAddress(const QMessageBox& box)
{
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 800;
    const int boxWidth = available <= 1024 ? available : qMin(available - 480, 1000);
    const QStyle* style = box.style();
    const int reserve = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box) +
                        style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box) +
                        style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &box) +
                        2 * style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &box) + kBoxIndents;
    return boxWidth - reserve;
}

// A plain text with a web address in it, as rich text that sets each address on a line of its own
// that does not break where it fits the box (a line may break after any "/" of it otherwise), so
// the user reads and copies it whole; the words around it wrap as before. Empty when the text
// holds no address.
QString withAddressesWhole(const QString& text, const QFontMetrics& metrics, int widest)
{
    if (Qt::mightBeRichText(text))
        return QString();
    static const QRegularExpression address(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://\\S+"));
    QRegularExpressionMatchIterator matches = address.globalMatch(text);
    if (!matches.hasNext())
        return QString();
    QString html;
    const auto addWords = [&html](const QString& words) {
        const QString trimmed = words.trimmed();
        if (!trimmed.isEmpty())
            html += QStringLiteral("<div>%1</div>")
                        .arg(trimmed.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
    };
    int from = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        addWords(text.mid(from, match.capturedStart() - from));
        // One too long for any box breaks rather than being cut off.
        const bool fits = metrics.horizontalAdvance(match.captured()) <= widest;
        html +=
            QStringLiteral("<div%1>%2</div>")
                .arg(fits ? QStringLiteral(" style=\"white-space:pre\"") : QString(), match.captured().toHtmlEscaped());
        from = match.capturedEnd();
    }
    addWords(text.mid(from));
    return html;
}

// Qt's box opens any link of its text itself; ours go through the link rule instead.
void routeLinks(QMessageBox& box)
{
    const QList<QLabel*> labels = box.findChildren<QLabel*>();
    for (QLabel* label : labels) {
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated, label,
                         [](const QString& link) { openLink(QUrl(link, QUrl::StrictMode)); });
    }
}
} // namespace

void MessageBox::setResponder(Responder newResponder)
{
    responder() = std::move(newResponder);
}

QMap<QMessageBox::StandardButton, QString>& MessageBox::captions()
{
    static QMap<QMessageBox::StandardButton, QString> table;
    return table;
}

void MessageBox::initialize()
{
    QMap<QMessageBox::StandardButton, QString>& table = captions();
    table.clear();
    table.insert(QMessageBox::NoButton, QString());
    table.insert(QMessageBox::Ok, tr("OK"));
    table.insert(QMessageBox::Save, tr("Save"));
    table.insert(QMessageBox::SaveAll, tr("Save all"));
    table.insert(QMessageBox::Open, tr("Open"));
    table.insert(QMessageBox::Yes, tr("Yes"));
    table.insert(QMessageBox::YesToAll, tr("Yes to all"));
    table.insert(QMessageBox::No, tr("No"));
    table.insert(QMessageBox::NoToAll, tr("No to all"));
    table.insert(QMessageBox::Abort, tr("Abort"));
    table.insert(QMessageBox::Retry, tr("Retry"));
    table.insert(QMessageBox::Ignore, tr("Ignore"));
    table.insert(QMessageBox::Close, tr("Close"));
    table.insert(QMessageBox::Cancel, tr("Cancel"));
    table.insert(QMessageBox::Discard, tr("Discard"));
    table.insert(QMessageBox::Help, tr("Help"));
    table.insert(QMessageBox::Apply, tr("Apply"));
    table.insert(QMessageBox::Reset, tr("Reset"));
    table.insert(QMessageBox::RestoreDefaults, tr("Restore defaults"));
}

QString MessageBox::caption(QMessageBox::StandardButton button)
{
    return captions().value(button);
}

QMessageBox::StandardButton MessageBox::show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(parent);
    box.setWindowTitle(Application::applicationTitle());
    box.setIcon(icon);
    const QString whole = withAddressesWhole(text, QFontMetrics(box.font()), widestWholeAddress(box));
    if (whole.isEmpty()) {
        box.setText(text);
    } else {
        box.setTextFormat(Qt::RichText);
        box.setText(whole);
    }
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // A box from before the GUI start-up still gets the program's captions.
    if (captions().isEmpty())
        initialize();
    const QMap<QMessageBox::StandardButton, QString>& table = captions();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (QAbstractButton* button = box.button(it.key()))
            button->setText(it.value());
    }
    routeLinks(box);

    if (responder()) {
        QStringList texts;
        const QList<QAbstractButton*> shownButtons = box.buttons();
        for (const QAbstractButton* button : shownButtons)
            texts << button->text();
        return responder()(Shown{icon, box.windowTitle(), text, buttons, defaultButton, texts});
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageBox::critical(QWidget* parent, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Critical, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::information(QWidget* parent, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Information, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::question(QWidget* parent, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Question, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::warning(QWidget* parent, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return show(parent, QMessageBox::Warning, text, buttons, defaultButton);
}

} // namespace gui
