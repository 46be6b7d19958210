#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages only.
# Idempotent: when everything is there it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake pkg-config g++ ccache
  nlohmann-json3-dev libbrotli-dev libssl-dev zlib1g-dev
  libgtest-dev googletest
  libwebkit2gtk-4.1-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav gstreamer1.0-tools
  libx11-dev libxdamage-dev libxtst-dev
  xvfb openbox xdotool x11-utils imagemagick librsvg2-bin pulseaudio pulseaudio-utils
  chromium soundstretch lame sox libsox-fmt-mp3 rubberband-cli
  # Fonts for every script of the interface (Latin, Cyrillic, Arabic, Devanagari, Chinese): GTK
  # draws the native message boxes and tooltips with system fonts.
  fonts-noto-core fonts-noto-cjk
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm may come from elsewhere on a developer machine; keep them if they run.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then echo "setup: run as root to install packages" >&2; exit 1; fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
