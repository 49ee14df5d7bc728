# One request whose answer runs past any real size, from the fake reporting server on loopback:
# the process's peak memory meanwhile (needs the test stand-in of the server).
if(TARGET postura_test_support_sync)
    postura_add_benchmark(bench_web_api SOURCES sync/bench_web_api.cpp LIBS postura_test_support_sync)
endif()
