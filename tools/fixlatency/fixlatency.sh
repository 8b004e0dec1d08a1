#!/usr/bin/env bash
# Per-fix latency of the whole console on the simulated board: svboardd replays the field drive and
# logs, on the monotonic clock, when each fix went out and when each frame crossed can0; svmodules
# and svperipherals stand in for the modules, the WLAN and the rate controller; the console runs a
# new job with sections on automatic. fixlatency.py then prints, per fix, the time from the fix to
# the console's next section command: count, median, p99, maximum and the fixes never answered,
# with the console's CPU time beside the wall time, and how long its GUI thread waited for a
# processor (on a shared machine a wait for a processor shows up as latency too).
#
#   usage: bash tools/fixlatency/fixlatency.sh BUILD_DIR [--seconds N] [--out DIR]
# BUILD_DIR holds quenmark, svboardd, svmodules, svperipherals and dravel (a Release build measures
# what a console would see; a sanitizer build is several times slower). Default: the whole drive.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ $# -lt 1 ]; then
  sed -n '10,12p' "$0" >&2
  exit 1
fi
build=$(cd "$1" && pwd)
shift
seconds="" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=${2:-}; shift 2 ;;
    --out) out=${2:-}; shift 2 ;;
    *) echo "fixlatency.sh: unknown option '$1'" >&2; exit 1 ;;
  esac
done
drive=$top/data/drives/field.nmea
if [ -z "$seconds" ]; then
  seconds=$(( ($(grep -c '^\$GPGGA' "$drive") + 9) / 10 ))
fi
if ! [[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]]; then
  echo "fixlatency.sh: --seconds needs a whole number above 0" >&2
  exit 1
fi
out=${out:-$build/fixlatency}
rm -rf "$out"
mkdir -p "$out/usb"
board=$out/board
bash "$top/scripts/layout_install.sh" "$build" "$out/install" "$out/dev-root"
export SV_INSTALL_ROOT=$out/install SV_USB_ROOT=$out/usb SV_DEVICE_ROOT=$out/dev-root SV_BOARDSIM=$board
export SVFAM_STDOUT_CONSOLE=yes SV_DISPLAY=${SV_DISPLAY:-svga} SV_RUN_SECONDS=$seconds
export SV_RUN_JOB="Latency run" QT_QPA_PLATFORM=offscreen TZ=UTC

pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do
    kill -TERM "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
}
trap cleanup EXIT
start() {
  local name=$1
  shift
  setsid "$@" >"$out/$name.out" 2>"$out/$name.err" &
  pids+=($!)
  for _ in $(seq 400); do
    grep -q '^ready ' "$out/$name.out" 2>/dev/null && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "fixlatency.sh: $name did not start; see $out/$name.err" >&2
  exit 1
}
start svboardd "$build/tools/boardsim/svboardd" --folder "$board" --gps "$drive" --trace "$out/can0.log" \
  --timing "$out/timing.log"
start svmodules "$build/tools/simmodules/svmodules" --folder "$board"
start svperipherals "$build/tools/simservices/svperipherals"

console=("$out/install/bin/quenmark")
if [ "$(id -u)" -eq 0 ]; then console=(setpriv --bounding-set=-sys_time -- "${console[@]}"); fi
# The console's own CPU time (user + system, all its threads) beside the wall time.
console=(/usr/bin/time -o "$out/console.cpu" -f "%U %S" "${console[@]}")
echo "fixlatency.sh: console for $seconds s, output in $out"
start_ns=$(date +%s%N)
rc=0
"${console[@]}" >"$out/console.log" 2>&1 </dev/null &
cpid=$!
# Every second: the console's GUI thread's scheduler figures (ns on a processor, ns waiting for one)
# and the machine's load, so that a wait for a processor on a shared machine can be told apart from
# the console's own stalls.
(
  qpid=""
  while kill -0 "$cpid" 2>/dev/null; do
    if [ -z "$qpid" ]; then
      qpid=$(pgrep -P "$cpid" | head -1 || true)
      # Finer samples of the same figures, to tell each slow fix's wait for a processor.
      [ -z "$qpid" ] || /usr/bin/python3 "$top/tools/fixlatency/schedsample.py" "$qpid" "$out/sched.log" &
    fi
    if [ -n "$qpid" ] && read -r ran waited _ <"/proc/$qpid/task/$qpid/schedstat" 2>/dev/null; then
      [ -s "$out/sched.first" ] || echo "$ran $waited" >"$out/sched.first"
      echo "$ran $waited" >"$out/sched.last"
    fi
    cut -d' ' -f1 /proc/loadavg >>"$out/load.log"
    sleep 1
  done
) &
pids+=($!)
wait "$cpid" || rc=$?
wall=$(( ($(date +%s%N) - start_ns) / 1000000 ))
if [ "$rc" -ne 0 ]; then
  echo "fixlatency.sh: the console ended with status $rc (see $out/console.log)" >&2
fi
cpu=$(awk 'END { printf "%.0f", ($1 + $2) * 1000 }' "$out/console.cpu" 2>/dev/null || echo "?")
echo "fixlatency.sh: console wall ${wall} ms, CPU ${cpu} ms (user + system, all threads)," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
if [ -s "$out/sched.first" ] && [ -s "$out/sched.last" ]; then
  read -r ran0 waited0 <"$out/sched.first"
  read -r ran1 waited1 <"$out/sched.last"
  echo "fixlatency.sh: the console's GUI thread ran $(( (ran1 - ran0) / 1000000 )) ms and waited" \
    "$(( (waited1 - waited0) / 1000000 )) ms for a processor; 1-minute load over the run:" \
    "$(sort -g "$out/load.log" | awk '{ v[NR] = $1; s += $1 } END { if (NR) printf "mean %.1f, max %.1f", s / NR, v[NR] }')"
fi
sched=()
[ ! -s "$out/sched.log" ] || sched=(--sched "$out/sched.log")
/usr/bin/python3 "$top/tools/fixlatency/fixlatency.py" "$out/timing.log" --label "field drive" "${sched[@]}"
exit "$rc"
