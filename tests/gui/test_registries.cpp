/*
 * Checks the registries the GUI draws on: core::Manager's keyed store, the colour and font tables
 * filled by initializeColors and initializeFonts, and the picture table with its paths. A compiled
 * resource file, pta.qrc in the temporary installation, can replace pictures. writeCustomFile
 * builds it with rcc, and initializeResources must run after that to pick it up. cleanup unloads
 * it and deletes the file, so every test starts from the built-in pictures.
 */
#include "core/Manager.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <set>

namespace {
using Files = QMap<QString, QColor>; // picture name -> colour of a square picture of its size
}
// Registering Files as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Files)

class TestRegistries : public QObject
{
    Q_OBJECT

private:
    // Its folder is where writeCustomFile puts pta.qrc and where invalidCustomFileIsIgnored writes
    // a broken one.
    support::TempInstall m_install;

    // Writes the installation's own resource file holding square pictures of one colour each; the
    // size is the number in the name when there is one ("icons/Logo-21.png" is 21 x 21), else 16.
    void writeCustomFile(const Files& files)
    {
        // Only the compiled output has to outlive this function; the images and the .qrc source go
        // away with the temporary folder.
        QTemporaryDir source;
        QString qrc = QStringLiteral("<RCC><qresource prefix=\"/\">");
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString name = it.key();
            // Takes the digits between a dash and a dot: "icons/ButtonItemExpanded-16.png" gives
            // 16, and "images/key-up.png" has no digits, so it falls back to 16.
            const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("-(\\d+)\\.")).match(name);
            const int side = size.hasMatch() ? size.captured(1).toInt() : 16;
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(it.value());
            // QImage::save does not create folders, and names carry folders such as icons/ or
            // images/.
            QDir(source.path()).mkpath(QFileInfo(name).path());
            QVERIFY(image.save(source.filePath(name)));
            // Each entry is listed by its relative name under prefix "/", so the picture sits at
            // that same path inside the compiled file.
            qrc += QStringLiteral("<file>%1</file>").arg(name);
        }
        qrc += QStringLiteral("</qresource></RCC>");
        QFile file(source.filePath(QStringLiteral("custom.qrc")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(qrc.toUtf8());
        file.close();

        QProcess rcc;
        rcc.setWorkingDirectory(source.path());
        // The -binary option makes rcc write a resource file that can be loaded at run time rather
        // than C++ source, and -o writes it straight to pta.qrc in the installation.
        rcc.start(QStringLiteral(POSTURA_RCC), {QStringLiteral("-binary"), QStringLiteral("custom.qrc"),
                                                QStringLiteral("-o"), m_install.filePath(QStringLiteral("pta.qrc"))});
        QVERIFY(rcc.waitForFinished(10000));
        QCOMPARE(rcc.exitCode(), 0);
    }

private slots:
    // Unloading comes before deleting so that no later test finds the custom pictures still
    // registered, or the file still in place for the next initializeResources.
    void cleanup()
    {
        gui::unloadCustomResources();
        QFile::remove(m_install.filePath(QStringLiteral("pta.qrc")));
    }

    // Adding an id again replaces its value; an unknown id gives a default-constructed value (a
    // null pointer, an empty QFont); ids() comes back sorted, {3, 7}, though 7 was added first;
    // and instance() is one object per value type.
    void managerAddsReplacesAndDefaults()
    {
        core::Manager<QString> texts;
        texts.add(7, QStringLiteral("first"));
        texts.add(3, QStringLiteral("other"));
        texts.add(7, QStringLiteral("second"));
        QCOMPARE(texts.get(7), QStringLiteral("second"));
        QCOMPARE(texts.get(99), QString());
        QCOMPARE(texts.ids(), (QList<ushort>{3, 7}));

        core::Manager<QAction*> actions;
        QCOMPARE(actions.get(1), static_cast<QAction*>(nullptr));
        core::Manager<QFont> fonts;
        QCOMPARE(fonts.get(1), QFont());
        QVERIFY(&core::Manager<QColor>::instance() == &core::Manager<QColor>::instance());
    }

    // The registered ids run 1, 100 and 200 to 208; unknownColorIsInvalid tries 2, which lies
    // between them.
    void colors_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("white") << 1 << "#ffffff";
        QTest::newRow("dark blue") << 100 << "#1f3d7b";
        QTest::newRow("light grey") << 200 << "#e6e6e6";
        QTest::newRow("light red") << 201 << "#ecd6d6";
        QTest::newRow("light green") << 202 << "#d6ecd6";
        QTest::newRow("red") << 203 << "#d7433f";
        QTest::newRow("green") << 204 << "#3fd73f";
        QTest::newRow("blue") << 205 << "#4092d8";
        QTest::newRow("orange") << 206 << "#d7913f";
        QTest::newRow("black") << 207 << "#000000";
        QTest::newRow("grey") << 208 << "#808080";
    }

    void colors()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        gui::initializeColors();
        const QColor color = gui::color(static_cast<gui::ColorId>(id));
        QCOMPARE(color.name(), name);
        QCOMPARE(color.alpha(), 255);
    }

    void unknownColorIsInvalid()
    {
        gui::initializeColors();
        // An id without a registered colour gives an invalid QColor rather than some default.
        QVERIFY(!gui::color(static_cast<gui::ColorId>(2)).isValid());
    }

    void setColorReplacesTheStyleSheet()
    {
        gui::initializeColors();
        QLabel label;
        label.setStyleSheet(QStringLiteral("font-weight: bold;"));
        gui::setColor(&label, gui::ColorRed);
        // The whole style sheet is replaced, so the earlier bold rule is gone, not kept alongside
        // the colour.
        QCOMPARE(label.styleSheet(), QStringLiteral("color: #d7433f"));
    }

    void fonts_data()
    {
        QTest::addColumn<int>("base");
        // Indexed by id minus one, so FontNormal is id 1 and the list runs in id order; with base
        // 9, ids 1 to 7 get 9, 15, 12, 18, 11, 9 and 10 points.
        QTest::addColumn<QList<int>>("sizes"); // FontNormal .. FontMedium
        QTest::newRow("8 points") << 8 << QList<int>{8, 13, 11, 16, 10, 8, 9};
        QTest::newRow("9 points") << 9 << QList<int>{9, 15, 12, 18, 11, 9, 10};
        QTest::newRow("10 points") << 10 << QList<int>{10, 17, 14, 20, 13, 10, 12};
    }

    void fonts()
    {
        QFETCH(int, base);
        QFETCH(QList<int>, sizes);
        // The application font holds the base size only while initializeFonts runs and is restored
        // at once; the registered sizes must still follow the base, so they are fixed at
        // initialisation.
        const QFont saved = QApplication::font();
        QFont font = saved;
        font.setPointSize(base);
        QApplication::setFont(font);
        gui::initializeFonts();
        QApplication::setFont(saved);

        for (int id = gui::FontNormal; id <= gui::FontMedium; ++id) {
            const QFont registered = gui::font(static_cast<gui::FontId>(id));
            QCOMPARE(registered.pointSize(), sizes.at(id - 1));
            // Of all the fonts in the range, only FontEmphasis is bold.
            QCOMPARE(registered.bold(), id == gui::FontEmphasis);
            QCOMPARE(registered.family(), font.family());
        }
        QLabel label;
        gui::setFont(&label, gui::FontHuge);
        // setFont puts the registered FontHuge on the widget, with the size from this row.
        QCOMPARE(label.font().pointSize(), sizes.at(gui::FontHuge - 1));
    }

    void pictureTableHasUniqueIdsInOrder()
    {
        const auto& table = gui::resourceTable();
        // Strictly rising ids already rule out duplicates; the set checks uniqueness on its own as
        // well.
        QCOMPARE(table.size(), static_cast<size_t>(104));
        std::set<gui::ResourceId> ids;
        gui::ResourceId previous = 0;
        for (const gui::ResourceEntry& entry : table) {
            QVERIFY(entry.id > previous);
            previous = entry.id;
            QVERIFY(ids.insert(entry.id).second);
            const QString name = QString::fromLatin1(entry.name);
            QVERIFY2(name.startsWith(QLatin1String("icons/")) || name.startsWith(QLatin1String("images/")), entry.name);
        }
    }

    void picturePaths_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("path");
        // Ids 0 and 4 give an empty path, and 300, 301 and 306 share one file, so paths are not
        // one per id.
        QTest::newRow("tray logo") << 1 << ":/icons/Logo-16.png";
        QTest::newRow("window logo") << 3 << ":/icons/Logo-32.png";
        QTest::newRow("no picture") << 0 << "";
        QTest::newRow("unregistered") << 4 << "";
        QTest::newRow("tray without a desk") << 33 << ":/icons/NoDesk-16.png";
        QTest::newRow("animation") << 50 << ":/icons/Working-32.gif";
        QTest::newRow("application icon") << 98 << ":/icons/pta.ico";
        QTest::newRow("button strip") << 138 << ":/icons/ButtonItemExpanded-16.png";
        QTest::newRow("banner") << 200 << ":/images/Banner.png";
        QTest::newRow("small standing") << 211 << ":/images/Postura-Standing-small.png";
        QTest::newRow("wizard start 300") << 300 << ":/images/ConfigurationWizardStart.png";
        QTest::newRow("wizard start 301") << 301 << ":/images/ConfigurationWizardStart.png";
        QTest::newRow("wizard start 306") << 306 << ":/images/ConfigurationWizardStart.png";
        QTest::newRow("reminder mask") << 412 << ":/images/WarningUpMask.png";
        QTest::newRow("too high") << 507 << ":/images/TakingTooHigh.png";
        QTest::newRow("key up") << 602 << ":/images/key-up.png";
    }

    void picturePaths()
    {
        QFETCH(int, id);
        QFETCH(QString, path);
        gui::initializeResources();
        QCOMPARE(gui::resourcePath(static_cast<gui::ResourceId>(id)), path);
    }

    void noPictureGivesNullPictures()
    {
        gui::initializeResources();
        QVERIFY(gui::pixmap(gui::ResourceNone).isNull());
        QVERIFY(gui::icon(gui::ResourceNone).isNull());
        QVERIFY(gui::pixmap(4).isNull());
    }

    void customFile_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QList<int>>("overridden");
        // A custom picture replaces an entry only when its name matches the table name exactly:
        // "logo-16" in lower case, another folder, or no folder at all replace nothing, while one
        // shared name replaces all of 300, 301 and 306.
        QTest::newRow("tray logo") << Files{{"icons/Logo-16.png", Qt::red}} << QList<int>{1};
        QTest::newRow("banner and key") << Files{{"images/Banner.png", Qt::red}, {"images/key-up.png", Qt::red}}
                                        << QList<int>{200, 602};
        QTest::newRow("shared start picture")
            << Files{{"images/ConfigurationWizardStart.png", Qt::red}} << QList<int>{300, 301, 306};
        QTest::newRow("other letter case") << Files{{"icons/logo-16.png", Qt::red}} << QList<int>{};
        QTest::newRow("other folders") << Files{{"pictures/Logo-16.png", Qt::red}, {"Banner.png", Qt::red}}
                                       << QList<int>{};
    }

    void customFile()
    {
        QFETCH(Files, files);
        QFETCH(QList<int>, overridden);
        writeCustomFile(files);
        gui::initializeResources();

        for (const gui::ResourceEntry& entry : gui::resourceTable()) {
            const bool custom = overridden.contains(entry.id);
            // Replaced pictures are looked up under :/custom; with the banner replaced, id 200
            // gives ":/custom/images/Banner.png" and id 1 stays ":/icons/Logo-16.png".
            const QString path = QStringLiteral("%1/%2").arg(custom ? ":/custom" : ":", QLatin1String(entry.name));
            QCOMPARE(gui::resourcePath(entry.id), path);
        }
        for (int id : overridden)
            QCOMPARE(gui::pixmap(static_cast<gui::ResourceId>(id)).toImage().pixelColor(0, 0), QColor(Qt::red));
    }

    void invalidCustomFileIsIgnored()
    {
        // Bytes that are not a compiled resource leave no custom resources and the built-in path,
        // and a warning naming the file is logged.
        m_install.writeFile(QStringLiteral("pta.qrc"), QByteArray("not a resource file"));
        support::LogCapture capture;
        gui::initializeResources();
        QVERIFY(gui::customResources().isEmpty());
        QCOMPARE(gui::resourcePath(gui::ResourceLogo16), QStringLiteral(":/icons/Logo-16.png"));
        QVERIFY(capture.contains(
            QStringLiteral("gui.Resources: The custom resource file %1 is not a compiled resource file; it is ignored.")
                .arg(m_install.filePath(QStringLiteral("pta.qrc")))));
    }

    void iconFromSeveralPictures()
    {
        // Three sizes in three colours: the icon made from the list offers each size, and a 21 x
        // 21 request gets the green picture, read at its centre.
        writeCustomFile(
            Files{{"icons/Logo-16.png", Qt::red}, {"icons/Logo-21.png", Qt::green}, {"icons/Logo-32.png", Qt::blue}});
        gui::initializeResources();
        const QIcon icon = gui::icon({gui::ResourceLogo16, gui::ResourceLogo21, gui::ResourceLogo32});
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(21, 21), QSize(32, 32)}));
        QCOMPARE(icon.pixmap(21, 21).toImage().pixelColor(10, 10), QColor(Qt::green));
    }
};

POSTURA_TEST_MAIN(TestRegistries)
#include "test_registries.moc"
