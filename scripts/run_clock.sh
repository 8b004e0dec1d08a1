# The run command's clock, sourced by scripts/run.sh. A run keeps one time zone: the board's, as
# its "Culture/timezone" setting names it (the zone the console's culture page links the board's
# local time to). It is exported as TZ, so the console (its clock, job times and USB report
# folders), the report program and every date this script writes all agree.

# Prints the zone of the console's settings in SV_INSTALL_ROOT, read by the settings program given;
# UTC, with a warning, when the system lacks that zone's file (package tzdata).
run_clock_zone() {
  local settool=$1 zone
  # The value is the program's last line; it may warn of a stored value it refused before it.
  zone=$("$settool" -q Culture/timezone 2>/dev/null | tail -n 1) || zone=""
  if [ -z "$zone" ] || [[ $zone == *..* ]] || [ ! -f "/usr/share/zoneinfo/$zone" ]; then
    echo "run.sh: no time zone file for '$zone' in /usr/share/zoneinfo; the run uses UTC" >&2
    zone=UTC
  fi
  printf '%s\n' "$zone"
}

# A moment as the run names it, in the run's zone: "2026-05-04 13:20:05".
run_clock_date() {
  date '+%Y-%m-%d %H:%M:%S'
}

# The same for folder names: "20260504-132005".
run_clock_stamp() {
  date '+%Y%m%d-%H%M%S'
}
