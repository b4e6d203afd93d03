#!/usr/bin/env bash
# Start-up to the main window (less the three-second splash), idle processor use and resident
# memory of the built program with 99 systems of 99 reservations, under Xvfb with a window
# manager and a notification area, as a user's desktop would run it.
#   bash bench/main_window_figures.sh build-bench/bin/quillan
# Needs xvfb, xdotool, openbox, trayer and bc.
set -euo pipefail
binary=$(realpath "${1:?path of the quillan binary}")
runs=${RUNS:-5}
idle_seconds=${IDLE_SECONDS:-60}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

python3 - "$data" <<'PY'
import sys
folder = sys.argv[1]
open(f"{folder}/Sys_Max.DAT", "w").write("99\r\n")
open(f"{folder}/PGM_Max.DAT", "w").write("99\r\n")
open(f"{folder}/ComPort.DAT", "w").write("-1\r\n")
for system in range(99):
    lines = []
    for slot in range(1, 100):
        minute = (system * 99 + slot) % 1440
        start = f"20991214{minute // 60:02d}{minute % 60:02d}00"
        end_minute = (minute + 30) % 1440
        end_day = "20991214" if end_minute > minute else "20991215"
        lines.append(f'{start},{end_day}{end_minute // 60:02d}{end_minute % 60:02d}00,0,{slot},{slot % 99 + 1},'
                     f'1,1,1,1,1,1,1,"番組 {system} {slot}"')
    lines.append("0")
    open(f"{folder}/PGM{system}.DAT", "wb").write(("\r\n".join(lines) + "\r\n").encode("cp932"))
PY

cat > "$data/measure.sh" <<EOS
openbox >/dev/null 2>&1 &
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
sleep 1
for run in \$(seq 1 $runs); do
    # The previous run's window must be gone before this run is timed.
    while xdotool search --onlyvisible --name '^Zevantor\$' >/dev/null 2>&1; do sleep 0.05; done
    start=\$(date +%s.%N)
    QUILLAN_HOME="$data" "$binary" >/dev/null 2>&1 &
    pid=\$!
    until xdotool search --onlyvisible --name '^Zevantor\$' >/dev/null 2>&1; do sleep 0.005; done
    end=\$(date +%s.%N)
    echo "start-up to window less the splash: \$(echo "\$end - \$start - 3" | bc) s"
    if [ "\$run" -eq $runs ]; then
        sleep 5
        before=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
        sleep $idle_seconds
        after=\$(awk '{print \$14 + \$15}' /proc/\$pid/stat)
        echo "idle: \$(echo "scale=2; (\$after - \$before) * 100 / \$(getconf CLK_TCK) / $idle_seconds" | bc) % of one core"
        grep VmRSS /proc/\$pid/status
    fi
    kill -TERM \$pid
    wait \$pid
done
EOS
xvfb-run -a -s "-screen 0 1280x800x24" bash "$data/measure.sh"
