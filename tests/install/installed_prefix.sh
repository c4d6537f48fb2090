# Sourced by the install tests: installs the build tree $build into a temporary prefix,
# $prefix, inside a work folder, $work, that goes when the test ends; fail ends the test.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install"
