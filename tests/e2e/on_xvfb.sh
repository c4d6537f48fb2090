#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, 1280 x 1024 at 24 bits, and ends the
# server after it. Xvfb chooses a free display number itself (-displayfd): xvfb-run -a
# searches the lock files first, and end-to-end tests started side by side could pick the
# same number and draw on one another's server. The server does not reset when its last
# client leaves (-noreset): a test that shuts its display connection down and opens it again
# would otherwise be turned away while the server starts anew.
# Usage: on_xvfb.sh COMMAND [ARGUMENT...]; exits with the command's status.
set -euo pipefail

number=$(mktemp)
server=
finish() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -f "$number"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number" 2>/dev/null &
server=$!
deadline=$((SECONDS + 30))
until [ -s "$number" ]; do
    kill -0 "$server" 2>/dev/null || { echo "on_xvfb: Xvfb did not start" >&2; exit 1; }
    ((SECONDS < deadline)) || { echo "on_xvfb: Xvfb gave no display number" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$number")"
"$@"
