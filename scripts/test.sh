#!/bin/sh
# Installs, builds with the sanitizers and runs every test with CTest.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh test
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
