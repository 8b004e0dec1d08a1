#!/bin/bash
# Runs one harness for N seconds with one worker: its kept corpus and reproducers as the start,
# new corpus entries and crash files under build/fuzz/work/<harness>/ (never in the tree).
#   bash tools/fuzz/run.sh <harness> <seconds> [more libFuzzer options]
# A crash file found is minimised with:
#   build/fuzz/tools/fuzz/fuzz_<harness> -minimize_crash=1 -runs=20000 <crash file>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
name=$1
seconds=$2
shift 2
bin=${SV_FUZZ_BUILD:-$top/build/fuzz}/tools/fuzz/fuzz_$name
work=${SV_FUZZ_BUILD:-$top/build/fuzz}/work/$name
mkdir -p "$work/corpus" "$work/artifacts"
seeds=("$here/corpus/$name")
[ -d "$here/crashes/$name" ] && seeds+=("$here/crashes/$name")
dict=()
[ -f "$here/dict/$name.dict" ] && dict=("-dict=$here/dict/$name.dict")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
exec "$bin" "$work/corpus" "${seeds[@]}" "${dict[@]}" \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 -close_fd_mask=1 "$@"
