#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
#   scripts/install-deps.sh [--fuzz]    (--fuzz: also the fuzzing compiler and its runtime)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri
  zlib1g-dev libjpeg62-turbo-dev libvorbis-dev libogg-dev
  libgtest-dev libbenchmark-dev
  libdw-dev locales
  libfreetype-dev fonts-dejavu-core clang-format
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Cannot install packages (not root and no sudo). Please install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -q || ! "${as_root[@]}" apt-get install -y -q "${missing[@]}"; then
  echo "Package installation failed. Please install: ${missing[*]}" >&2
  exit 1
fi
