postura_add_benchmark(bench_state_machine SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/state/bench_machine.cpp LIBS postura_state)
