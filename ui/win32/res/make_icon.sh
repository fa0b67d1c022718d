#!/usr/bin/env bash
# Redraws Pelimo.ico (16, 32 and 48 pixels) from the default character picture, with its
# magenta background made transparent.
set -euo pipefail
res=$(cd "$(dirname "$0")" && pwd)
convert "$res/Gazou.bmp" -transparent magenta -background none -gravity center -extent 125x125 \
  -define icon:auto-resize=48,32,16 "$res/Pelimo.ico"
identify "$res/Pelimo.ico"
