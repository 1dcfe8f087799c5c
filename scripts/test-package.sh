#!/bin/sh
# Builds the Debian package, checks its file list, installs it with dpkg and removes it again.
# Run as root (or with sudo) from anywhere; the release build goes to build/run.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh run
(cd build/run && rm -f vintor_*.deb && cpack -G DEB >/dev/null)
deb=$(ls build/run/vintor_*.deb)
echo "Пакет: $deb"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
missing=""
for file in ./usr/bin/Vintor ./usr/bin/CfgVintor ./usr/bin/vintor-bank ./usr/bin/vintor-session \
    ./usr/share/applications/vintor.desktop ./usr/share/applications/cfgvintor.desktop \
    ./usr/share/icons/hicolor/scalable/apps/vintor.svg \
    ./usr/share/icons/hicolor/scalable/apps/cfgvintor.svg \
    ./usr/share/xsessions/vintor-exam.desktop ./usr/share/man/man1/vintor-bank.1.gz; do
    printf '%s\n' "$listing" | grep -qxF "$file" || missing="$missing $file"
done
if [ -n "$missing" ]; then
    echo "В пакете нет файлов:$missing" >&2
    exit 1
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
trap '$SUDO dpkg -r vintor >/dev/null 2>&1 || true' EXIT
$SUDO dpkg -i "$deb"
/usr/bin/vintor-bank --help >/dev/null
man -w vintor-bank >/dev/null 2>&1 || test -f /usr/share/man/man1/vintor-bank.1.gz
$SUDO dpkg -r vintor
trap - EXIT
if [ -e /usr/bin/Vintor ] || [ -e /usr/bin/CfgVintor ] || [ -e /usr/share/xsessions/vintor-exam.desktop ]; then
    echo "После удаления пакета остались его файлы." >&2
    exit 1
fi
echo "Пакет устанавливается и удаляется."
