#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program. Without a display the window is
# written to a PNG file instead, and the program says where.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset plain >/dev/null
cmake --build --preset plain -j"$(nproc)" --target kit-demo
exec build/plain/demo/kit-demo "$@"
