# Start-up of the built program on a private X display: time to the tray icon, resident memory.
find_package(X11 QUIET)
if(X11_FOUND)
    postura_add_benchmark(bench_startup SOURCES gui/bench_startup.cpp LIBS ${X11_LIBRARIES})
    target_include_directories(bench_startup PRIVATE ${X11_INCLUDE_DIR})
    target_compile_definitions(bench_startup PRIVATE POSTURA_EXECUTABLE="$<TARGET_FILE:postura>")
    add_dependencies(bench_startup postura postura_translations)
endif()
