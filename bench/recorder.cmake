# The recorder's cost per raw input event: through the listener alone, and from a private
# Xvfb's connection to the emitted signals (needs the test doubles, so only with tests built).
if(TARGET postura_test_support_recorder)
    pkg_check_modules(POSTURA_BENCH_XTST REQUIRED IMPORTED_TARGET xtst x11)
    postura_add_benchmark(bench_recorder SOURCES recorder/bench_recorder.cpp
        LIBS postura_recorder postura_test_support_recorder PkgConfig::POSTURA_BENCH_XTST)
endif()
