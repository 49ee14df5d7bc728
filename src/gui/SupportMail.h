#pragma once

#include <QByteArray>
#include <QString>

namespace gui {

// Where support requests go; a deployment value, not a text to translate.
constexpr char kSupportAddress[] = "support@korvane.com";

// A support request with the log attached, as a MIME message a mail program opens as a draft.
struct SupportMail
{
    QString to;
    QString subject;
    QString body;
    QString attachmentName;
    QByteArray attachment;
    QString boundary; // 32 hexadecimal digits, new for every message
};

// A new random boundary.
QString makeBoundary();
// CRLF-ended lines; header values lose CR and LF, a non-ASCII subject is RFC 2047 encoded, the
// body is quoted-printable UTF-8 and the attachment Base64 in lines of 76.
QByteArray buildSupportMail(const SupportMail& mail);
QByteArray encodeQuotedPrintable(const QByteArray& utf8);

} // namespace gui
