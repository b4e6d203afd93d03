#!/usr/bin/env bash
# Records from a private sound server for RECORD_SECONDS (60 by default) and prints the figures:
# processor use, frames written against expected, resident memory at the start and the end.
#   bash bench/recording_figures.sh build-bench/bin/recording_figures
# Needs pulseaudio and pulseaudio-utils.
set -euo pipefail
binary=$(realpath "${1:?path of the recording_figures binary}")
here=$(dirname "$(realpath "$0")")
state=$(mktemp -d)
trap '"$here/../tests/support/sound_server/stop.sh" "$state"; rm -rf "$state"' EXIT

"$here/../tests/support/sound_server/start.sh" "$state"
XDG_RUNTIME_DIR=$state/xdg PULSE_SERVER=unix:$state/xdg/pulse/native QT_LOGGING_RULES="quillan.*=false" "$binary"
