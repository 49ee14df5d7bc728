#!/bin/sh
# Installs what is missing, builds the program and the files beside it (not the tests), and starts
# it on the current display. A build with nothing to do is silent.
set -eu
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "postura: no graphical display (DISPLAY is not set); it runs only in a graphical desktop session." >&2
    exit 2
fi
BUILD_DIR=${POSTURA_BUILD_DIR:-build}
if [ ! -x "$BUILD_DIR/bin/postura" ]; then
    echo "Building Postura; the first build takes a few minutes."
fi
POSTURA_BUILD_QUIET=1 ./scripts/build.sh postura postura_translations
exec "$BUILD_DIR/bin/postura" "$@"
