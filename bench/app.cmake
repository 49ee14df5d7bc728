# Idle cost of the running program: the built executable (or those named with --program) with the
# manual driver (offscreen, and in X11 and GNOME Wayland sessions of its own) and with a USB desk at
# rest behind the tests' hidapi shim, and the tray controller in process on the simulated desk cable.
postura_add_benchmark(bench_app SOURCES app/bench_app.cpp LIBS postura_test_controller_rig
                      postura_test_support_recorder Qt5::DBus)
target_compile_definitions(bench_app PRIVATE POSTURA_EXECUTABLE="$<TARGET_FILE:postura>"
                           POSTURA_DIST_DIR="${POSTURA_DIST_DIR}"
                           POSTURA_HIDAPI_SHIM="$<TARGET_FILE:postura_test_hidapi_shim>")
add_dependencies(bench_app postura postura_test_hidapi_shim)
