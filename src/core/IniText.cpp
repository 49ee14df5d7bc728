/*
 * Reads and writes INI text in memory, with the conventions of QSettings' INI format. parse walks
 * the text one logical line at a time with nextLine, turns headers and keys into slash-joined
 * names with unescapedKey, and turns each value into a string or list with unescapedValue, then
 * into a QVariant through the @-forms of toVariant. write goes the other way: toText, escapeValue
 * and escapeString render values, and escapedKey renders names, grouped by their first segment
 * into sections. IniContent keeps the bytes it was given and returns them unchanged unless
 * setValue or remove set m_changed, in which case the whole text is written anew.
 */
#include "core/IniText.h"

#include <QDataStream>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace core {

namespace {
// Upper-case digits for the %XX and %UXXXX forms of escapedKey.
const char kHexDigits[] = "0123456789ABCDEF";
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Newlines count as space before a line starts, so blank lines are passed over.
bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNewline(char c)
{
    return c == '\n' || c == '\r';
}

// One logical line of the text: from start to end, with the first unquoted '=' at equals (-1
// when there is none). Comment lines are passed over; a quoted value may span lines.
struct Line
{
    int start = 0;
    int end = 0;
    int equals = -1;
};

// Scans from position and leaves position at the line's end for the next call. A ';' that begins a
// line makes it a comment, which is skipped with the space after it, and scanning starts again; an
// unquoted ';' later on ends the line. Example: for "a = 1 ; note", start is at 'a', equals at
// '=', end at ';'; the next call starts at that ';' and skips the rest as a comment.
bool nextLine(const QByteArray& text, int& position, Line& line)
{
    const int size = text.size();
    int i = position;
    while (i < size && isLineSpace(text.at(i)))
        ++i;
    line.start = i;
    line.equals = -1;
    bool quoted = false;
    while (i < size) {
        const char c = text.at(i);
        if (isNewline(c) && !quoted)
            break;
        if (c == ';' && i == line.start) {
            while (i < size && !isNewline(text.at(i)))
                ++i;
            while (i < size && isLineSpace(text.at(i)))
                ++i;
            line.start = i;
            continue;
        }
        if (c == ';' && !quoted)
            break;
        ++i;
        // An '=' inside quotes belongs to the value, and only the first unquoted one splits key
        // from value.
        if (c == '=' && !quoted && line.equals < 0) {
            line.equals = i - 1;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i < size) {
            // An escaped line end ("\\\n", or a pair of \n and \r) belongs to the line.
            const char escaped = text.at(i++);
            // Any escaped character is stepped over, so an escaped quote does not toggle quoted. A
            // backslash before "\r\n" or "\n\r" takes both bytes, and the line goes on.
            if (i < size && isNewline(escaped) && isNewline(text.at(i)) && text.at(i) != escaped)
                ++i;
        }
    }
    position = i;
    line.end = i;
    // With leading space and comments skipped, an empty line means the text has ended.
    return line.end > line.start;
}

// A key or section name: '\' stands for '/', %XX and %UXXXX for other characters.
QString unescapedKey(const QByteArray& text, int from, int to)
{
    QString key;
    for (int i = from; i < to;) {
        const char c = text.at(i);
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == '%' && i + 1 < to) {
            const bool wide = text.at(i + 1) == 'U';
            const int first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            bool ok = false;
            // toInt with base 16 sets ok only when every digit parses; the bounds test keeps mid
            // inside the key.
            const int code = first + digits <= to ? text.mid(first, digits).toInt(&ok, 16) : 0;
            if (ok) {
                key += QChar(ushort(code));
                i = first + digits;
                continue;
            }
        }
        key += QLatin1Char(c);
        ++i;
    }
    return key;
}

// Inverse of unescapedKey: letters, digits, '_', '-' and '.' pass, '/' becomes '\', other Latin-1
// characters become %XX and the rest %UXXXX. Example: "a b" gives "a%20b".
QByteArray escapedKey(const QString& key)
{
    QByteArray escaped;
    for (const QChar ch : key) {
        const ushort c = ch.unicode();
        if (c == '/') {
            escaped += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                   c == '.') {
            escaped += char(c);
        } else if (c <= 0xFF) {
            escaped += '%';
            escaped += kHexDigits[c / 16];
            escaped += kHexDigits[c % 16];
        } else {
            escaped += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                escaped += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return escaped;
}

void chopTrailingSpaces(QString& text, int limit)
{
    // Stops at limit, so spaces that came from escapes or quotes, all of which lie before limit,
    // stay.
    while (text.size() > limit && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\t'))))
        text.chop(1);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value text from..to: quotes, escapes and unquoted commas, which make it a list.
bool unescapedValue(const QByteArray& text, int from, int to, bool utf8, QString& value, QStringList& list)
{
    // Appends to value and returns true, with list filled, once an unquoted comma appears.
    // chopLimit marks how much of value is kept from trailing-space trimming: the text up to the
    // last escape or closing quote. Example: a , " b " ,c gives the list "a", " b ", "c".
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                       {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false; // the current item had quotes: its spaces are its own
    int i = from;
    const auto skipSpaces = [&]() {
        while (i < to && (text.at(i) == ' ' || text.at(i) == '\t'))
            ++i;
    };
    skipSpaces();
    // parse passes an empty value, so chopLimit starts at 0.
    int chopLimit = value.size();
    bool endsInEscape = false;
    while (i < to) {
        const char c = text.at(i);
        if (c == '\\') {
            // A backslash that ends the value escapes nothing, and the spaces before it stay.
            if (++i >= to) {
                endsInEscape = true;
                break;
            }
            const char e = text.at(i++);
            const auto simple = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                             [e](const char(&pair)[2]) { return pair[0] == e; });
            if (simple != std::end(kEscapes)) {
                value += QLatin1Char((*simple)[1]);
            } else if ((e == 'x' && i < to && hexValue(text.at(i)) >= 0) || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                int code = hex ? 0 : e - '0';
                for (int digit;
                     i < to && (digit = hex ? hexValue(text.at(i)) : text.at(i) - '0') >= 0 && digit < (hex ? 16 : 8);
                     ++i)
                    code = code * (hex ? 16 : 8) + digit;
                value += QChar(ushort(code & 0xFFFF));
            } else if (isNewline(e) && i < to && isNewline(text.at(i)) && text.at(i) != e) {
                ++i;
            }
            // Any other escaped character is dropped.
            chopLimit = value.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Spaces after a closing quote are skipped, and what the quotes held is kept from
            // trimming.
            if (!inQuotes) {
                skipSpaces();
                chopLimit = value.size();
            }
        } else if (c == ',' && !inQuotes) {
            // An item that had quotes keeps its trailing spaces.
            if (!quoted)
                chopTrailingSpaces(value, chopLimit);
            // The caller's list is cleared only once a comma shows the value to be a list.
            if (!isList)
                list.clear();
            isList = true;
            list.append(value);
            value.clear();
            quoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            // Plain text is taken in runs up to the next backslash, quote or comma and decoded
            // whole; all three are ASCII, so a UTF-8 sequence is never split.
            int j = i + 1;
            while (j < to && text.at(j) != '\\' && text.at(j) != '"' && text.at(j) != ',')
                ++j;
            value += utf8 ? QString::fromUtf8(text.constData() + i, j - i)
                          : QString::fromLatin1(text.constData() + i, j - i);
            i = j;
        }
    }
    // Example: "x \" keeps "x " with its space.
    if (!quoted && !endsInEscape)
        chopTrailingSpaces(value, chopLimit);
    if (isList)
        list.append(value);
    return isList;
}

// Past ASCII, the text is written in UTF-8 when it was read so (after a byte order mark), else as
// escapes; bytes are always escapes.
void escapeString(const QString& value, QByteArray& out, bool utf8)
{
    // The @ByteArray and @Variant texts hold raw bytes, one per character, so their high
    // characters go out as \x escapes even in a UTF-8 text.
    utf8 = utf8 && !value.startsWith(QLatin1String("@ByteArray(")) && !value.startsWith(QLatin1String("@Variant("));
    // Where this value begins in out, so that quotes can be put around just this value.
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar ch : value) {
        const ushort c = ch.unicode();
        // Unquoted, these would end the line, split a list or split the key when the text is read
        // back.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // After a numeric escape a digit would be read as part of it.
        if (escapeNextIfDigit && hexValue(char(c < 0x80 ? c : 0)) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            // Control characters, and from 0x7F up in a text that is not UTF-8, become \x escapes
            // in lower-case hex.
            if (c <= 0x1F || (c >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeNextIfDigit = true;
            } else if (utf8 && c >= 0x7F) {
                out += QString(ch).toUtf8();
            } else {
                out += char(c);
            }
        }
    }
    // Spaces at either end would be trimmed on reading, so quotes keep them; only the bytes
    // written for this value are looked at.
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.endsWith(' ')))) {
        out.insert(start, '"');
        out += '"';
    }
}

// The arguments between the parentheses: each space ends one, so two spaces make an empty one
// between them, and a ')' ends one without starting the next afresh.
QStringList splitArguments(const QString& text, int open)
{
    QStringList arguments;
    QString argument;
    // Example: "@Rect(1 2 3 4)" with open at 5 gives "1", "2", "3", "4".
    for (int i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(')')) {
            arguments.append(argument);
        } else if (c == QLatin1Char(' ')) {
            arguments.append(argument);
            argument.clear();
        } else {
            argument.append(c);
        }
    }
    return arguments;
}

QVariant streamed(const QString& text, int offset, QDataStream::Version version)
{
    // Each character becomes one byte again, the inverse of the Latin-1 form toText writes; the
    // stream versions match toText's, Qt_4_0 for @Variant and Qt_5_6 for @DateTime.
    QByteArray bytes = text.mid(offset).toLatin1();
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    stream.setVersion(version);
    QVariant result;
    stream >> result;
    return result;
}

QVariant toVariant(const QString& text)
{
    // A form must end in ')'. A malformed or unknown form, and any other text starting with '@',
    // stays a string, with a leading "@@" losing one '@'. Example: "@Size(3 4)" gives a QSize of 3
    // by 4, and "@@x" gives "@x".
    if (!text.startsWith(QLatin1Char('@')))
        return text;
    if (text.endsWith(QLatin1Char(')'))) {
        if (text.startsWith(QLatin1String("@ByteArray(")))
            return text.mid(11, text.size() - 12).toLatin1();
        if (text.startsWith(QLatin1String("@String(")))
            return text.mid(8, text.size() - 9);
        if (text.startsWith(QLatin1String("@Variant(")))
            return streamed(text, 9, QDataStream::Qt_4_0);
        if (text.startsWith(QLatin1String("@DateTime(")))
            return streamed(text, 10, QDataStream::Qt_5_6);
        if (text.startsWith(QLatin1String("@Rect("))) {
            const QStringList a = splitArguments(text, 5);
            if (a.size() == 4)
                return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        } else if (text.startsWith(QLatin1String("@Size("))) {
            const QStringList a = splitArguments(text, 5);
            if (a.size() == 2)
                return QSize(a[0].toInt(), a[1].toInt());
        } else if (text.startsWith(QLatin1String("@Point("))) {
            const QStringList a = splitArguments(text, 6);
            if (a.size() == 2)
                return QPoint(a[0].toInt(), a[1].toInt());
        } else if (text == QLatin1String("@Invalid()")) {
            return QVariant();
        }
    }
    return text.startsWith(QLatin1String("@@")) ? QVariant(text.mid(1)) : QVariant(text);
}

QVariant toVariant(const QStringList& items)
{
    // One item starting with a single '@' makes the whole list a QVariantList, converted item by
    // item from the items as read; otherwise it stays a QStringList, with each "@@" losing one
    // '@'.
    QStringList texts = items;
    for (QString& item : texts) {
        if (!item.startsWith(QLatin1Char('@')))
            continue;
        if (!item.startsWith(QLatin1String("@@"))) {
            QVariantList values;
            for (const QString& each : items)
                values.append(toVariant(each));
            return values;
        }
        item.remove(0, 1);
    }
    return texts;
}

QString toText(const QVariant& value)
{
    // Inverse of toVariant for one value. Simple types go out as their string, with a leading '@'
    // doubled so that it is not read as a form, and as @String when they hold a null character;
    // any other type is streamed into @Variant, or into @DateTime for a date-time.
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // One character per byte, read back by toLatin1 in toVariant.
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            return QLatin1String("@String(") + text + QLatin1Char(')');
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default: {
        const bool dateTime = value.userType() == QMetaType::QDateTime;
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            stream << value;
        }
        return QLatin1String(dateTime ? "@DateTime(" : "@Variant(") + QLatin1String(bytes.constData(), bytes.size()) +
               QLatin1Char(')');
    }
    }
}

void escapeValue(const QVariant& value, QByteArray& out, bool utf8)
{
    // A QStringList, or a QVariantList of other than one item, is written as items joined by ", ";
    // a one-item QVariantList falls through to toText, which streams it as @Variant. An empty list
    // is written as @Invalid().
    const bool list = value.userType() == QMetaType::QStringList ||
                      (value.userType() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!list) {
        escapeString(toText(value), out, utf8);
        return;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty())
        out += "@Invalid()";
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        escapeString(toText(items.at(i)), out, utf8);
    }
}
} // namespace

QString IniSettings::normalized(const QString& key)
{
    // Example: "\a//b/" becomes "a/b"; a key of only slashes becomes empty.
    QString result = key;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QVariant IniSettings::value(const QString& key) const
{
    const QString name = normalized(key);
    return name.isEmpty() ? QVariant() : m_values.value(name);
}

void IniSettings::setValue(const QString& key, const QVariant& value)
{
    m_values.insert(normalized(key), value);
    m_changed = true;
}

void IniSettings::remove(const QString& key)
{
    const QString name = normalized(key);
    const QString below = name + QLatin1Char('/');
    for (auto it = m_values.begin(); it != m_values.end();) {
        // An empty name matches every key, so removing an empty key clears all the values.
        if (name.isEmpty() || it.key() == name || it.key().startsWith(below))
            it = m_values.erase(it);
        else
            ++it;
    }
    // Set even when no key matched, so text() then writes the whole text anew.
    m_changed = true;
}

void IniSettings::parse(const QByteArray& text)
{
    // Lines that cannot be read are left out and set FormatError; a key given twice keeps its last
    // value, as insert replaces.
    int position = 0;
    // m_utf8 is kept so that write encodes in UTF-8 again.
    const bool utf8 = m_utf8 = text.startsWith(kByteOrderMark);
    // Editors put the mark first: it says how the text is encoded, and is no part of a line.
    if (utf8)
        position = 3;
    QString section;
    Line line;
    while (nextLine(text, position, line)) {
        if (text.at(line.start) == '[') {
            const int close = text.indexOf(']', line.start);
            // A header without ']' still sets the section, taken from the rest of the line, but
            // marks the status.
            const bool closed = close >= 0 && close < line.end;
            if (!closed)
                m_status = QSettings::FormatError;
            const QByteArray name = text.mid(line.start + 1, (closed ? close : line.end) - line.start - 1).trimmed();
            // "General" in any case names the top level; "%General" names a section called
            // General, with the '%' dropped and the case as written.
            if (qstricmp(name.constData(), "general") == 0)
                section.clear();
            else if (qstricmp(name.constData(), "%general") == 0)
                section = QLatin1String(name.constData() + 1) + QLatin1Char('/');
            else
                section = unescapedKey(name, 0, name.size()) + QLatin1Char('/');
            continue;
        }
        // A line that is neither a header nor has an '=' is skipped.
        if (line.equals < 0) {
            m_status = QSettings::FormatError;
            continue;
        }
        // Spaces before '=' are trimmed off the key; those after it are skipped by unescapedValue.
        int keyEnd = line.equals;
        while (keyEnd > line.start && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t'))
            --keyEnd;
        const QString key = section + unescapedKey(text, line.start, keyEnd);
        QString single;
        QStringList items;
        const QVariant value =
            unescapedValue(text, line.equals + 1, line.end, utf8, single, items) ? toVariant(items) : toVariant(single);
        m_values.insert(key, value);
    }
}

QByteArray IniSettings::write() const
{
    // Sections by name, and keys by name within each.
    QMap<QString, QMap<QString, QVariant>> sections;
    // Only the first slash splits: key "a" goes under [General], and "x/y/z" under [x] as "y/z",
    // written "y\z". QMap sorts, so General, with its empty name, comes first.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        QByteArray header = escapedKey(section.key());
        if (header.isEmpty())
            header = "General";
        else if (qstricmp(header.constData(), "general") == 0)
            header = "%General";
        // A blank line goes between sections, not before the first.
        if (!out.isEmpty())
            out += '\n';
        out += '[' + header + "]\n";
        for (auto it = section->cbegin(); it != section->cend(); ++it) {
            out += escapedKey(it.key()) + '=';
            escapeValue(it.value(), out, m_utf8);
            out += '\n';
        }
    }
    return out;
}

QString iniText(const IniSettings& ini, const QString& key)
{
    const QVariant value = ini.value(key);
    // Example: a value read as the list "a" and "b" gives "a,b".
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

IniContent::IniContent(const QByteArray& text)
    : m_text(text)
{
    m_settings.parse(text);
}

bool IniContent::text(QByteArray& text) const
{
    // With no change, the bytes come back exactly as read, comments and layout included; after any
    // change the text is written from the settings alone, without its comments.
    text = m_settings.m_changed ? m_settings.write() : m_text;
    return true;
}

} // namespace core
