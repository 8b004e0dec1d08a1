#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. The product is compiled optimised (some
# warnings, such as format truncation or uninitialised use, need the optimiser's range analysis
# and never show at -O0); the test programs stay at -O0, which halves their compile time.
# The quadtree's block pool steps aside under the sanitizers, so the geometry and coverage tests
# then run once more on a build without them, where the pool is live.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The libraries of src0, src1 and src2 must stay a graph without cycles: fail before building on an upward include.
python3 tools/check_layers.py
bash scripts/build.sh build/ci -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O2 -g1" \
  "-DCMAKE_C_FLAGS_DEBUG=-O2 -g1" -DSV_WERROR=ON -DSV_SANITIZE=ON -DSV_TESTS_UNOPTIMISED=ON
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
(cd build/ci && ctest --output-on-failure -j "$(nproc)" "$@")
cmake -S . -B build/pool -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O2 -g1" \
  "-DCMAKE_C_FLAGS_DEBUG=-O2 -g1" -DSV_WERROR=ON -DSV_TESTS_UNOPTIMISED=ON >/dev/null
cmake --build build/pool --target test_PMQT test_AgData -j "$(nproc)"
cd build/pool
ctest --output-on-failure -j "$(nproc)" -L 'geometry|agdata'
