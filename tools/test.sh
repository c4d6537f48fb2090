#!/usr/bin/env bash
# Installs what is missing, then builds twice, plain and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test in both builds; then builds the threaded
# tests with ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs="$(nproc)"
for preset in plain asan tsan; do
    echo "=== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$jobs"
    echo "=== $preset tests"
    ctest --preset "$preset" -j"$jobs"
done
