#!/usr/bin/env bash
# Installs what the fuzz preset needs on Debian 12 beyond tools/install-deps.sh: clang and
# its compiler runtime, which carries libFuzzer and clang's sanitizers. The normal builds
# and CI do not fuzz, so install-deps.sh leaves these out.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
bash "$here/install-deps.sh"

packages=(clang libclang-rt-14-dev)
installed=$(dpkg-query -W -f='${Status}\n' "${packages[@]}" 2>/dev/null |
    grep -c "install ok installed" || true)
[ "$installed" -eq ${#packages[@]} ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${packages[@]}"
