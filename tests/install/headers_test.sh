#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and compiles every installed header on
# its own, with the flags pkg-config gives: no public header may need a header that stays
# behind in the source tree, or one that it does not include itself.
# headers_test.sh BUILD_TREE
set -euo pipefail
build="$1"
source "$(dirname "$0")/installed_prefix.sh"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
flags="$(pkg-config --cflags pictavo-kit pictavo-mdi_menu)" || fail "pkg-config"
export flags work
compile_alone() {
    local header="$1" source
    source="$work/$(basename "$header" .h).cpp"
    echo "#include \"$(basename "$header")\"" > "$source"
    # shellcheck disable=SC2086
    c++ -std=c++20 -Wno-multichar -fsyntax-only $flags "$source" > "$source.log" 2>&1 ||
        { cat "$source.log"; echo "FAIL: $(basename "$header") does not compile on its own" >&2; exit 1; }
}
export -f compile_alone
headers=("$prefix"/include/pictavo/*.h)
[ "${#headers[@]}" -gt 0 ] && [ -e "${headers[0]}" ] || fail "no header installed"
printf '%s\n' "${headers[@]}" | xargs -P 4 -I{} bash -c 'compile_alone "$1"' _ {} ||
    fail "installed headers that do not compile on their own"
echo "${#headers[@]} installed headers compile on their own"
