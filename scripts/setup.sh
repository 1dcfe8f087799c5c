#!/bin/sh
# Installs what the project needs (Debian packages only) and builds it into build/$1.
# Usage: scripts/setup.sh test|run. A second run installs and rebuilds only what is missing.
set -eu
cd "$(dirname "$0")/.."
kind=${1:-run}

PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc
libqt6sql6-psql postgresql-15 libsodium-dev help2man dpkg-dev libgtest-dev libgmock-dev xvfb
xauth sqlite3 fonts-dejavu-core fonts-liberation2 qt6-translations-l10n unrtf poppler-utils"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

if [ "$kind" = test ]; then
    flags="-DCMAKE_BUILD_TYPE=Debug -DVINTOR_SANITIZE=ON -DVINTOR_WERROR=ON"
else
    flags="-DCMAKE_BUILD_TYPE=Release -DVINTOR_TESTS=OFF"
fi
cmake -S . -B "build/$kind" -G Ninja $flags
cmake --build "build/$kind" -j "$(nproc)"
