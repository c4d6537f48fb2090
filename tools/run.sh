#!/usr/bin/env bash
# Installs what is missing, builds, and opens the bundled sample images in the viewer.
# Without a display, the window is written to pictavo.png instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset plain >/dev/null
cmake --build --preset plain -j"$(nproc)" --target pictavo
if [ "$#" -eq 0 ]; then
    set -- samples/*.png samples/*.jpg samples/*.gif samples/*.webp
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${PICTAVO_SCREENSHOT:-}" ]; then
    export PICTAVO_SCREENSHOT="$PWD/pictavo.png"
    echo "No display available: writing the window to $PICTAVO_SCREENSHOT"
fi
exec build/plain/app/pictavo "$@"
