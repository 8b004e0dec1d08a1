#!/usr/bin/env bash
# Lays out an install root and a device folder as a console's are, from a build tree:
#   <install>/bin            the console and the programs it starts (dravel), with the translations
#                            and the start-up splash pictures beside the console
#   <install>/share/gps      the demo drive the simulated board replays in demo mode
#   <device>/etc, /dev, /tmp, /var/run
#                            the board folders the console writes to (touch calibration, sockets)
# Programs are hard links where the file system allows (the console finds its pictures beside the
# file it was started as, so a symbolic link would not do), else copies.
#   usage: bash scripts/layout_install.sh BUILD_DIR INSTALL_ROOT DEVICE_ROOT
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: bash scripts/layout_install.sh BUILD_DIR INSTALL_ROOT DEVICE_ROOT" >&2
  exit 1
fi
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
install=$2
device=$3

place() {
  local from=$1 to=$2
  if [ ! -f "$from" ]; then
    echo "layout_install.sh: $from is not built" >&2
    exit 1
  fi
  rm -f "$to"
  ln "$from" "$to" 2>/dev/null || cp "$from" "$to"
}

mkdir -p "$install/bin" "$install/share/gps" "$device/etc" "$device/dev" "$device/tmp" "$device/var/run"

place "$build/quenmark/quenmark" "$install/bin/quenmark"
for qm in "$build"/quenmark/*.qm; do
  [ -e "$qm" ] && place "$qm" "$install/bin/$(basename "$qm")"
done
place "$build/programs/dravel/dravel" "$install/bin/dravel"

# Start-up picks the picture of the screen class it runs at.
images=$top/src2/Widgets/images
for pair in qvga:320x240 hsvga:400x300 vga:640x480 svga:800x600; do
  cp "$images/vaxmor_splash_${pair%%:*}.png" "$install/bin/quenmark_splashscreen_${pair#*:}.png"
done

# Demo mode replays this drive; the board simulator reads it as NMEA.
ln -sfn "$top/data/drives/curve.nmea" "$install/share/gps/demo.raw"
