#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

# ca-certificates: libcurl recommends it but --no-install-recommends leaves it out, and without a CA
# bundle no https document can be fetched. chromium: the study report's test looks at the page in a
# headless browser (and skips when none is found). xvfb and xdotool: the window's play-through
# (scripts/playthrough) plays it on a virtual display with real clicks.
packages=(
  g++ cmake ninja-build pkg-config ca-certificates
  libssl-dev libcurl4-openssl-dev libsqlite3-dev libgif-dev libstb-dev libpugixml-dev
  nlohmann-json3-dev libcli11-dev libsdl2-dev libcairo2-dev libpng-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev libmcrypt-dev
  imagemagick fonts-dejavu-core chromium xvfb xdotool
)
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && $cmd" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$cmd
