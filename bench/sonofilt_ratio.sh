#!/usr/bin/env bash
# How much longer converting a 60 s WAVE file to MP3 through sonofilt takes than running lame on
# it directly with the same options. Runs alternate between the two so that load from other
# programs hits both alike; the medians are compared, for the elapsed time and for the processor
# time (user + system, children included), which load from other programs disturbs less.
#
#   bench/sonofilt_ratio.sh [path/to/sonofilt] [runs]
#
# Target: ratio <= 1.02. Needs sox and lame; the window goes to the offscreen platform unless
# QT_QPA_PLATFORM says otherwise.
set -euo pipefail

sonofilt=$(realpath "${1:-build/bin/sonofilt}")
runs=${2:-15}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QT_LOGGING_RULES="sonofilt.info=false"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/rec" "$work/mp3"
# Something like programme sound: a tone over pink noise, 44.1 kHz stereo 16-bit.
sox -n -r 44100 -c 2 -b 16 "$work/rec/bench.WAV" synth 60 pinknoise vol 0.2 : synth 60 sine 440 vol 0.2
# Only the encoder runs: no resampling, de-emphasis or normalising, and the WAVE file is kept.
command_string="/fs44 9 /#fs44/emph0/#emph/gain0/#gain/wavebench.WAV/#wave/path$work/rec/#path"
command_string+="/formWAVE+MP3a/#form/opti-b 128/#opti/comp$work/mp3/#comp"

# Prints "elapsed cpu" in milliseconds for one run of the given command.
measure() {
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null 2>&1
    awk '{ printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/time"
}

direct=()
direct_cpu=()
through=()
through_cpu=()
for ((i = 0; i < runs; i++)); do
    rm -f "$work/mp3/bench.MP3"
    read -r wall cpu < <(measure lame -b 128 "$work/rec/bench.WAV" "$work/mp3/bench.MP3")
    direct+=("$wall")
    direct_cpu+=("$cpu")

    rm -f "$work/mp3/bench.MP3"
    read -r wall cpu < <(measure "$sonofilt" "$command_string")
    through+=("$wall")
    through_cpu+=("$cpu")
    [[ -s "$work/mp3/bench.MP3" ]] || { echo "sonofilt wrote no MP3" >&2; exit 1; }
done

median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
report() {
    local what=$1 direct_ms=$2 through_ms=$3
    printf '%-8s lame directly %7.0f ms, through sonofilt %7.0f ms, ratio %.3f (target <= 1.02)\n' \
        "$what" "$direct_ms" "$through_ms" "$(echo "$through_ms / $direct_ms" | bc -l)"
}
echo "medians of $runs runs, 60 s of 44.1 kHz stereo to 128 kb/s MP3:"
report elapsed "$(median "${direct[@]}")" "$(median "${through[@]}")"
report cpu "$(median "${direct_cpu[@]}")" "$(median "${through_cpu[@]}")"
