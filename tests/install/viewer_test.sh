#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and opens a picture that only the decoding
# helper reads with the installed viewer: it must find the helper installed with it, and
# show what the viewer of the build tree shows.
# viewer_test.sh BUILD_TREE BUILT_PICTAVO PICTURE
set -euo pipefail
build="$1" built="$2" picture="$3"
source "$(dirname "$0")/installed_prefix.sh"
screenshot() {  # PROGRAM OUTPUT [VARIABLE=VALUE...]
    local program="$1" output="$2"
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u KIT_BACKEND -u KIT_DECODE_HELPER "$@" \
        PICTAVO_SCREENSHOT="$output" "$program" "$picture" || fail "$program did not run"
    [ -s "$output" ] || fail "$program wrote no screenshot"
}

[ -x "$prefix/libexec/pictavo/pictavo-decode" ] || fail "the decoding helper is not installed"

screenshot "$built" "$work/built.png"
screenshot "$prefix/bin/pictavo" "$work/installed.png"
screenshot "$prefix/bin/pictavo" "$work/helperless.png" KIT_DECODE_HELPER=/nonexistent
cmp -s "$work/built.png" "$work/installed.png" ||
    fail "the installed viewer shows $picture otherwise than the built one"
! cmp -s "$work/installed.png" "$work/helperless.png" ||
    fail "the picture shows without the decoding helper: the test proves nothing"
echo "the installed viewer decodes through its installed helper"
