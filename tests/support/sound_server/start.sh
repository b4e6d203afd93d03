#!/usr/bin/env bash
# Starts a private PulseAudio server for the tests: a null sink "vsink" that anything can play
# into, and "vmic", a source fed from that sink's monitor, as the default input (monitor sources
# alone are not offered as inputs by Qt). A null sink only runs while something plays into it,
# so a loopback from a silent source keeps it running: like a real sound card, the input then
# delivers sound (silence) all the time, not only while a test plays. Everything lives in STATE_DIR; nothing outside it is
# touched, so several build trees can run their own servers side by side.
#   start.sh STATE_DIR
# Clients reach it with XDG_RUNTIME_DIR=STATE_DIR/xdg or PULSE_SERVER=unix:STATE_DIR/xdg/pulse/native.
set -euo pipefail
state=$(realpath -m "${1:?state folder}")
here=$(dirname "$(realpath "$0")")

# A server left over from an interrupted run is replaced.
"$here/stop.sh" "$state"

mkdir -p "$state/xdg" "$state/home" "$state/config"
chmod 700 "$state/xdg"
export XDG_RUNTIME_DIR=$state/xdg HOME=$state/home XDG_CONFIG_HOME=$state/config
unset PULSE_SERVER

# -D returns once the daemon has forked; the socket may appear a moment later.
pulseaudio -D --exit-idle-time=-1 --disallow-exit --system=false -n --use-pid-file=yes \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=vsink rate=48000 channels=2" \
    --load="module-remap-source master=vsink.monitor source_name=vmic" \
    --load="module-null-source source_name=vsilence rate=48000 channels=2" \
    --load="module-loopback source=vsilence sink=vsink latency_msec=20" \
    --log-target="file:$state/pulse.log" 2>>"$state/start.err"

up=0
for _ in $(seq 1 100); do
    if pactl info >/dev/null 2>&1; then
        up=1
        break
    fi
    sleep 0.05
done
if ((!up)); then
    echo "the sound server did not come up; see $state/pulse.log" >&2
    exit 1
fi
pactl set-default-sink vsink
pactl set-default-source vmic

# The loopback needs a moment (about 1.5 s) before sound flows; tests start after it does.
for _ in $(seq 1 50); do
    bytes=$(timeout 0.2 parec -d vmic --raw --latency-msec=20 | wc -c || true)
    if ((bytes > 0)); then
        exit 0
    fi
done
echo "the sound server's input delivers nothing; see $state/pulse.log" >&2
exit 1
