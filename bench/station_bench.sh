#!/bin/sh
# Builds the station benchmark in release form and runs it under a headless X server.
# Usage: bench/station_bench.sh [BANK_DIRECTORY]   (the 100,000-question bank is made there once)
set -eu
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVINTOR_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target station_bench
bank=${1:-$build/station-bench-bank}
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/station_bench" "$bank"
