#!/usr/bin/env bash
# Installs what quillan needs, builds it and starts it.
# The data folder is QUILLAN_HOME when set, else the executable's folder when it already holds
# the data files, else ~/.local/share/quillan (XDG_DATA_HOME).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLAN_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --target quillan
exec build-release/bin/quillan
