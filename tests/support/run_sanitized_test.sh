#!/usr/bin/env bash
# The wrapper runs a program again only when the leak checker crashed after every case passed.
set -u
wrapper="$(dirname "$0")/run_sanitized.sh"
dir=$(mktemp -d "${TMPDIR:-/tmp}/sv-run-test.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cat >"$dir/program" <<'PROGRAM'
#!/usr/bin/env bash
n=$(($(cat "$1" 2>/dev/null || echo 0) + 1)); echo "$n" >"$1"
crash() { echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1; }
case "$2" in
  crash-once) echo "[  PASSED  ] 1 test."; [ "$n" -eq 1 ] && crash; exit 0 ;;
  crash-always) echo "[  PASSED  ] 1 test."; crash ;;
  leak) echo "[  PASSED  ] 1 test."; echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; crash ;;
  case-failed) echo "[  FAILED  ] Suite.Case"; crash ;;
  plain-failure) echo "[  PASSED  ] 1 test."; exit 3 ;;
  pass) echo "[  PASSED  ] 1 test."; exit 0 ;;
esac
PROGRAM
chmod +x "$dir/program"
failures=0
# mode, expected status, expected runs
while read -r mode want_status want_runs; do
  rm -f "$dir/count"
  "$wrapper" "$dir/program" "$dir/count" "$mode" >"$dir/out" 2>&1
  status=$?
  runs=$(cat "$dir/count")
  if [ "$status" -ne "$want_status" ] || [ "$runs" -ne "$want_runs" ]; then
    echo "$mode: status $status after $runs runs, expected $want_status after $want_runs"
    failures=$((failures + 1))
  fi
done <<'CASES'
pass 0 1
crash-once 0 2
crash-always 1 2
leak 1 1
case-failed 1 1
plain-failure 3 1
CASES
exit $((failures > 0))
