#!/bin/sh
# Rebuilds the demonstration bank in data/demo/ from the UTF-8 sources beside this script.
#   data/demo/.source/make-demo.sh PATH/TO/vintor-bank
# Each THEME.txt holds the theme's questions: a line "@N" starts question N.tmq, the lines
# after it are the file's lines 2 onward (line 1, "Текст", is added). The files are written
# in Windows-1251 with CR LF; count files, pictures and one scrambled file are added.
set -eu

vintor_bank=$(realpath "${1:?usage: make-demo.sh PATH/TO/vintor-bank}")
source_dir=$(cd "$(dirname "$0")" && pwd)
bank=$(dirname "$source_dir")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for text in "$source_dir"/*.txt; do
    theme=$(basename "$text" .txt)
    rm -rf "${bank:?}/$theme"
    mkdir -p "$bank/$theme"
    # Split into one UTF-8 file per question, dropping the empty lines before the next "@".
    awk -v dir="$work" '
        /^@[0-9]+$/ { flush(); name = dir "/" substr($0, 2) ".tmq"; n = 0; next }
        { lines[++n] = $0 }
        function flush(   i, last) {
            if (name == "") return
            last = n
            while (last > 0 && lines[last] == "") last--
            printf "Текст\r\n" > name
            for (i = 1; i <= last; i++) printf "%s\r\n", lines[i] > name
            close(name)
        }
        END { flush() }
    ' "$text"
    for question in "$work"/*.tmq; do
        iconv -f UTF-8 -t CP1251 "$question" > "$bank/$theme/$(basename "$question")"
    done
    rm -f "$work"/*.tmq
done

# How many questions each theme gives to a ticket (a theme without a count file gives 1).
: > "$bank/Сигналы/3.num"
: > "$bank/Тормоза/3.num"
: > "$bank/Безопасность движения/2.num"

# Pictures, drawn with Qt.
c++ -std=c++17 -fPIC -o "$work/draw-pictures" "$source_dir/draw-pictures.cpp" \
    $(pkg-config --cflags --libs Qt6Gui)
"$work/draw-pictures" "$bank"

# One question is kept scrambled, to show that both forms are read.
"$vintor_bank" scramble "$bank/Тормоза/5.tmq"
