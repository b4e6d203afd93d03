#!/usr/bin/env bash
# Stops the private PulseAudio server that start.sh started in STATE_DIR (nothing when none runs).
#   stop.sh STATE_DIR
set -euo pipefail
state=$(realpath -m "${1:?state folder}")
pidfile=$state/xdg/pulse/pid
[[ -f $pidfile ]] || exit 0
pid=$(<"$pidfile")
# Only a pulseaudio process is ever signalled: a stale pid file may name a reused pid.
if [[ $pid =~ ^[0-9]+$ ]] && [[ $(cat "/proc/$pid/comm" 2>/dev/null) == pulseaudio ]]; then
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
        [[ -d /proc/$pid ]] || break
        sleep 0.05
    done
    if [[ -d /proc/$pid ]]; then
        kill -KILL "$pid"
    fi
fi
rm -f "$pidfile"
