#!/usr/bin/env bash
# Installs what quillan needs, builds it and starts it.
# The data folder is the folder of the executable unless QUILLAN_HOME names another one.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLAN_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --target quillan
exec build-release/bin/quillan
