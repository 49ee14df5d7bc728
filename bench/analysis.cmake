# A persist after six minutes of dense activity, the recomputation of one busy day, and a persist
# while another process holds the data file locked (needs the test doubles for the private home,
# install folder and clock, so only with tests built).
if(TARGET postura_test_support_analysis)
    postura_add_benchmark(bench_analysis SOURCES analysis/bench_analysis.cpp common/StallMeter.cpp common/LockHolder.cpp
        LIBS postura_analysis postura_test_support_analysis Qt5::Sql)
endif()
