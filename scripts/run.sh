#!/bin/sh
# Installs, builds, and starts the station on the demonstration bank and database.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh run
