/*
 * Builds a multipart/mixed mail as CRLF-ended bytes, with a plain-text part and one attachment.
 * buildSupportMail flattens each header value and encodes a non-ASCII subject as encoded words. It
 * encodes the body as quoted-printable and the attachment as Base64 lines. makeBoundary supplies
 * the random boundary that the caller stores in the message.
 */
#include "gui/SupportMail.h"

#include <QList>
#include <QUuid>

namespace gui {

namespace {

constexpr int kLineLength = 76;
const QByteArray kCrlf("\r\n");

QByteArray headerValue(const QString& value)
{
    QString flat = value;
    // CRLF is replaced first so it becomes one space rather than two; a value can then never start
    // a header line of its own.
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.trimmed().toUtf8();
}

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// Encoded words of at most 75 characters, split between whole UTF-8 characters.
QByteArray encodedWords(const QString& text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken whole, so one character's UTF-8 bytes never split across two
        // encoded words.
        int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray next = text.mid(i, length).toUtf8();
        i += length - 1;
        // 39 bytes give 52 in Base64, and with "=?UTF-8?B?", "?=" and "Subject: " the line stays under 78.
        if (chunk.size() + next.size() > 39) {
            words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += next;
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // CRLF plus a space folds the words onto continuation lines of the one Subject header.
    return words.join(kCrlf + ' ');
}

QByteArray wrapped(const QByteArray& text)
{
    QByteArray lines;
    for (int i = 0; i < text.size(); i += kLineLength)
        lines += text.mid(i, kLineLength) + kCrlf;
    return lines;
}

QByteArray quotedHeader(const QByteArray& value)
{
    QByteArray quoted = value;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

} // namespace

QString makeBoundary()
{
    // Id128 gives the 32 hexadecimal digits without braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128);
}

QByteArray encodeQuotedPrintable(const QByteArray& utf8)
{
    QByteArray text = utf8;
    // Line ends become LF first, so CRLF and a lone LF both end a line; a lone CR stays a byte and
    // is encoded as =0D.
    text.replace("\r\n", "\n");
    QByteArray out;
    const QList<QByteArray> lines = text.split('\n');
    for (int l = 0; l < lines.size(); ++l) {
        const QByteArray& line = lines.at(l);
        QByteArray current;
        for (int i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line.at(i));
            const bool last = i == line.size() - 1;
            QByteArray piece;
            // A space or tab at the end of a line is encoded, since trailing white space may be
            // stripped in transit, so "a " becomes "a=20". Other bytes are encoded too, so the
            // UTF-8 of é becomes "=C3=A9".
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = '=' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
            // A soft line break keeps every line within 76 characters, the "=" included.
            if (current.size() + piece.size() > kLineLength - 1) {
                out += current + '=' + kCrlf;
                current.clear();
            }
            current += piece;
        }
        out += current;
        // No CRLF follows the last line; the caller adds it.
        if (l + 1 < lines.size())
            out += kCrlf;
    }
    return out;
}

QByteArray buildSupportMail(const SupportMail& mail)
{
    const QByteArray boundary = headerValue(mail.boundary);
    const QByteArray subject = headerValue(mail.subject);
    const QByteArray name = headerValue(mail.attachmentName);
    QByteArray m;
    m += "To: <" + headerValue(mail.to) + '>' + kCrlf;
    m += "Subject: " + (isAscii(subject) ? subject : encodedWords(QString::fromUtf8(subject))) + kCrlf;
    m += "MIME-Version: 1.0" + kCrlf;
    m += "Content-Type: multipart/mixed; boundary=" + quotedHeader(boundary) + kCrlf;
    m += "X-Unsent: 1" + kCrlf;
    m += kCrlf;
    m += "--" + boundary + kCrlf;
    m += "Content-Type: text/plain; charset=\"utf-8\"" + kCrlf;
    m += "Content-Transfer-Encoding: quoted-printable" + kCrlf;
    m += kCrlf;
    m += encodeQuotedPrintable(mail.body.toUtf8()) + kCrlf;
    m += kCrlf;
    m += "--" + boundary + kCrlf;
    m += "Content-Type: application/octet-stream; name=" + quotedHeader(name) + kCrlf;
    m += "Content-Description: " + name + kCrlf;
    m += "Content-Disposition: attachment; filename=" + quotedHeader(name) + kCrlf;
    m += "Content-Transfer-Encoding: base64" + kCrlf;
    m += kCrlf;
    // wrapped ends each line with CRLF, so the CRLF below leaves a blank line before the closing
    // boundary.
    m += wrapped(mail.attachment.toBase64());
    m += kCrlf;
    m += "--" + boundary + "--" + kCrlf;
    return m;
}

} // namespace gui
