# Idle cost of the running program: the built executable with the manual driver (offscreen, and in
# X11 and GNOME Wayland sessions of its own), and the tray controller in process on the simulated
# desk cable.
postura_add_benchmark(bench_app SOURCES app/bench_app.cpp LIBS postura_test_controller_rig
                      postura_test_support_recorder Qt5::DBus)
target_compile_definitions(bench_app PRIVATE POSTURA_EXECUTABLE="$<TARGET_FILE:postura>"
                           POSTURA_DIST_DIR="${POSTURA_DIST_DIR}")
add_dependencies(bench_app postura)
