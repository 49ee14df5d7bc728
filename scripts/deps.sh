#!/bin/sh
# Installs the Debian 12 packages Postura needs to build, run and test.
# Idempotent: quiet and quick when everything is already present.
set -eu

PACKAGES="build-essential cmake pkg-config clang-format
qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite libsqlite3-dev libqt5svg5-dev
qttools5-dev qttools5-dev-tools
libhidapi-dev libx11-dev libxi-dev libxtst-dev
xvfb xauth tzdata fonts-dejavu-core libbenchmark-dev
trayer x11-utils xdg-utils qtbase5-private-dev python3 xcompmgr
xdotool dbus-daemon dbus-bin at-spi2-core python3-pyatspi strace openbox
mutter bindfs fuse3 dex desktop-file-utils bubblewrap qtwayland5 libqt5x11extras5-dev libglib2.0-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "error: missing packages:$missing; run this script as root or install sudo" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
