#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev
    libxslt1-dev libxml2-dev libchm-dev libgumbo-dev
    fp-utils
    libbenchmark-dev libpugixml-dev
    clang libclang-rt-14-dev
    xvfb xauth xdotool x11-utils libx11-dev xsltproc
    fonts-dejavu-core
    libqrencode-dev zbar-tools qt6-svg-dev
    weasyprint poppler-utils qt6-pdf-dev libcups2-dev
    python3-pikepdf libqpdf-dev
    dpkg-dev desktop-file-utils appstream xdg-utils
    iso-codes libxml2-utils libsaxonhe-java default-jre-headless
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
