#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. The product is compiled optimised (some
# warnings, such as format truncation or uninitialised use, need the optimiser's range analysis
# and never show at -O0); the test programs stay at -O0, which halves their compile time.
# The quadtree's block pool steps aside under the sanitizers, so the geometry and coverage tests
# then run once more on a build without them, where the pool is live.
set -euo pipefail
cd "$(dirname "$0")/.."
# The whole run's time, on a line of its own after the last summary, pass or fail; a pool build
# still running in the background goes with the run.
pool_build=
finish() {
  if [ -n "$pool_build" ]; then kill -- "-$pool_build" 2>/dev/null || true; fi
  printf "\nTotal time: %d min %02d s\n" $((SECONDS / 60)) $((SECONDS % 60))
}
trap finish EXIT
bash scripts/setup.sh
# The libraries of src0, src1 and src2 must stay a graph without cycles: fail before building on an upward include.
python3 tools/check_layers.py
# The pool build compiles at the lowest priority from the start, beside the sanitized build and its
# tests: it takes only the cores they leave idle (the last long links, cases waiting on a process or
# running alone), and is mostly done when they end. Its own process group (job control for the
# start), so that it can be stopped; the same session, for the priority to count.
mkdir -p build/pool
cmake -S . -B build/pool -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O2 -g1" \
  "-DCMAKE_C_FLAGS_DEBUG=-O2 -g1" -DSV_WERROR=ON -DSV_TESTS_UNOPTIMISED=ON -DSV_BUILD_BENCH=OFF -DSV_UNITY=ON >/dev/null
# After it, every program of the run command built file by file, as the run command builds them,
# where the batches below would hide a file that does not include what it uses; unoptimised and
# without debugging data, which finding such a fault does not need.
set -m
{
  nice -n 19 cmake --build build/pool --target test_PMQT test_AgData -j "$(nproc)" &&
    nice -n 19 bash scripts/build.sh build/files -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g0" \
      "-DCMAKE_C_FLAGS_DEBUG=-O0 -g0" -DSV_BUILD_TESTS=OFF -DSV_BUILD_BENCH=OFF
} >build/pool/build.log 2>&1 &
pool_build=$!
set +m
# Everything but the benchmarks, whose figures come from Release builds: every program the tests
# run, and the rest of the run command's programs. The product's files compile in batches here
# (half the compile time); the run command's build does not.
bash scripts/build.sh build/ci -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O2 -g1" \
  "-DCMAKE_C_FLAGS_DEBUG=-O2 -g1" -DSV_WERROR=ON -DSV_SANITIZE=ON -DSV_TESTS_UNOPTIMISED=ON \
  -DSV_BUILD_BENCH=OFF -DSV_UNITY=ON
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# One case more than there are cores: the whole-console cases wait a minute each on processes that
# replay the drive in real time and use a few percent of a core, and would leave it idle.
status=0
(cd build/ci && ctest --output-on-failure -j "$(($(nproc) + 1))" "$@") || status=$?
pool_status=0
wait "$pool_build" || pool_status=$?
pool_build=
if [ "$pool_status" -ne 0 ]; then
  cat build/pool/build.log
  echo "build/pool or build/files did not build" >&2
  exit "$pool_status"
fi
tail -n 1 build/pool/build.log
(cd build/pool && ctest --output-on-failure -j "$(nproc)" -L 'geometry|agdata') || status=$?
exit "$status"
