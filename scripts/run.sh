#!/bin/sh
# Installs what is missing, builds the program and the files beside it (not the tests), and starts
# it on the current display. The build says nothing unless it fails.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh

# The program's own display check, made before a build that would be of no use: the platforms Qt
# tries ("-platform", else QT_QPA_PLATFORM, else xcb), the first that is reachable wins, and the
# first one's reason is told.
platforms=${QT_QPA_PLATFORM:-}
previous=""
for argument in "$@"; do
    [ "$previous" = "-platform" ] && platforms=$argument
    previous=$argument
done
[ -n "$platforms" ] || platforms=xcb
reason=""
needs_xwayland=no
reached=no
IFS=';'
for platform in $platforms; do
    platform=${platform%%:*}
    [ -n "$platform" ] || continue
    why=""
    case $platform in
    xcb)
        if [ -z "${DISPLAY:-}" ] && { [ -n "${WAYLAND_DISPLAY:-}" ] || [ "${XDG_SESSION_TYPE:-}" = wayland ]; }; then
            why="this Wayland session has no Xwayland (DISPLAY is not set)"
            [ -n "$reason" ] || needs_xwayland=yes
        elif [ -z "${DISPLAY:-}" ]; then
            why="no graphical display (DISPLAY is not set)"
        elif ! xdpyinfo >/dev/null 2>&1; then
            why="the graphical display $DISPLAY cannot be reached"
        fi
        ;;
    wayland*)
        socket=${WAYLAND_DISPLAY:-wayland-0}
        case $socket in
        /*) ;;
        *) socket="${XDG_RUNTIME_DIR:-}/$socket" ;;
        esac
        [ -e "$socket" ] || why="no Wayland display ($socket does not exist)"
        ;;
    esac
    if [ -z "$why" ]; then
        reached=yes
        break
    fi
    [ -n "$reason" ] || reason=$why
done
unset IFS
if [ "$reached" = no ] && [ "$needs_xwayland" = yes ]; then
    echo "postura: $reason; it runs through Xwayland, which the desktop starts when it is installed (Debian's package \"xwayland\")." >&2
    exit 2
elif [ "$reached" = no ]; then
    echo "postura: $reason; it runs only in a graphical desktop session." >&2
    exit 2
fi

BUILD_DIR=${POSTURA_BUILD_DIR:-build}
POSTURA_BUILD_QUIET=1 ./scripts/build.sh postura postura_translations
exec "$BUILD_DIR/bin/postura" "$@"
