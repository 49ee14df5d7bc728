#pragma once

// The app tests' common ground: ending the built program the way a user does from a shell.

#include <QProcess>
#include <QTest>

namespace apptest {

// A bound for a step that takes a moment on an idle machine: only a step that never comes meets it,
// not one that a loaded machine makes slow.
constexpr int kStepMs = 120000;

// "postura -q" in the running program's environment: the program ends in order.
// Runs "postura -q", which tells the running instance to quit and ends at once with 0.
inline void askToQuit(const QProcessEnvironment& environment)
{
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(POSTURA_EXECUTABLE), {QStringLiteral("-q")});
    QVERIFY(second.waitForFinished(kStepMs));
    QCOMPARE(second.exitCode(), 0);
}

inline void quit(const QProcessEnvironment& environment, QProcess& program)
{
    askToQuit(environment);
    QVERIFY(program.waitForFinished(kStepMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace apptest
