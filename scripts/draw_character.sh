#!/usr/bin/env bash
# Redraws the default character picture ui/win32/res/Gazou.bmp from ui/win32/res/character.mvg.
# The figure is drawn smooth on a dark backdrop (so its edge pixels blend into the outline,
# not into a light halo), then cut out with a hard-edged copy: everything outside the figure
# becomes pure magenta, the colour of pixel (0, 0) that the window shaping treats as background.
set -euo pipefail
res=$(cd "$(dirname "$0")/../ui/win32/res" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
draw="scale 1.2,1.2
$(grep -v '^#' "$res/character.mvg")"
convert -size 136x154 xc:'#2a3450' -draw "$draw" "$tmp/smooth.png"
convert -size 136x154 xc:magenta +antialias -draw "$draw" "$tmp/hard.png"
convert "$tmp/hard.png" -fill white +opaque magenta -fill black -opaque magenta "$tmp/mask.png"
convert -size 136x154 xc:magenta "$tmp/smooth.png" "$tmp/mask.png" -composite "$tmp/out.png"
convert "$tmp/out.png" -trim +repage -bordercolor magenta -border 1 -type TrueColor BMP3:"$res/Gazou.bmp"
identify "$res/Gazou.bmp"
