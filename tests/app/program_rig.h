#pragma once

// The app tests' common ground: ending the built program the way a user does from a shell.

#include <QProcess>
#include <QTest>

namespace apptest {

// "postura -q" in the running program's environment: the program ends in order.
// Runs "postura -q", which tells the running instance to quit and ends at once with 0.
inline void askToQuit(const QProcessEnvironment& environment)
{
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
}

inline void quit(const QProcessEnvironment& environment, QProcess& program)
{
    askToQuit(environment);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace apptest
