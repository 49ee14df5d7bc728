#!/bin/sh
# Installs what is missing, then configures and builds Postura into ./build (or $POSTURA_BUILD_DIR).
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
BUILD_DIR=${POSTURA_BUILD_DIR:-build}
JOBS=${POSTURA_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$JOBS" -- --no-print-directory -s
