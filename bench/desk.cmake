postura_add_benchmark(bench_desk SOURCES desk/bench_desk.cpp common/StallMeter.cpp
                      LIBS postura_desk postura_test_support_desk)
