#!/usr/bin/env bash
# Installs what the tests need, builds everything with warnings as errors and runs the suite.
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer in a separate folder.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-test
options=(-DCMAKE_BUILD_TYPE=Debug -DQUILLAN_WARNINGS_FATAL=ON -DQUILLAN_BUILD_TESTS=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
    build_dir=build-sanitize
    options+=(-DQUILLAN_SANITIZE=ON)
fi

bash scripts/install-deps.sh test
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build_dir"
ctest --test-dir "$build_dir" --output-on-failure --timeout 600
