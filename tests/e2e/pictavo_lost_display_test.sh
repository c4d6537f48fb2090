#!/usr/bin/env bash
# Kills the X server under the running pictavo program and checks that the program ends
# within a second with exit status 1 and one line on standard error, nothing on standard
# output: once when the server is killed outright, once when it is told to terminate. Each
# run gets a virtual X server of its own, on a display number the server picks itself.
# Usage: pictavo_lost_display_test.sh PROGRAM SAMPLES-DIR OUTPUT-DIR
set -u

program=$1
samples=$2
output=$3/e2e_pictavo_lost_display
work=$(mktemp -d)
server=
trap 'rm -rf "$work"; [ -n "$server" ] && kill -9 "$server" 2>/dev/null' EXIT
timeout_seconds=20
window_name='^MDI Pictavo'
# shellcheck source=xdriver.sh
source "$(dirname "$0")/xdriver.sh"

# start_server NAME: starts Xvfb on a free display and exports DISPLAY for it.
start_server() {
    local number=$work/$1.display deadline=$((SECONDS + timeout_seconds))
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" 2>"$work/$1.xvfb" &
    server=$!
    until [ -s "$number" ]; do
        kill -0 "$server" 2>/dev/null || fail "$1: Xvfb did not start"
        ((SECONDS < deadline)) || fail "$1: Xvfb gave no display number"
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$number")"
}

# lose_display NAME SIGNAL: the program with a picture on its own server, which then gets
# SIGNAL.
lose_display() {
    local started took lines
    start_server "$1"
    start_program "$1" "$samples/sunset-gradient.png"
    sleep 0.5
    started=$(date +%s%N)
    kill "-$2" "$server"
    wait "$server" 2>/dev/null
    server=
    wait_for_exit "$1"
    took=$((($(date +%s%N) - started) / 1000000))
    [ "$status" -eq 1 ] || fail "$1: exit status $status, not 1"
    ((took <= 1000)) || fail "$1: the program took $took ms to end"
    lines=$(wc -l <"$stderr")
    [ "$lines" -eq 1 ] || fail "$1: $lines lines on standard error, not one"
    [ -s "$stdout" ] && fail "$1: the program wrote to standard output"
    echo "$1: ended in $took ms with: $(cat "$stderr")"
}

lose_display killed KILL
lose_display terminated TERM

echo "PASS"
