#!/usr/bin/env bash
# The README's example program is examples/NotesDemo.cpp, less the file's opening comment:
# the install tests build that file, so the README shows code that builds.
# readme_example_test.sh README EXAMPLE
set -euo pipefail
readme="$1" example="$2"
shown="$(awk '/^```cpp$/ { inside = 1; next } /^```$/ { if (inside) exit } inside' "$readme")"
built="$(awk 'opened || !/^\/\// { opened = 1; print }' "$example")"
if [ "$shown" != "$built" ]; then
    diff <(echo "$shown") <(echo "$built") || true
    echo "FAIL: the README's example differs from $example" >&2
    exit 1
fi
