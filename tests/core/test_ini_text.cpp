// INI texts read and changed in memory, side by side with QSettings reading and writing the same
// text as a file: the same keys, values and status, and the same text written.
#include "core/IniText.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {
using Change = std::function<void(QSettings*, core::IniSettings*)>;

// The change applied to whichever of the two is given.
template <typename... Args>
Change set(const QString& key, const QVariant& value)
{
    return [=](QSettings* file, core::IniSettings* memory) {
        if (file)
            file->setValue(key, value);
        else
            memory->setValue(key, value);
    };
}

Change removed(const QString& key)
{
    return [=](QSettings* file, core::IniSettings* memory) {
        if (file)
            file->remove(key);
        else
            memory->remove(key);
    };
}

QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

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
} // namespace

Q_DECLARE_METATYPE(Change)

class TestIniText : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    int m_files = 0;

    QString fileWith(const QByteArray& text)
    {
        const QString path = m_folder.filePath(QStringLiteral("%1.ini").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return path;
    }

private slots:
    void readsAsQSettingsReads_data()
    {
        QTest::addColumn<QByteArray>("text");
        int row = 0;
        for (const QByteArray& text : kTexts)
            QTest::newRow(qPrintable(QStringLiteral("text %1").arg(++row))) << text;
    }

    void readsAsQSettingsReads()
    {
        QFETCH(QByteArray, text);
        const QSettings file(fileWith(text), QSettings::IniFormat);
        const QStringList keys = file.allKeys();
        const core::IniContent content(text);
        const core::IniSettings& memory = content.settings();
        QCOMPARE(memory.allKeys(), keys);
        for (const QString& key : keys) {
            QCOMPARE(memory.contains(key), file.contains(key));
            QCOMPARE(memory.value(key), file.value(key));
            QCOMPARE(core::iniText(memory, key), file.value(key).userType() == QMetaType::QStringList
                                                     ? file.value(key).toStringList().join(QLatin1Char(','))
                                                     : file.value(key).toString());
        }
        QCOMPARE(memory.status(), file.status());
        QByteArray unchanged;
        QVERIFY(content.text(unchanged));
        QCOMPARE(unchanged, text);
    }

    void writesAsQSettingsWrites_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Change>("change");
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
        QTest::newRow("keys of every kind") << settings << Change([](QSettings* f, core::IniSettings* m) {
            set("top", 1)(f, m);
            set("General/x", 2)(f, m);
            set(QString::fromUtf8("S\xC3\xA9 c/k\xE2\x82\xAC y/deep"), 3)(f, m);
            set("/Settings//Slashed/", 4)(f, m);
        });
        QTest::newRow("removed keys") << settings << Change([](QSettings* f, core::IniSettings* m) {
            removed("Settings/UserId")(f, m);
            removed("State")(f, m);
            set("New/key", 1)(f, m);
        });
        int row = 0;
        for (const QByteArray& text : kTexts) {
            QTest::newRow(qPrintable(QStringLiteral("text %1 read and written again").arg(++row)))
                << text << Change([](QSettings* f, core::IniSettings* m) { set("Settings/UserId", "new")(f, m); });
        }
    }

    void writesAsQSettingsWrites()
    {
        QFETCH(QByteArray, text);
        QFETCH(Change, change);
        const QString path = fileWith(text);
        {
            QSettings file(path, QSettings::IniFormat);
            file.allKeys();
            change(&file, nullptr);
            file.sync();
            QCOMPARE(core::IniContent(text).settings().status(), file.status());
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
        QTemporaryDir temporary;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        {
            core::IniContent content(kTexts[0]);
            content.settings().setValue(QStringLiteral("Settings/UserId"), QStringLiteral("x"));
            QByteArray text;
            QVERIFY(content.text(text));
            QVERIFY(text.contains("UserId=x"));
            QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        }
        qputenv("TMPDIR", previous);
    }
};

POSTURA_TEST_CORE_MAIN(TestIniText)
#include "test_ini_text.moc"
