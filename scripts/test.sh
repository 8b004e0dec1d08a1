#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. The product is also built optimised with
# warnings as errors, since some warnings (format truncation, uninitialised use) need the
# optimiser's range analysis and never show at -O0.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The core's libraries must stay a graph without cycles: fail before building on an upward include.
python3 tools/check_layers.py
bash scripts/build.sh build/ci -DCMAKE_BUILD_TYPE=Debug -DSV_WERROR=ON -DSV_SANITIZE=ON
bash scripts/build.sh build/opt -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSV_WERROR=ON \
  -DSV_BUILD_TESTS=OFF -DSV_BUILD_BENCH=OFF
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
cd build/ci
ctest --output-on-failure -j "$(nproc)" "$@"
