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
  nlohmann-json3-dev libcli11-dev libsdl2-dev libcairo2-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev libmcrypt-dev
  imagemagick fonts-dejavu-core chromium xvfb xdotool
)
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-dev)
fi
# The web build (scripts/web): the distribution's Emscripten and the JavaScript parser its optimiser
# loads; dpkg-dev unpacks the source packages of the C libraries it compiles to WebAssembly; tcl runs
# SQLite's own generator of its single-file source.
web=0
if [[ "${1:-}" == "--web" ]]; then
  web=1
  packages+=(emscripten node-acorn dpkg-dev xz-utils tcl)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# `apt-get source` needs a deb-src entry: the machine's own deb entries, copied with the other type.
src_list=/etc/apt/sources.list.d/qel-deb-src.sources
need_src=0
if [[ $web -eq 1 ]] && ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi
[[ ${#missing[@]} -eq 0 && $need_src -eq 0 ]] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  if [[ $need_src -eq 1 ]]; then
    echo "No deb-src entry for apt-get source. As root, add one (the deb entries with the type deb-src)," >&2
    echo "  for example: sed -n 's/^Types: deb\$/Types: deb-src/p;/^Types/!p' /etc/apt/sources.list.d/debian.sources > $src_list" >&2
  fi
  [[ ${#missing[@]} -gt 0 ]] && { echo "Missing packages. Run as root:" >&2; echo "  apt-get update && $cmd" >&2; }
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [[ $need_src -eq 1 ]]; then
  {
    # deb822 stanzas keep their fields; one-line entries become deb-src lines.
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f $f && $f != "$src_list" ]] || continue
      sed 's/^Types: deb$/Types: deb-src/' "$f"
      echo
    done
  } > "$src_list"
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/qel-deb-src.list || true
  fi
fi
apt-get update -qq
[[ ${#missing[@]} -eq 0 ]] || $cmd
