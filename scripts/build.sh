#!/bin/sh
# Installs what is missing, then configures and builds Postura into ./build (or $POSTURA_BUILD_DIR).
# Arguments name the targets to build (everything, tests and benchmarks included, without any).
# With POSTURA_BUILD_QUIET=1 the build's output is shown only when it fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
BUILD_DIR=${POSTURA_BUILD_DIR:-build}
JOBS=${POSTURA_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
TARGETS=""
for target in "$@"; do
    TARGETS="$TARGETS --target $target"
done
if [ "${POSTURA_BUILD_QUIET:-0}" != 1 ]; then
    # shellcheck disable=SC2086
    exec cmake --build "$BUILD_DIR" --parallel "$JOBS" $TARGETS -- --no-print-directory -s
fi
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
# shellcheck disable=SC2086
if ! cmake --build "$BUILD_DIR" --parallel "$JOBS" $TARGETS -- --no-print-directory -s >"$LOG" 2>&1; then
    cat "$LOG" >&2
    echo "error: the build failed (output above)" >&2
    exit 1
fi
