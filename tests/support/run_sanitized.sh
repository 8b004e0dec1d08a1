#!/usr/bin/env bash
# Runs one sanitized test program (CTest puts it before every test command, and before the listing
# of the cases). LeakSanitizer checks the heap at exit from a tracer thread that stops the others;
# when a thread of the program is still ending then, the tracer itself can crash ("LeakSanitizer has
# encountered a fatal error"), on a loaded machine about once in tens of thousands of runs. That is
# the checker failing, not a leak found: when every case had passed and no leak was reported, the
# program runs once more, leak check and all, and its second result stands. Any other failure, and
# any leak report, stands as it is.
set -uo pipefail
out=$(mktemp "${TMPDIR:-/tmp}/sv-run.XXXXXX") || exit 2
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] \
   && grep -q "LeakSanitizer has encountered a fatal error" "$out" \
   && ! grep -q "LeakSanitizer: detected memory leaks" "$out" \
   && grep -q "^\[  PASSED  \]" "$out" \
   && ! grep -q "^\[  FAILED  \]" "$out"; then
  echo "run_sanitized.sh: the leak checker crashed after every case passed; running the program again"
  "$@"
  status=$?
fi
exit "$status"
