# One request whose answer runs past any real size, from the fake reporting server on loopback:
# the process's peak memory meanwhile (needs the test stand-in of the server).
if(TARGET postura_test_support_sync)
    postura_add_benchmark(bench_web_api SOURCES sync/bench_web_api.cpp LIBS postura_test_support_sync)
endif()

# A push that takes in a collected file of several hundred MB: the peak memory meanwhile.
postura_add_benchmark(bench_collected_push SOURCES sync/bench_collected_push.cpp LIBS postura_sync Qt5::Sql)
