#!/usr/bin/env bash
# Rasterises the program's vector icon into the PNG and ICO the documents carry.
set -euo pipefail
cd "$(dirname "$0")/.."
out=public/icons
svg=$out/logo.svg
[[ -f $svg ]] || { echo "make-icons: $svg is missing" >&2; exit 1; }
if [[ ! -f $out/logo.png || $svg -nt $out/logo.png ]]; then
  rsvg-convert -w 512 -h 512 "$svg" -o "$out/logo.png"
fi
if [[ ! -f $out/icon.ico || $svg -nt $out/icon.ico ]]; then
  tmp=$(mktemp -d)
  rsvg-convert -w 256 -h 256 "$svg" -o "$tmp/icon-256.png"
  convert "$tmp/icon-256.png" "$out/icon.ico"
  rm -rf "$tmp"
fi
