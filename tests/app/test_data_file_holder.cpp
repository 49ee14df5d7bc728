// Holds a data file the way another program can: an exclusive transaction that keeps every other
// connection out, readers too. Says "held" on standard output once the hold is taken and lets go
// when its standard input ends.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATAFILE\n", argv[0]);
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    QSqlQuery begin(db);
    if (!db.open() || !begin.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        std::fprintf(stderr, "%s\n", qPrintable(begin.lastError().text()));
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return 0;
}
