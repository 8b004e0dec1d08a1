#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole console on the simulated board: svboardd
# replays the recorded field drive as the GPS, svmodules puts the section driver module, steering
# controller, input/output module and video selector on the virtual can0, svperipherals adds the
# WLAN (a few access points of each security kind) and the serial rate controller, and quenmark runs
# on top, from an install root laid out as a console's (scripts/layout_install.sh).
# With a display (DISPLAY set) the console opens its window; without one it runs offscreen and
# saves a picture of its screen every 10 s. Either way it hangs itself up after the duration. The run
# keeps the board's time zone for everything (scripts/run_clock.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

usage() {
  cat <<'EOF'
usage: bash scripts/run.sh [--seconds N] [--no-job] [-- console options...]
  --seconds N   end the console after N seconds (default: the whole field drive, 1187 s)
  --no-job      start no job: the console only shows the drive
  -h, --help    this text
Options after "--" go to quenmark itself (for example --no-ogl).
EOF
}

seconds=""
job=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds)
      if [ $# -lt 2 ]; then usage >&2; exit 1; fi
      seconds=$2; shift 2 ;;
    --seconds=*) seconds=${1#--seconds=}; shift ;;
    --no-job) job=""; shift ;;
    -h|--help) usage; exit 0 ;;
    --) shift; break ;;
    *) echo "run.sh: unknown option '$1'" >&2; usage >&2; exit 1 ;;
  esac
done
if [ -n "$seconds" ] && ! [[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]]; then
  echo "run.sh: --seconds needs a whole number of seconds above 0, not '$seconds'" >&2
  exit 1
fi

drive=$top/data/drives/field.nmea
if [ -z "$seconds" ]; then
  # Ten fixes a second: the whole drive, rounded up.
  fixes=$(grep -c '^\$GPGGA' "$drive")
  seconds=$(( (fixes + 9) / 10 ))
fi

bash scripts/setup.sh
bash scripts/build.sh build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSV_BUILD_TESTS=OFF -DSV_BUILD_BENCH=OFF

# Everything the console keeps or touches lives here, never in the system's own paths. The install
# root survives from run to run like a console's storage; the board's sockets are new each time.
run=$top/build/run/run
board=$run/board
rm -rf "$board"
mkdir -p "$run/usb"
bash scripts/layout_install.sh build/run "$run/install" "$run/dev-root"
export SV_INSTALL_ROOT=$run/install
export SV_USB_ROOT=$run/usb
export SV_DEVICE_ROOT=$run/dev-root
export SV_BOARDSIM=$board
export SVFAM_STDOUT_CONSOLE=${SVFAM_STDOUT_CONSOLE:-yes}
export SV_DISPLAY=${SV_DISPLAY:-svga}
export SV_RUN_SECONDS=$seconds
# One time zone for the whole run, the board's: the console, the report program and the dates below.
source scripts/run_clock.sh
TZ=$(run_clock_zone build/run/programs/settool/settool)
export TZ
# A new job each run, sections on automatic, as an operator would start one; the hang-up saves it.
if [ -n "$job" ]; then export SV_RUN_JOB="Field drive $(run_clock_date)"; fi
if [ -z "${QT_QPA_PLATFORM:-}" ]; then
  if [ -n "${DISPLAY:-}" ]; then export QT_QPA_PLATFORM=xcb; else export QT_QPA_PLATFORM=offscreen; fi
fi
if [ "$QT_QPA_PLATFORM" = offscreen ]; then
  export SV_RUN_SHOT_DIR=$run/screenshots/$(run_clock_stamp)
  mkdir -p "$SV_RUN_SHOT_DIR"
fi

# Without job control the children start with Ctrl-C ignored: it reaches this script only, which
# then hangs the console up so it ends through its own shutdown and keeps its settings. The console
# stays in the terminal's foreground group, where it may save and restore the terminal settings.
board_pid="" modules_pid="" peripherals_pid="" console_pid=""
stop() {
  local pid=$1 sig=$2
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null || return 0
  kill "-$sig" "$pid" 2>/dev/null || true
  # A console that does not end within 30 s is stuck: stop it hard.
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  trap - EXIT INT TERM HUP
  stop "$console_pid" HUP
  stop "$peripherals_pid" TERM
  stop "$modules_pid" TERM
  stop "$board_pid" TERM
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

await_ready() {
  local name=$1 out=$2 pid=$3
  for _ in $(seq 200); do
    if grep -q '^ready ' "$out" 2>/dev/null; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  echo "run.sh: $name did not start; see $out and ${out%.out}.err" >&2
  exit 1
}

# The daemons take Ctrl-C even while it is ignored (they wait for it), so they get sessions of their
# own: they must outlive the console's shutdown, and the clean-up below ends them.
setsid build/run/tools/boardsim/svboardd --folder "$board" --gps "$drive" --trace "$run/can0.log" \
  >"$run/svboardd.out" 2>"$run/svboardd.err" &
board_pid=$!
await_ready svboardd "$run/svboardd.out" "$board_pid"
setsid build/run/tools/simmodules/svmodules --folder "$board" >"$run/svmodules.out" 2>"$run/svmodules.err" &
modules_pid=$!
await_ready svmodules "$run/svmodules.out" "$modules_pid"
setsid build/run/tools/simservices/svperipherals >"$run/svperipherals.out" 2>"$run/svperipherals.err" &
peripherals_pid=$!
await_ready svperipherals "$run/svperipherals.out" "$peripherals_pid"

echo "run.sh: board $board, CAN trace $run/can0.log, platform $QT_QPA_PLATFORM, $seconds s, time zone $TZ"
if [ -n "${SV_RUN_SHOT_DIR:-}" ]; then echo "run.sh: screenshots every 10 s in $SV_RUN_SHOT_DIR"; fi
# The console sets the system clock from the drive's GPS date, and it thinks it runs on the console
# board: as root it runs without the right to set the clock, so the host's clock stays as it is.
console=("$run/install/bin/quenmark")
if [ "$(id -u)" -eq 0 ]; then console=(setpriv --bounding-set=-sys_time -- "${console[@]}"); fi
"${console[@]}" "$@" &
console_pid=$!
rc=0
wait "$console_pid" || rc=$?
console_pid=""

# The job this run recorded: its folder, applied area and the reports the report program makes.
if [ -n "$job" ] && [ "$rc" -eq 0 ]; then
  info=$(grep -l -F "<JobName>$SV_RUN_JOB</JobName>" "$run"/install/quenmark/data/Job*/Job.info 2>/dev/null | head -n 1 || true)
  if [ -z "$info" ]; then
    echo "run.sh: the job \"$SV_RUN_JOB\" was not saved" >&2
    exit 1
  fi
  folder=$(dirname "$info")
  area=$(sed -n 's:.*<AppliedArea>\([^<]*\)</AppliedArea>.*:\1:p' "$info" | head -n 1)
  reports=$run/reports/$(basename "$folder")-$(run_clock_stamp)
  mkdir -p "$reports"
  report_rc=0
  QT_QPA_PLATFORM=offscreen "$run/install/bin/dravel" -r all -o "$reports" "$folder" \
    >"$run/dravel.out" 2>&1 || report_rc=$?
  echo "run.sh: summary"
  echo "  job:          $SV_RUN_JOB"
  echo "  job folder:   $folder"
  awk -v a="${area:-0}" 'BEGIN { printf "  applied area: %.0f m2 (%.2f ha)\n", a, a / 10000 }'
  if [ "$report_rc" -eq 0 ]; then
    echo "  reports:"
    find "$reports" -type f | sort | sed 's/^/    /'
  else
    echo "  reports:      the report program ended with status $report_rc (see $run/dravel.out)"
  fi
fi
exit "$rc"
