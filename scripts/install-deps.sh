#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and the machine lacks.
# With --test-peers it also installs the other programs the format tests compare with; with
# --fuzz the compiler and runtime that the fuzz targets need.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config mold
  qt6-base-dev qt6-svg-dev
  libicu-dev zlib1g-dev libjpeg-dev libgif-dev libhunspell-dev
  hunspell-en-us hunspell-en-gb hyphen-en-us hyphen-en-gb mythes-en-us
  libxkbcommon-dev xkb-data libfontconfig-dev libx11-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
)
# The English dictionaries, hyphenation patterns and thesaurus are what the installer's proofing
# files are made from. Programs the tests run as peers: those that read and write the same
# formats, the X server and input tool of the end-to-end window tests, and the regional
# dictionaries the spelling tests use (hunspell-fr brings fr_CA with the other French regions);
# and the compiler of the sanitised test build, with its sanitizer runtimes.
if [ "${1:-}" = "--test-peers" ]; then
  packages+=(clang-19 libclang-rt-19-dev libreoffice-writer-nogui pandoc tidy libxml2-utils unrtf python3-olefile python3-docx python3-odf
    antiword catdoc wv xvfb xauth xdotool x11-utils imagemagick hunspell hunspell-de-de hunspell-de-ch hunspell-fr libhyphen-dev hyphen-fr
    poppler-utils epubcheck)
fi
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-19 libclang-rt-19-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "error: apt-get not found; install these packages by hand: ${missing[*]}" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "error: installing needs root rights and sudo is not available; as root run: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -q || ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "error: could not install: ${missing[*]}" >&2
  exit 1
fi
