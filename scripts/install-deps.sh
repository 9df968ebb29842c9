#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need.
set -euo pipefail
packages=(cmake make g++ pkg-config libncurses-dev libgtest-dev libvterm-dev libasound2-dev)
# The assessment log (JSON), the Debian package (dpkg-shlibdeps) and the manual-page check (groff).
packages+=(nlohmann-json3-dev dpkg-dev groff-base)
# The Debian package's own check (tests/system/package.sh).
packages+=(lintian)
# The player that reads recorded runs back in their test.
packages+=(asciinema)
# The layer check of the source tree (tests/system/layers.py).
packages+=(python3)
# zqprint (cairo, its font, poppler's tools for its tests) and scripts/fuzz.sh (clang's libFuzzer).
packages+=(libcairo2-dev libfontconfig-dev fonts-dejavu-core poppler-utils clang-14 libclang-rt-14-dev)
# The style and static checks of CI (scripts/format-check.sh, scripts/tidy.sh).
packages+=(clang-format-14 clang-tidy-14)
# zqmap: GeographicLib for the geodesy, libxml2 for the KML and the CAP alert; its tests read the
# files back as a GIS user would, with GDAL's ogrinfo and with xmllint.
packages+=(libgeographiclib-dev libxml2-dev gdal-bin libxml2-utils)
# Printing through CUPS (libcups) and its test's private scheduler: cupsd, the administration
# commands, and the PDF printer's filter and description of cups-filters (pulled in by cups).
packages+=(libcups2-dev cups-daemon cups-client cups)
# The benchmarks (make bench): Google Benchmark, dialog and jq (for the log commands) as the comparisons.
packages+=(libbenchmark-dev dialog jq)
# zqboard: its HTTP server (libmicrohttpd, GnuTLS for TLS) and the map's Leaflet; its tests talk
# to it with curl, make their certificate with openssl, and drive Debian's chromium from node
# (playwright-core, from tests/board/package-lock.json; no browser is downloaded).
packages+=(libmicrohttpd-dev libgnutls28-dev libjs-leaflet curl openssl chromium nodejs)
# npm comes with some builds of nodejs; Debian's own nodejs has it as a package of its own.
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
