#pragma once

#include "support/TestHome.h"
#include "support/recorder/PrivateDisplay.h"

#include <QApplication>
#include <QtTest>

#include <functional>

namespace support {

// Why the tests of this executable have no private X display (for QSKIP); empty when they have.
inline QString& noDisplayReason()
{
    static QString reason;
    return reason;
}

// The private display's name (":N"), for a test that opens a connection of its own to it.
inline QByteArray& displayName()
{
    static QByteArray name;
    return name;
}

// Like POSTURA_TEST_MAIN, on a private X server started before the application object, so that
// Qt's X11 platform is the one used. Without a server the tests run on and skip by
// noDisplayReason. ready, when given, runs once the server is up (to start a window manager on
// it, say) and returns why the display cannot serve, or nothing.
template <typename Test, typename App = QApplication>
int runOnPrivateDisplay(int argc, char** argv, const QStringList& serverArguments = {},
                        const std::function<QString()>& ready = {})
{
    TestHome home;
    PrivateDisplay display;
    QString reason;
    if (display.start(&reason, serverArguments)) {
        displayName() = display.name();
        qputenv("DISPLAY", display.name());
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (ready)
            noDisplayReason() = ready();
    } else {
        noDisplayReason() = reason.isEmpty() ? QStringLiteral("No private X server.") : reason;
    }
    App app(argc, argv);
    setApplicationIdentity();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    Test tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

} // namespace support
