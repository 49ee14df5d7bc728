#pragma once

#include "gui/Application.h"
#include "support/TestHome.h"

#include <benchmark/benchmark.h>

namespace bench {

// The main of a benchmark that runs the program's windows in process: the offscreen platform, a
// private home and the program's application object.
inline int runProgramBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("POSTURA_DIST_DIR"))
        qputenv("POSTURA_DIST_DIR", POSTURA_DIST_DIR);
    support::TestHome home;
    gui::Application application(argc, argv);
    support::setApplicationIdentity();
    application.parseCommandLine({QStringLiteral("postura")});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
