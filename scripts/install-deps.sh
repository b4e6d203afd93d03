#!/usr/bin/env bash
# Installs the Debian packages Quillan needs. "run" installs what the program needs,
# "test" adds what the test suite, the benchmarks and the fuzzers need.
# Idempotent: packages already present are skipped.
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-serialport-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev
    libsndfile1-dev
    sox libsox-fmt-all lame ffmpeg
    fonts-ipafont-gothic
    libcurl4-openssl-dev libvmime-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    faketime socat xvfb xauth
    xdotool openbox trayer bc desktop-file-utils imagemagick
    clang libclang-rt-14-dev
    pulseaudio pulseaudio-utils espeak-ng
    dovecot-core dovecot-pop3d dovecot-lmtpd postfix openssl
)

wanted=("${run_packages[@]}")
if [[ "${1:-run}" == "test" ]]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Postfix asks how to configure itself when installed; the tests run private instances only.
if [[ " ${missing[*]} " == *" postfix "* ]]; then
    echo "postfix postfix/main_mailer_type select No configuration" | "${sudo_cmd[@]}" debconf-set-selections
fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
