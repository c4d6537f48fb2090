#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and builds the examples against it as a
# program of its own would, through find_package (cmake) or through pkg-config; then runs
# them. The project's warnings, -Werror and sanitizers must reach none of it.
# consumer_test.sh cmake|pkg-config BUILD_TREE EXAMPLES_FOLDER
set -euo pipefail
mode="$1" build="$2" examples="$3"
source "$(dirname "$0")/installed_prefix.sh"
# The flags only the project's own targets build with.
leaked='(-Werror|-fsanitize|-Wall|-Wextra|-Wno-multichar)'
if grep -rEn -- "$leaked" "$prefix/lib/cmake" "$prefix/lib/pkgconfig"; then
    fail "the package files hand the project's flags on"
fi

programs="$work/programs"
mkdir -p "$programs"
case "$mode" in
cmake)
    cmake -S "$examples" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > "$work/configure.log" 2>&1 ||
        { cat "$work/configure.log"; fail "configuring the examples against the package"; }
    cmake --build "$work/build" -j4 > "$work/build.log" 2>&1 ||
        { cat "$work/build.log"; fail "building the examples against the package"; }
    if grep -En -- "$leaked" "$work/build/compile_commands.json"; then
        fail "the examples compile with the project's flags"
    fi
    if find "$work/build" -name link.txt -exec grep -Hn -- "-fsanitize" {} +; then
        fail "the examples link with the project's sanitizers"
    fi
    cp "$work/build/kit-demo" "$work/build/notes-demo" "$work/build/flat-buttons-demo" "$programs/"
    ;;
pkg-config)
    export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
    build_program() {  # NAME SOURCE MODULE
        local flags
        flags="$(pkg-config --static --cflags --libs "$3")" || fail "pkg-config $3"
        if grep -En -- "$leaked" <<< "$flags"; then fail "pkg-config $3 hands on the project's flags"; fi
        # As the README builds it: the kit's message codes are four-character constants.
        # shellcheck disable=SC2086
        c++ -std=c++20 -Wno-multichar -o "$programs/$1" "$examples/$2" $flags \
            > "$work/$1.log" 2>&1 || { cat "$work/$1.log"; fail "building $2 with pkg-config $3"; }
    }
    build_program kit-demo KitDemo.cpp pictavo-kit
    build_program notes-demo NotesDemo.cpp pictavo-mdi
    build_program flat-buttons-demo FlatButtonsDemo.cpp pictavo-mdi
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

# Shared libraries in a prefix of its own are found as a user finds them.
export LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# The kit demo draws its window offscreen, writes it and ends.
KIT_DEMO_SCREENSHOT="$work/kit-demo.png" "$programs/kit-demo" > /dev/null ||
    fail "the kit demo did not run"
[ -s "$work/kit-demo.png" ] || fail "the kit demo wrote no picture"
# The title bars draw the example's own buttons: its red close and green maximize faces.
FLAT_BUTTONS_SCREENSHOT="$work/flat.png" "$programs/flat-buttons-demo" > /dev/null ||
    fail "the flat buttons demo did not run"
pixels="$(convert "$work/flat.png" txt:-)"
for face in '#CC3333' '#339944'; do
    grep -q "$face" <<< "$pixels" || fail "no title bar button drawn in $face"
done
# The notes demo runs until its window is closed: it must still be running after a while.
status=0
KIT_BACKEND=offscreen timeout 2 "$programs/notes-demo" || status=$?
[ "$status" -eq 124 ] || fail "the notes demo ended with status $status"
echo "the examples build and run against the installed package ($mode)"
