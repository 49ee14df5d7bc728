# Start-up of the built program on a private X display: time to the tray icon, resident memory.
find_package(X11 QUIET)
if(X11_FOUND)
    postura_add_benchmark(bench_startup SOURCES gui/bench_startup.cpp LIBS ${X11_LIBRARIES})
    target_include_directories(bench_startup PRIVATE ${X11_INCLUDE_DIR})
    target_compile_definitions(bench_startup PRIVATE POSTURA_EXECUTABLE="$<TARGET_FILE:postura>")
    add_dependencies(bench_startup postura postura_translations)
endif()
# The main window on a year of use: the longest GUI-thread stall while it is made and opened, and
# while the statistics page changes its period, and opening and quitting while another process holds
# the data file (needs the controller's test rig).
if(TARGET postura_test_controller_rig)
    postura_add_benchmark(bench_main_window SOURCES gui/bench_main_window.cpp common/StallMeter.cpp
        common/YearFile.cpp common/LockHolder.cpp LIBS postura_test_controller_rig Qt5::Sql)
endif()
# The logs page on a 300 MiB log: the time of "Open" and "Send to support" and how far each
# raises the resident memory.
postura_add_benchmark(bench_logs SOURCES gui/bench_logs.cpp LIBS postura_gui postura_test_support)
