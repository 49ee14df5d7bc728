// Pushes a data file to a collection folder as the network-folder synchronisation does, in a
// process of its own that a test can limit, trace or kill. Says on standard output how much
// address space it took before the push ("size <bytes>"), then "pushed" or the push's error.
#include "data/Initialize.h"
#include "support/ProcessFaults.h"
#include "sync/FileCopy.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATAFILE TARGET\n", argv[0]);
        return 2;
    }
    data::initialize();
    std::printf("size %lld\n", support::addressSpaceOf(QCoreApplication::applicationPid()));
    std::fflush(stdout);
    QString error;
    if (!sync::file::pushDataFile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    std::puts("pushed");
    return 0;
}
