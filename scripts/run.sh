#!/bin/sh
# Installs, builds, and starts the station on the demonstration bank and database.
# Usage: scripts/run.sh [cfg]   (with an argument, the configuration tool starts instead)
# A second run only redoes what is missing.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh run

root=$(pwd -P)
demo="$root/.demo"
bank="$root/data/demo/"
database="$demo/mash.sqlite"
config=MashTest
password=1234
vintor_bank=build/run/tools/vintor-bank/vintor-bank

# The demonstration keeps its own registry store and "system.ini", so that the real ones
# are never touched.
export VINTOR_REGISTRY="$demo/registry.reg"
export VINTOR_WINDIR="$demo"
mkdir -p "$demo"

if [ ! -f "$database" ]; then
    echo "Создаётся демонстрационная база данных $database"
    rm -f "$database.new"
    if ! sqlite3 -bail "$database.new" < data/demo/mash.sql; then
        rm -f "$database.new"
        echo "Не удалось создать демонстрационную базу данных из data/demo/mash.sql." >&2
        exit 1
    fi
    mv "$database.new" "$database"
fi

# A value line of the registry store, with "\" and '"' escaped as the store writes them.
registry_line() {
    printf '"%s"="%s"\n' "$1" "$(printf '%s' "$2" | sed 's/\\/\\\\/g; s/"/\\"/g')"
}
if ! grep -qiF "$(registry_line QPath "$bank")" "$VINTOR_REGISTRY" 2>/dev/null ||
    ! grep -qiF "$(registry_line DBAlias "$database")" "$VINTOR_REGISTRY" 2>/dev/null; then
    echo "Записывается демонстрационная конфигурация \"$config\" в $VINTOR_REGISTRY"
    if ! "$vintor_bank" --config "$config" config set "QPath=$bank" "DBAlias=$database"; then
        echo "Не удалось записать демонстрационную конфигурацию \"$config\"." >&2
        exit 1
    fi
fi

# The demonstration's password unlocks the examinee row of "Выбор билета" and guards the end of
# the station. It is kept only as a digest, in the demonstration's own store.
if ! printf '%s\n' "$password" | "$vintor_bank" --config "$config" config check-password; then
    echo "Задаётся пароль демонстрационной конфигурации: $password"
    if ! printf '%s\n' "$password" | "$vintor_bank" --config "$config" config set-password; then
        echo "Не удалось задать пароль демонстрационной конфигурации \"$config\"." >&2
        exit 1
    fi
fi

program=build/run/station/Vintor
if [ $# -gt 0 ]; then
    program=build/run/cfgtool/CfgVintor
    if [ ! -x "$program" ]; then
        echo "Программы настройки CfgVintor пока нет ($program не найдена)." >&2
        exit 1
    fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Нет графического экрана (переменные DISPLAY и WAYLAND_DISPLAY пусты)." >&2
    echo "Демонстрация подготовлена в $demo; запустите scripts/run.sh в графическом сеансе." >&2
    exit 1
fi

exec "$program" "$config"
