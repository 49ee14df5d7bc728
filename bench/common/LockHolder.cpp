/*
 * Takes and holds an SQLite lock on a data file from a second process: LockHolder starts this same
 * executable again with the hold-lock option, the path and the mode, and waits for it to print
 * "locked". The child begins a transaction in that mode, prints "locked" and blocks reading its
 * input. Closing that input in release ends the child's read loop, and the child then rolls the
 * transaction back.
 */
#include "common/LockHolder.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstring>
#include <iostream>
#include <string>

namespace bench {

bool isHoldLockCall(int argc, char** argv)
{
    // Four arguments: the program, the option, the path and the mode.
    return argc == 4 && std::strcmp(argv[1], kHoldLockOption) == 0;
}

int holdLock(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[2]));
    QSqlQuery query(db);
    // Exits without printing "locked", so the parent's m_locked stays false.
    if (!db.open() || !query.exec(QStringLiteral("BEGIN %1").arg(QString::fromLatin1(argv[3]))))
        return 1;
    std::cout << "locked" << std::endl;
    std::string line;
    // Returns only at end of input, which release causes by closing the write channel.
    while (std::getline(std::cin, line)) {
    }
    query.exec(QStringLiteral("ROLLBACK"));
    return 0;
}

LockHolder::LockHolder(const QString& path, const QString& mode)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {QLatin1String(kHoldLockOption), path, mode});
    // Each wait gives up after 10 s without output, and it also ends if the child exits, leaving
    // m_locked false.
    while (m_process.waitForReadyRead(10000)) {
        if (m_process.readAll().contains("locked")) {
            m_locked = true;
            break;
        }
    }
}

LockHolder::~LockHolder()
{
    release();
}

void LockHolder::release()
{
    // Makes a second call, such as the destructor's after an explicit release, do nothing.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

} // namespace bench
