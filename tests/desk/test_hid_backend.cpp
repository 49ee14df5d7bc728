/*
 * Exercises the hidraw platform layer on the host with no desk attached. It covers DevNodeWatch on
 * a temporary folder, HidapiBus's mapping from errno to HidOpenError, and its open results for
 * missing, non-HID and unreadable files. It also covers the enumeration of real devices and the
 * shipped udev rule. The rule is checked against the Linak driver's vendor and product ids, so the
 * rule and the driver must change together.
 */
#include "desk/driver/Linak.h"
#include "platform/hid/HidWatch.h"
#include "platform/hid/HidapiBus.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using platform::HidOpenError;

// Registered so HidOpenError can be a data column and a QFETCH type.
Q_DECLARE_METATYPE(platform::HidOpenError)

// The hidraw backend on this machine, without any desk attached.
class TestHidBackend : public QObject
{
    Q_OBJECT

private slots:
    // The device folder's watch reports a hidraw node that is made, given the rights the udev rule
    // sets, or removed; other nodes say nothing.
    void devNodeWatchReportsHidNodes()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        platform::DevNodeWatch watch(folder.path());
        QVERIFY(watch.isWatching());
        QSignalSpy changed(&watch, &platform::HidWatch::devicesChanged);
        const QString node = folder.filePath(QStringLiteral("hidraw7"));

        // Each step writes a non-hidraw file first, named from the current count so it is new each
        // time. It then applies the change and waits up to 30 s for a signal. The exact +1 check
        // shows the ttyS file raised none and the change raised exactly one.
        const auto step = [&](const std::function<void()>& change) {
            // A node of another kind first: had it been reported, the count would show it.
            QFile other(folder.filePath(QStringLiteral("ttyS%1").arg(changed.count())));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.close();
            const int before = changed.count();
            change();
            QTRY_VERIFY_WITH_TIMEOUT(changed.count() > before, 30000);
            QCOMPARE(changed.count(), before + 1);
        };
        step([&] {
            QFile file(node);
            QVERIFY(file.open(QIODevice::WriteOnly));
        });
        // The node already exists; only its mode changes, so an attribute change alone must be
        // reported.
        step([&] { QCOMPARE(::chmod(QFile::encodeName(node).constData(), 0660), 0); });
        step([&] { QVERIFY(QFile::remove(node)); });
    }

    // A folder that cannot be watched leaves isWatching false instead of failing.
    void devNodeWatchWithoutFolderDoesNotWatch()
    {
        platform::DevNodeWatch watch(QStringLiteral("/nonexistent-postura-folder"));
        QVERIFY(!watch.isWatching());
    }

    void classifiesOpenErrors_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<HidOpenError>("kind");
        // Two errnos map to each of PermissionDenied and NotFound; EIO, which has no kind of its
        // own, maps to Other.
        QTest::newRow("EACCES") << EACCES << HidOpenError::PermissionDenied;
        QTest::newRow("EPERM") << EPERM << HidOpenError::PermissionDenied;
        QTest::newRow("ENOENT") << ENOENT << HidOpenError::NotFound;
        QTest::newRow("ENODEV") << ENODEV << HidOpenError::NotFound;
        QTest::newRow("EBUSY") << EBUSY << HidOpenError::Busy;
        QTest::newRow("EIO") << EIO << HidOpenError::Other;
    }

    void classifiesOpenErrors()
    {
        QFETCH(int, error);
        QFETCH(HidOpenError, kind);
        QCOMPARE(platform::HidapiBus::classifyOpenError(error), kind);
    }

    void openFailures()
    {
        platform::HidapiBus bus;
        QTemporaryDir dir;
        // The path is in an empty temporary folder, so the expected result is no device, NotFound
        // and a non-empty message.
        const platform::HidOpenResult missing = bus.open(dir.filePath(QStringLiteral("hidraw99")));
        QVERIFY(!missing.device);
        QCOMPARE(missing.error, HidOpenError::NotFound);
        QVERIFY(!missing.message.isEmpty());

        // A file that opens but is no hidraw node.
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The file exists and opens, so the failure is Other, not NotFound.
        const platform::HidOpenResult notHid = bus.open(plain);
        QVERIFY(!notHid.device);
        QCOMPARE(notHid.error, HidOpenError::Other);

        // Root ignores file modes, so the permission check below could not fail there.
        if (geteuid() == 0)
            QSKIP("root opens any file");
        // Owner read only leaves the file unwritable, and the test expects PermissionDenied.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
        QCOMPARE(bus.open(plain).error, HidOpenError::PermissionDenied);
    }

    void enumeratesEachPathOnce()
    {
        // With no HID devices the loop never runs and the test passes; a duplicate path is printed
        // in the failure message.
        platform::HidapiBus bus;
        QSet<QString> paths;
        for (const platform::HidDeviceInfo& device : bus.enumerate()) {
            QVERIFY(!device.path.isEmpty());
            QVERIFY2(!paths.contains(device.path), qPrintable(device.path));
            paths.insert(device.path);
        }
    }

    // The shipped rule must name the very cable the driver looks for.
    void udevRuleNamesTheCable()
    {
        QFile rule(support::distFolder() + QStringLiteral("/70-postura-desk.rules"));
        QVERIFY(rule.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(rule.readAll());
        // Ids are printed as four lowercase hex digits with leading zeros, so a product id of 2
        // becomes 0002. The whole line must appear verbatim as one line of the file.
        const QString line =
            QStringLiteral(R"(KERNEL=="hidraw*", ATTRS{idVendor}=="%1", ATTRS{idProduct}=="%2", TAG+="uaccess")")
                .arg(desk::driver::Linak::kVendorId, 4, 16, QLatin1Char('0'))
                .arg(desk::driver::Linak::kProductId, 4, 16, QLatin1Char('0'));
        QVERIFY2(text.split(QLatin1Char('\n')).contains(line), qPrintable(line));
    }
};

POSTURA_TEST_CORE_MAIN(TestHidBackend)
#include "test_hid_backend.moc"
