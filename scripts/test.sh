#!/bin/sh
# Installs what is missing, builds Postura with its tests and runs every test headless.
# GUI tests use Qt's offscreen platform; tests that need real X11 start a private Xvfb.
set -eu
cd "$(dirname "$0")/.."
./scripts/build.sh
BUILD_DIR=${POSTURA_BUILD_DIR:-build}
JOBS=${POSTURA_JOBS:-$(nproc 2>/dev/null || echo 2)}
unset DISPLAY WAYLAND_DISPLAY
cd "$BUILD_DIR"
exec ctest --output-on-failure --parallel "$JOBS" "$@"
