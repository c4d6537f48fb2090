#!/usr/bin/env bash
# Installs what the project needs on Debian 12: compilers, CMake, the libraries the kit is
# built on, fonts, image loaders, and the tools of the tests, benchmarks and documentation.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsdl2-dev libx11-dev libpixman-1-dev libfreetype-dev libharfbuzz-dev libfontconfig-dev libfribidi-dev
    fonts-dejavu-core fonts-droid-fallback libpng-dev libjpeg62-turbo-dev libturbojpeg0-dev
    libgdk-pixbuf-2.0-dev libexif-dev
    webp-pixbuf-loader libavif-gdk-pixbuf heif-gdk-pixbuf librsvg2-common
    libseccomp-dev
    libtiff-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-apps
    doxygen
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
