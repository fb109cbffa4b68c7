#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev libqt6svg6 qt6-svg-dev libgl-dev
  qt6-translations-l10n
  libgsf-1-dev libboost-dev libgeos-dev picojson-dev libcgal-dev libgmp-dev libmpfr-dev libuemf-dev
  libxml2-dev libxml2-utils libproj-dev proj-bin libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho locales xvfb xauth xdotool libxcb-xinput-dev libxcb-xtest0-dev
  libxlsxwriter-dev
  libtiff-dev libtiff-tools python3-pil qt6-image-formats-plugins
  python3 python3-olefile python3-ezdxf python3-shapely python3-openpyxl poppler-utils
  librecad libdxflib-dev
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
