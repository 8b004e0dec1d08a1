#!/usr/bin/env bash
# Installs what is missing, builds, and runs the console program on the simulated board.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSV_BUILD_TESTS=OFF -DSV_BUILD_BENCH=OFF
export SVFAM_STDOUT_CONSOLE=${SVFAM_STDOUT_CONSOLE:-yes}
exec build/run/quenmark/quenmark "$@"
