#!/bin/sh
# Installs what is missing, builds Postura and starts it on the current display.
set -eu
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "postura: no graphical display (DISPLAY is not set); start it from a desktop session." >&2
    exit 2
fi
./scripts/build.sh
exec "${POSTURA_BUILD_DIR:-build}/bin/postura" "$@"
