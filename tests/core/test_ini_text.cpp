// INI texts read and changed in memory, side by side with QSettings reading and writing the same
// text as a file: the same keys, values and status, and the same text written.
#include "core/IniText.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <iterator>

namespace {
using Change = std::function<void(QSettings*, core::IniSettings*)>;

// The change applied to whichever of the two is given.
template <typename... Args>
Change set(const QString& key, const QVariant& value)
{
    // Returns a callable that captures key and value by copy, so one change can be applied first
    // to QSettings on a file and then to the settings in memory. A null file pointer selects the
    // memory side, which must then be non-null.
    return [=](QSettings* file, core::IniSettings* memory) {
        if (file)
            file->setValue(key, value);
        else
            memory->setValue(key, value);
    };
}

// Like set, but it removes a key. Given a group name such as "State", QSettings removes every key
// under it, and the memory side is compared against that.
Change removed(const QString& key)
{
    return [=](QSettings* file, core::IniSettings* memory) {
        if (file)
            file->remove(key);
        else
            memory->remove(key);
    };
}

// Each byte value from 0 to 255 once, in order, so one written byte array exercises how every
// possible byte is escaped.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

// Hand-written texts, each aimed at one part of the format: sections and the General group,
// spacing and quotes, comma lists, escapes, @-typed values, percent-encoded keys, repeated
// sections, lines without '=', an unclosed section, a byte order mark, CR and CRLF line ends,
// continued and quoted multi-line values, Latin-1 bytes, an empty key and section, and an empty
// text. The first one is also the starting text of the named write rows.
const QByteArray kTexts[] = {
    "[Settings]\nUserId=abc\nDeskControllerId=3\nConnectedDesk=true\n[State]\nConfigurationProgress=100\n",
    "; a comment\nTop=1\n[General]\nAlso=2\n[%General]\nOwn=3\n",
    "[A]\n  spaced key  =  spaced value  \nquoted=\"  kept  \"\nhalf=\"a\"  b  \n",
    "[A]\nlist=a, b ,c\nquotedList=\"a,b\", c\none,=x\nempty=\nonlyComma=,\n",
    "[A]\nesc=\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\\nhex=\\x41\\x4a42z\\xg\noct=\\101\\0\\7x\nother=\\q\\\n",
    "[A]\nbytes=@ByteArray(\\0\\x1\\xff\\xfe)\ns=@String(a\\0b)\ni=@Invalid()\nat=@@home\nrect=@Rect(1 2 3 4)\n"
    "size=@Size(5 6)\npoint=@Point(7 8)\nbadRect=@Rect(1 2)\n",
    "[A]\nk%41%U00E9\\sub=1\n[B%20C]\nx=2\n[Sec\\tion]\ny=3\n",
    "[A]\nx=1\n[B]\ny=2\n[A]\nx=3\nz=4\n",
    "[A]\nno equals here\nfine=1\n# hash\n",
    "[Unclosed\nk=v\n",
    "\xEF\xBB\xBF[A]\nname=J\xC3\xBCrgen\n",
    "[A]\r\nx=1\r\ny=2\n\r[B]\r\n z = 3 ; trailing comment\r\n",
    "[A]\nmulti=\"line one\nline two\"\ncont=a\\\nb\nsemi=a;b\nqsemi=\"a;b\"\n",
    "[A]\nlatin=caf\xE9\n=nokey\n[]\nweird=1\n",
    "",
};

// The UTF-8 byte order mark; texts that start with it are also read by QSettings from a copy
// without it.
const QByteArray kMark = "\xEF\xBB\xBF";

// Pieces that the reader treats in a way of their own, put together at random into texts.
const char* const kPieces[] = {
    "[",     "]",           "=",          ";",           "\"",       "\\",      ",",        " ",      "\t",
    "\n",    "\r",          "\r\n",       "a",           "B",        "k1",      "%41",      "%U00E9", "%",
    "%G",    "@",           "@@",         "@Rect(",      "@Size(",   "@Point(", "@String(", ")",      "1",
    "2 3 4", "1  2",        "@Invalid()", "@ByteArray(", "\\x41",    "\\x",     "\\0",      "\\101",  "\\n",
    "\\\n",  "\\\r\n",      "General",    "%General",    "\xC3\xA9", "\xE9",    "  ",       "\t ",    "; c\n",
    "[S]\n", "[General]\n", "k=v\n",      " = ",         "x,y",      "\"a,b\"", ",,",
};

// Builds a text from 1 to 23 pieces, since bounded(1, 24) excludes 24, each picked evenly from
// kPieces. The mark goes in front when bounded(3) gives 0, which is one time in three.
QByteArray generatedText(QRandomGenerator& random)
{
    QByteArray text;
    if (random.bounded(3) == 0)
        text += kMark;
    const int pieces = random.bounded(1, 24);
    for (int i = 0; i < pieces; ++i)
        text += kPieces[random.bounded(int(std::size(kPieces)))];
    return text;
}

// What QSettings reports for one key, compared field by field with the memory side.
struct Expected
{
    bool contains = false;
    QVariant value;
};

// keys is a QMap, so keys() comes back sorted, and memory.allKeys() must list its keys in that
// same order for the comparison to pass.
struct Reading
{
    QMap<QString, Expected> keys;
    QSettings::Status status = QSettings::NoError;
};

// What QSettings reads from the text as a file, with one difference: what a text that begins with
// the mark reads is what the text without it reads, as UTF-8 as the mark says, so the mark is no
// part of the first key, nor a line that cannot be read.
Reading readByQSettings(const QString& path, const QString& unmarkedPath)
{
    // When an unmarked copy exists, that copy is read and decoded as UTF-8. Without one, the file
    // itself is read with QSettings' default codec.
    QSettings unmarked(unmarkedPath.isEmpty() ? path : unmarkedPath, QSettings::IniFormat);
    if (!unmarkedPath.isEmpty())
        unmarked.setIniCodec("UTF-8");
    Reading reading;
    const QStringList keys = unmarked.allKeys();
    // Known only once the file has been read.
    reading.status = unmarked.status();
    for (const QString& key : keys)
        reading.keys.insert(key, Expected{unmarked.contains(key), unmarked.value(key)});
    return reading;
}

// The text form that iniText is expected to give. A string list is joined with bare commas, so
// {"a", "b"} becomes "a,b". Any other value goes through QVariant::toString.
QString joinedText(const QVariant& value)
{
    return value.userType() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}
} // namespace

// addColumn and QFETCH need a metatype for each column type, so Change and QSettings::Status are
// registered here.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(QSettings::Status)

class TestIniText : public QObject
{
    Q_OBJECT

private:
    // Every file a row writes goes into this folder, which is removed together with the test
    // object.
    QTemporaryDir m_folder;
    // The counter names the files 1.ini, 2.ini and so on, so no row reads a file that an earlier
    // row wrote or changed.
    int m_files = 0;

    // Writes text byte for byte into a new file and returns its path. The path is empty if the
    // file cannot be opened or fully written.
    QString fileWith(const QByteArray& text)
    {
        const QString path = m_folder.filePath(QStringLiteral("%1.ini").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return path;
    }

private slots:
    // The hand-written texts come first as "text 1" onwards, followed by 6000 generated ones.
    void readsAsQSettingsReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        int row = 0;
        for (const QByteArray& text : kTexts)
            QTest::newRow(qPrintable(QStringLiteral("text %1").arg(++row))) << text;
        // Seeded, so a failing row names a text that can be made again.
        QRandomGenerator random(37);
        for (int i = 1; i <= 6000; ++i)
            QTest::newRow(qPrintable(QStringLiteral("generated %1").arg(i))) << generatedText(random);
    }

    // Reads the same bytes both ways and requires equal key lists, contains results, values, text
    // forms and status. It then requires that content.text() with no change gives back the input
    // bytes exactly.
    void readsAsQSettingsReads()
    {
        QFETCH(QByteArray, text);
        // A marked text is compared with QSettings reading its unmarked copy as UTF-8, as
        // readByQSettings describes.
        const Reading file =
            readByQSettings(fileWith(text), text.startsWith(kMark) ? fileWith(text.mid(kMark.size())) : QString());
        const core::IniContent content(text);
        const core::IniSettings& memory = content.settings();
        QCOMPARE(memory.allKeys(), file.keys.keys());
        for (auto it = file.keys.cbegin(); it != file.keys.cend(); ++it) {
            QCOMPARE(memory.contains(it.key()), it->contains);
            QCOMPARE(memory.value(it.key()), it->value);
            QCOMPARE(core::iniText(memory, it.key()), joinedText(it->value));
        }
        QCOMPARE(memory.status(), file.status);
        // With nothing changed, writing must reproduce the original bytes, including the mark,
        // comments, odd lines and line ends.
        QByteArray unchanged;
        QVERIFY(content.text(unchanged));
        QCOMPARE(unchanged, text);
    }

    // A text saved by an editor that puts a byte order mark before it: the mark is no part of a
    // key or a line, and whatever follows it reads as it would without it.
    void byteOrderMarkIsNoPartOfAKey_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QSettings::Status>("status");
        // The value that most rows expect, whatever comes between the mark and the key.
        const QVariantMap location{{"DataLocation", "/srv/postura/"}};
        QTest::newRow("before a comment") << kMark + "; saved on Windows\r\nDataLocation=/srv/postura/\r\n"
                                          << location << QSettings::NoError;
        QTest::newRow("before comments and blank lines") << kMark + "; one\n\n; two\n\nDataLocation=/srv/postura/\n"
                                                         << location << QSettings::NoError;
        QTest::newRow("before a blank line") << kMark + "\nDataLocation=/srv/postura/\n"
                                             << location << QSettings::NoError;
        QTest::newRow("before a key") << kMark + "DataLocation=/srv/postura/\nOther=1\n"
                                      << QVariantMap{{"DataLocation", "/srv/postura/"}, {"Other", "1"}}
                                      << QSettings::NoError;
        QTest::newRow("before spaces and a key") << kMark + "  DataLocation = /srv/postura/\n"
                                                 << location << QSettings::NoError;
        QTest::newRow("before a section") << kMark + "[Settings]\nConnectedDesk=true\n"
                                          << QVariantMap{{"Settings/ConnectedDesk", "true"}} << QSettings::NoError;
        QTest::newRow("before a comment and a section")
            << kMark + ";c\n[Settings]\nConnectedDesk=true\n"
            << QVariantMap{{"Settings/ConnectedDesk", "true"}} << QSettings::NoError;
        // The mark alone reads as an empty text: no keys and no error.
        QTest::newRow("alone") << kMark << QVariantMap() << QSettings::NoError;
        QTest::newRow("before spaces only") << kMark + "  " << QVariantMap() << QSettings::NoError;
        // Of two equal keys the later one wins, as it does in a text without the mark.
        QTest::newRow("with a later key of the same name") << kMark + "Key=1\nKey=2\n"
                                                           << QVariantMap{{"Key", "2"}} << QSettings::NoError;
        QTest::newRow("value in UTF-8") << kMark + "; c\nName=J\xC3\xBCrgen\n"
                                        << QVariantMap{{"Name", QString::fromUtf8("J\xC3\xBCrgen")}}
                                        << QSettings::NoError;
    }

    // Checks only the memory side; the expected keys, values and status come from the row, not
    // from QSettings.
    void byteOrderMarkIsNoPartOfAKey()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVariantMap, values);
        QFETCH(QSettings::Status, status);
        const core::IniContent content(text);
        const core::IniSettings& ini = content.settings();
        QCOMPARE(ini.allKeys(), values.keys());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            QCOMPARE(ini.value(it.key()), it.value());
        QCOMPARE(ini.status(), status);
    }

    // The smaller differences that generated texts found, each on its own.
    void readsLikeQSettingsWhereTheyOnceDiffered_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariant>("value");
        // The final backslash continues onto no further line, and the spaces before it stay in the
        // value.
        QTest::newRow("spaces before a final backslash") << QByteArray("k=a  \\") << QVariant(QStringLiteral("a  "));
        QTest::newRow("spaces before a final backslash of a list item")
            << QByteArray("k=a, b \\") << QVariant(QStringList{"a", "b "});
        // Numbers that are not separated by single spaces are not taken as a rectangle, and the
        // value stays as text.
        QTest::newRow("rectangle with two spaces")
            << QByteArray("k=@Rect(1  2 3 4)") << QVariant(QStringLiteral("@Rect(1  2 3 4)"));
        QTest::newRow("rectangle with a parenthesis inside")
            << QByteArray("k=@Rect(1)2 3 4)") << QVariant(QRect(1, 12, 3, 4));
        // Inside quotes, an @Size form with a space after the parenthesis is not read as a size
        // and stays as text.
        QTest::newRow("size with a leading space")
            << QByteArray("k=\"@Size( 5 6)\"") << QVariant(QStringLiteral("@Size( 5 6)"));
    }

    // Both readers must give exactly the row's value for key k, so a later change on either side
    // shows up here.
    void readsLikeQSettingsWhereTheyOnceDiffered()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVariant, value);
        const QSettings file(fileWith(text), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("k")), value);
        QCOMPARE(core::IniContent(text).settings().value(QStringLiteral("k")), value);
    }

    void writesAsQSettingsWrites_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Change>("change");
        // kTexts[0] holds the Settings and State sections that the named rows change.
        const QByteArray settings = kTexts[0];
        QTest::newRow("numbers and flags") << settings << Change([](QSettings* f, core::IniSettings* m) {
            set("Settings/DeskControllerId", 7u)(f, m);
            set("Settings/ConnectedDesk", false)(f, m);
            set("Settings/UserWeight", 81.5)(f, m);
        });
        QTest::newRow("texts to escape") << settings << Change([](QSettings* f, core::IniSettings* m) {
            set("Settings/Hotkey", QStringLiteral("Ctrl+;,= \"\\ x"))(f, m);
            set("Settings/Lead", QStringLiteral(" lead"))(f, m);
            set("Settings/Wide", QString::fromUtf8("J\xC3\xBCrgen \xE2\x82\xAC 1"))(f, m);
            set("Settings/Controls", QString(QChar(0)) + QStringLiteral("1\t\n\x01"
                                                                        "a\x7f"
                                                                        "b"))(f, m);
            set("Settings/At", QStringLiteral("@home"))(f, m);
        });
        QTest::newRow("bytes") << settings << Change([](QSettings* f, core::IniSettings* m) {
            set("MainWindow/geometry", allBytes())(f, m);
            set("State/StateMachine", QByteArray("1,2 3"))(f, m);
        });
        QTest::newRow("lists and values of other kinds") << settings << Change([](QSettings* f, core::IniSettings* m) {
            set("A/list", QStringList{"a", "b c", " d"})(f, m);
            set("A/empty", QStringList())(f, m);
            set("A/one", QVariantList{1})(f, m);
            set("A/rect", QRect(1, 2, 3, 4))(f, m);
            set("A/time", QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC))(f, m);
            set("A/invalid", QVariant())(f, m);
        });
        // Covers a top-level key, the General group, non-ASCII characters with spaces, and
        // leading, doubled and trailing slashes, all of whose written forms QSettings decides.
        QTest::newRow("keys of every kind") << settings << Change([](QSettings* f, core::IniSettings* m) {
            set("top", 1)(f, m);
            set("General/x", 2)(f, m);
            set(QString::fromUtf8("S\xC3\xA9 c/k\xE2\x82\xAC y/deep"), 3)(f, m);
            set("/Settings//Slashed/", 4)(f, m);
        });
        QTest::newRow("removed keys") << settings << Change([](QSettings* f, core::IniSettings* m) {
            removed("Settings/UserId")(f, m);
            // Removing the group name "State" removes ConfigurationProgress under it as well.
            removed("State")(f, m);
            set("New/key", 1)(f, m);
        });
        // Every hand-written text also goes through one plain set, so each is read, changed and
        // written again.
        int row = 0;
        for (const QByteArray& text : kTexts) {
            QTest::newRow(qPrintable(QStringLiteral("text %1 read and written again").arg(++row)))
                << text << Change([](QSettings* f, core::IniSettings* m) { set("Settings/UserId", "new")(f, m); });
        }
    }

    // Applies the same change to QSettings writing a real file and to the memory content, then
    // requires the memory text to equal the bytes that QSettings wrote.
    void writesAsQSettingsWrites()
    {
        QFETCH(QByteArray, text);
        QFETCH(Change, change);
        const QString path = fileWith(text);
        const Reading read =
            readByQSettings(path, text.startsWith(kMark) ? fileWith(text.mid(kMark.size())) : QString());
        // The status is compared before any change, against QSettings reading the text as
        // readByQSettings does.
        QCOMPARE(core::IniContent(text).settings().status(), read.status);
        {
            // Scoped so that the QSettings is destroyed, and its file closed, before the written
            // file is read.
            QSettings file(path, QSettings::IniFormat);
            // allKeys makes QSettings read the existing file first, so the change applies to its
            // content and not to an empty store.
            file.allKeys();
            change(&file, nullptr);
            // sync writes the change to the file at this point.
            file.sync();
        }
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        core::IniContent content(text);
        change(nullptr, &content.settings());
        QByteArray made;
        QVERIFY(content.text(made));
        QCOMPARE(made, written.readAll());
    }

    // No copy of the text is made anywhere to read or change it.
    void noFileIsMadeForAText()
    {
        // A new empty folder becomes TMPDIR, where Qt's temporary files go on Unix, so any file
        // made while the text is read or written would appear in it.
        QTemporaryDir temporary;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        {
            core::IniContent content(kTexts[0]);
            content.settings().setValue(QStringLiteral("Settings/UserId"), QStringLiteral("x"));
            QByteArray text;
            QVERIFY(content.text(text));
            QVERIFY(text.contains("UserId=x"));
            // The folder must still be empty while content is alive, with hidden entries counted.
            QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
        // Puts back the earlier TMPDIR for the tests that follow.
        qputenv("TMPDIR", previous);
    }
};

POSTURA_TEST_CORE_MAIN(TestIniText)
#include "test_ini_text.moc"
