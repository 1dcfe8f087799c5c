#!/bin/sh
# Cross-builds the parts without Qt (base, platform, core, vintor-bank and their tests) for
# 64-bit Windows with MinGW-w64 and runs every test under Wine, in a fresh Wine prefix inside
# the build tree. Debian packages only: libsodium is built from its Debian source package and
# GoogleTest from Debian's sources; libsodium is kept in build/windows/deps, so a second run
# does not build it again. A failing test fails the script.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
build=$top/build/windows
deps=$build/deps
sodium=$deps/libsodium

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
updated=""
apt_update() {
    if [ -z "$updated" ]; then
        $SUDO apt-get update
        updated=yes
    fi
}

PACKAGES="cmake ninja-build make pkg-config dpkg-dev autoconf automake libtool googletest
g++-mingw-w64-x86-64-posix wine64"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt_update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

# deb-src entries beside the system's own deb entries of this release, so that apt-get source
# finds the source package of the same suite.
add_source_entries() {
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        case $file in */vintor-deb-src.sources) continue ;; esac
        awk -v suite="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*/ && index($0, suite) &&
            !/(^|\n)Enabled: *no/ {
                sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
    done | $SUDO tee /etc/apt/sources.list.d/vintor-deb-src.sources >/dev/null
    lines=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk -v suite="$codename" '$1 == "deb" && index($0, " " suite) { $1 = "deb-src"; print }')
    if [ -n "$lines" ]; then
        echo "$lines" | $SUDO tee /etc/apt/sources.list.d/vintor-deb-src.list >/dev/null
    fi
}

has_sodium_source() {
    apt-cache showsrc libsodium 2>/dev/null | grep -q '^Package: libsodium'
}

if [ ! -f "$sodium/lib/libsodium.a" ]; then
    if ! has_sodium_source; then
        apt_update
        if ! has_sodium_source; then
            add_source_entries
            $SUDO apt-get update
            updated=yes
        fi
    fi
    rm -rf "$deps/src" "$sodium"
    mkdir -p "$deps/src"
    (cd "$deps/src" && apt-get source --only-source libsodium)
    src=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libsodium-*' | head -n 1)
    log=$deps/libsodium-build.log
    # The Debian source holds no generated configure script: it is made as Debian's build does.
    if ! (
        cd "$src" &&
            autoreconf -fi &&
            ./configure --host=x86_64-w64-mingw32 --prefix="$sodium" --disable-shared \
                --enable-static --disable-dependency-tracking CC=x86_64-w64-mingw32-gcc-posix &&
            make -j "$(nproc)" &&
            make install
    ) >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "test-windows: libsodium did not build for Windows (whole log: $log)" >&2
        exit 1
    fi
    rm -rf "$deps/src"
fi

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)

export PKG_CONFIG_LIBDIR="$sodium/lib/pkgconfig"
unset PKG_CONFIG_PATH
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DVINTOR_WINDOWS_PREFIX="$sodium" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" \
    -DVINTOR_QT=OFF -DVINTOR_WERROR=ON -DVINTOR_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build "$build" -j "$(nproc)"

# A fresh Wine prefix for every run: nothing a previous run left in Wine's registry counts.
# No window may open: Wine's own messages are off and the Mono and Gecko installers, which
# would ask on the screen, are never started. Arguments reach Windows programs as UTF-8.
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY="" LC_ALL=C.UTF-8
rm -rf "$WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

# Each test executable under Wine (CTest runs them through the emulator named above). Now and
# then Wine's server drops a starting program ("wine client error ... Connection reset by
# peer") before any test code runs; then the failed tests run again, at most twice. Any other
# failure fails the script at once.
selection="-j $(nproc)"
for attempt in 1 2 3; do
    ctest --test-dir "$build" --output-on-failure $selection && break
    if [ "$attempt" -eq 3 ] ||
        ! grep -q '^wine client error' "$build/Testing/Temporary/LastTest.log"; then
        exit 1
    fi
    echo "test-windows: Wine dropped a test program at its start; the failed tests run again" >&2
    selection=--rerun-failed
done

# vintor-bank on Wine's own registry: a configuration set and shown, then exported by regedit
# with the values the configuration store wrote.
check() {
    if ! grep -qxF -- "$2" "$1"; then
        echo "test-windows: $1 lacks the line: $2" >&2
        exit 1
    fi
}
cd "$build"
rm -f config-show.txt config.reg config-export.reg
"$wine" tools/vintor-bank/vintor-bank.exe --config "Проверка" config set AnsTime=30 \
    'QPath=C:\Вопросы\' 'MashTable=Машинисты цеха'
"$wine" tools/vintor-bank/vintor-bank.exe --config "Проверка" config show | tr -d '\r' \
    >config-show.txt
check config-show.txt 'AnsTime=30'
check config-show.txt 'QPath=C:\Вопросы\'
"$wine" regedit /E config.reg 'HKEY_LOCAL_MACHINE\Software\Tolvar Software\Проверка\Config'
iconv -f UTF-16 -t UTF-8 config.reg | tr -d '\r' >config-export.reg
check config-export.reg '"AnsTime"=dword:0000001e'
check config-export.reg '"QPath"="C:\\Вопросы\\"'
check config-export.reg '"MashTable"="Машинисты цеха"'
# "config set" writes the fields it names and no other.
if grep -q '^"MaxInvalid"=' config-export.reg; then
    echo "test-windows: config-export.reg holds MaxInvalid, which config set was not given" >&2
    exit 1
fi
echo "test-windows: vintor-bank set and showed a configuration in Wine's registry; regedit exported it"
