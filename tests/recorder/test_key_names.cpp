#include "platform/input/X11KeySyms.h"
#include "recorder/KeyNames.h"
#include "recorder/Listener.h"
#include "support/TestMain.h"
#include "support/recorder/GermanModifierWords.h"

using recorder::Listener_;

namespace {

struct Row
{
    int key;
    const char* name;
};

// The key-name table as shortcut texts and stored settings know it.
// clang-format off
const Row golden[] = {
    {17, "Ctrl"}, {16, "Shift"}, {18, "Alt"}, {165, "AltGr"}, {91, "Win"}, {92, "Win"},
    {8, "Bksp"}, {9, "Tab"}, {13, "Enter"}, {19, "Pause"}, {27, "Esc"}, {32, "Space"},
    {33, "PgUp"}, {34, "PgDown"}, {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"},
    {39, "Right"}, {40, "Down"}, {44, "PrtScr"}, {45, "Ins"}, {46, "Del"}, {48, "0"},
    {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"},
    {55, "7"}, {56, "8"}, {57, "9"}, {65, "A"}, {66, "B"}, {67, "C"},
    {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"}, {72, "H"}, {73, "I"},
    {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"},
    {80, "P"}, {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"},
    {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"}, {65, "a"},
    {66, "b"}, {67, "c"}, {68, "d"}, {69, "e"}, {70, "f"}, {71, "g"},
    {72, "h"}, {73, "i"}, {74, "j"}, {75, "k"}, {76, "l"}, {77, "m"},
    {78, "n"}, {79, "o"}, {80, "p"}, {81, "q"}, {82, "r"}, {83, "s"},
    {84, "t"}, {85, "u"}, {86, "v"}, {87, "w"}, {88, "x"}, {89, "y"},
    {90, "z"}, {187, "+ key"}, {188, ", key"}, {189, "- key"}, {190, ". key"}, {191, "? key"},
    {192, "` key"}, {219, "[ key"}, {220, "\\ key"}, {221, "] key"}, {222, "' key"}, {96, "0"},
    {97, "1"}, {98, "2"}, {99, "3"}, {100, "4"}, {101, "5"}, {102, "6"},
    {103, "7"}, {104, "8"}, {105, "9"}, {106, "* key"}, {107, "+ key"}, {109, "- key"},
    {110, ", key"}, {111, "/ key"}, {91, "Win"}, {92, "Win"}, {112, "F1"}, {113, "F2"},
    {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"}, {118, "F7"}, {119, "F8"},
    {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"},
};
// clang-format on

} // namespace

class TestKeyNames : public QObject
{
    Q_OBJECT

private slots:
    void table()
    {
        QCOMPARE(int(recorder::keyNames.size()), int(sizeof(golden) / sizeof(golden[0])));
        for (std::size_t i = 0; i < recorder::keyNames.size(); ++i) {
            const QByteArray row = QByteArray::number(qulonglong(i + 1));
            QVERIFY2(recorder::keyNames[i].key == golden[i].key, row);
            QVERIFY2(qstrcmp(recorder::keyNames[i].name, golden[i].name) == 0, row);
        }
    }

    // Every code of the table must come out of some X keysym, and the keysym a shortcut is
    // grabbed by must lead back to the same code.
    void everyRowHasAKeysym()
    {
        for (const recorder::KeyName& row : recorder::keyNames) {
            const unsigned long keysym = platform::keysymForKeyCode(row.key);
            QVERIFY2(keysym != 0, row.name);
            QCOMPARE(platform::keyCodeForKeysym(keysym), row.key);
        }
    }

    void keyCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("lower-case letter") << "a" << 65;
        QTest::newRow("upper-case letter") << "A" << 65;
        QTest::newRow("modifier") << "Ctrl" << 17;
        QTest::newRow("modifier lower-case") << "ctrl" << 17;
        QTest::newRow("digit is the main keyboard's") << "0" << 48;
        QTest::newRow("plus is the main keyboard's") << "+ key" << 187;
        QTest::newRow("Win is the left one") << "WIN" << 91;
        QTest::newRow("function key") << "f12" << 123;
        QTest::newRow("grave accent key") << "` key" << 192;
        QTest::newRow("backslash key") << "\\ key" << 220;
        QTest::newRow("grave accent alone") << "`" << 0;
        QTest::newRow("not in the table") << "F13" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void keyCode()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(Listener_::keyCode(name), code);
    }

    void keyName_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("letter") << 65 << "A";
        QTest::newRow("keypad 0") << 96 << "0";
        QTest::newRow("keypad plus") << 107 << "+ key";
        QTest::newRow("keypad decimal") << 110 << ", key";
        QTest::newRow("right Win") << 92 << "Win";
        QTest::newRow("AltGr") << 165 << "AltGr";
        QTest::newRow("F12") << 123 << "F12";
        QTest::newRow("keypad separator") << 108 << "";
        QTest::newRow("zero") << 0 << "";
    }
    void keyName()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(Listener_::keyName(code), name);
    }

    void isModifier_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("modifier");
        QTest::newRow("ctrl") << "ctrl" << true;
        QTest::newRow("Ctrl") << "Ctrl" << true;
        QTest::newRow("ALT") << "ALT" << true;
        QTest::newRow("shift") << "Shift" << true;
        QTest::newRow("AltGr is a key") << "AltGr" << false;
        QTest::newRow("Win is a key") << "Win" << false;
        QTest::newRow("letter") << "a" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isModifier()
    {
        QFETCH(QString, part);
        QFETCH(bool, modifier);
        QCOMPARE(Listener_::isModifier(part), modifier);
    }

    void isValidHotkey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("F8") << "F8" << true;
        QTest::newRow("f8") << "f8" << true;
        QTest::newRow("Shift+F1") << "Shift+F1" << true;
        QTest::newRow("ctrl+alt+p") << "ctrl+alt+p" << true;
        QTest::newRow("Ctrl+Alt (modifiers only)") << "Ctrl+Alt" << true;
        QTest::newRow("Ctrl+Win") << "Ctrl+Win" << true;
        QTest::newRow("grave accent key alone") << "` key" << true;
        QTest::newRow("Ctrl+Shift+Space") << "Ctrl+Shift+Space" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("A alone") << "A" << false;
        QTest::newRow("F alone") << "F" << false;
        QTest::newRow("Space alone") << "Space" << false;
        QTest::newRow("F13 is no key name") << "F13" << false;
        QTest::newRow("four parts") << "Ctrl+Alt+Shift+A" << false;
        QTest::newRow("two keys") << "Ctrl+A+B" << false;
        QTest::newRow("AltGr is no modifier") << "AltGr+A" << false;
        QTest::newRow("Win is no modifier") << "Win+A" << false;
        QTest::newRow("plus key splits into an empty part") << "Ctrl++ key" << false;
        QTest::newRow("trailing plus") << "Ctrl+" << false;
        QTest::newRow("grave accent alone") << "`" << false;
        QTest::newRow("unknown part") << "Ctrl+Meta" << false;
    }
    void isValidHotkey()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Listener_::isValidHotkey(text), valid);
    }

    // Shortcut texts hold the English names; a translated interface must still accept them.
    void translatedModifiers()
    {
        support::GermanModifierWords translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCOMPARE(QCoreApplication::translate("QObject", "ctrl"), QStringLiteral("strg"));
        QVERIFY(Listener_::isModifier(QStringLiteral("Ctrl")));
        QVERIFY(Listener_::isModifier(QStringLiteral("strg")));
        QVERIFY(Listener_::isModifier(QStringLiteral("alt")));
        QVERIFY(Listener_::isValidHotkey(QStringLiteral("Ctrl+F8")));
        QVERIFY(Listener_::isValidHotkey(QStringLiteral("ctrl+shift+p")));
        QVERIFY(!Listener_::isValidHotkey(QStringLiteral("Ctrl+A+B")));
        QCoreApplication::removeTranslator(&translator);
    }
};

POSTURA_TEST_CORE_MAIN(TestKeyNames)
#include "test_key_names.moc"
