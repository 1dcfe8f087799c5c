#!/bin/sh
# Checks that includes run one way through the layers: a file includes only headers of its own
# folder and of the layers below it, base/, platform/ and core/ include nothing of Qt, and
# db/DbConnection.h stays private to db/; outside the tests every include names its folder. Prints every offending line; fails when there is one.
set -u
cd "${1:-$(dirname "$0")/../..}"

# The layers a folder may include from.
allowed() {
    case $1 in
    base) echo "base" ;;
    platform) echo "base platform" ;;
    core) echo "base platform core" ;;
    db) echo "base platform core db" ;;
    gui) echo "base platform core db gui" ;;
    station) echo "base platform core db gui station" ;;
    cfgtool) echo "base platform core db gui cfgtool" ;;
    tools) echo "base platform core db tools" ;;
    bench) echo "base platform core db gui station bench support" ;;
    tests/cfgtool) echo "base platform core db gui cfgtool support" ;;
    tests/*) echo "base platform core db gui station tools support" ;;
    esac
}

status=0
report=$(mktemp)
for folder in base platform core db gui station cfgtool tools bench tests/*; do
    [ -d "$folder" ] || continue
    layers=$(allowed "$folder")
    for file in $(find "$folder" -name '*.h' -o -name '*.cpp'); do
        grep -n '^#include "[^"]*/' "$file" | while IFS= read -r line; do
            target=$(printf '%s' "$line" | sed 's/.*#include "\([^"]*\)".*/\1/')
            top=${target%%/*}
            ok=no
            for layer in $layers; do [ "$top" = "$layer" ] && ok=yes; done
            [ "$target" = db/DbConnection.h ] && [ "$folder" != db ] && ok=no
            [ $ok = yes ] || echo "$file:$line"
        done
        case $folder in
        base | platform | core) grep -n '^#include <Q' "$file" | sed "s|^|$file:|" ;;
        esac
        # Outside the tests every include names its folder.
        case $folder in
        tests/*) ;;
        *) grep -n '^#include "[^/"]*"' "$file" | sed "s|^|$file:|" ;;
        esac
    done
done >"$report"
if [ -s "$report" ]; then
    echo "Includes against the direction of the layers:"
    cat "$report"
    status=1
fi
rm -f "$report"
exit $status
