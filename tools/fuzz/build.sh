#!/bin/bash
# Builds the libFuzzer programs (build/fuzz/tools/fuzz/fuzz_<harness>) with clang 14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer. The libraries get the fuzzer's coverage
# instrumentation only (fuzzer-no-link); the harness programs link the fuzzer itself.
#   bash tools/fuzz/build.sh [build folder] [harness...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${1:-$top/build/fuzz}
shift || true
export CCACHE_NOHASHDIR=1 CCACHE_BASEDIR=$top
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only"
cmake -S "$top" -B "$out" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DSV_FUZZ_ENGINE=ON -DSV_BUILD_TESTS=OFF -DSV_BUILD_BENCH=OFF -DSV_WERROR=OFF -DSV_SANITIZE=OFF >/dev/null
targets=()
if [ $# -eq 0 ]; then
  for h in keywordFile appliedRegionFile editJournal unitsText gpsText settingsFile isoXml wifiReplies \
      tarArchive infoFiles commandLines transferMessages moduleFrames serialFrames; do
    targets+=("fuzz_$h")
  done
  for h in officeReplies jobxferConf officeRequests; do targets+=("fuzz_$h"); done
else
  for h in "$@"; do targets+=("fuzz_$h"); done
fi
cmake --build "$out" -j "${SV_FUZZ_JOBS:-4}" --target "${targets[@]}"
