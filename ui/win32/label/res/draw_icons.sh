#!/usr/bin/env bash
# Redraws balloon_icons.bmp, the strip of the balloon's 16 x 16 icons (index = position from
# the left), from the ImageMagick drawing primitives below:
#   0 closed envelope              4 empty (keeps entries aligned)
#   1 open envelope                5 sparkle with an arrow
#   2 the letters CC               6 closed envelope with a blue dot (HTML)
#   3 paper clip                   7 open envelope with a blue dot (HTML)
# Magenta is the see-through colour. Drawn without anti-aliasing: at 16 x 16 crisp pixels
# read better, and no edge pixel may be a blend of a colour with magenta.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

closed_envelope="
fill '#fffdf0' stroke '#404a60' stroke-width 1
rectangle 1,3 14,12
fill none
polyline 1,3 7,8 8,8 14,3
line 1,12 6,7
line 14,12 9,7"

open_envelope="
fill '#f2eee0' stroke '#404a60' stroke-width 1
polygon 1,7 7,2 8,2 14,7 14,14 1,14
fill white stroke '#8090a8'
rectangle 3,4 12,10
line 5,6 10,6
line 5,8 10,8
fill '#fffdf0' stroke '#404a60'
polygon 1,7 7,11 8,11 14,7 14,14 1,14
line 1,14 6,10
line 14,14 9,10"

blue_dot="
fill '#1a5fd6' stroke '#1a5fd6' stroke-width 1
circle 12,11 12,13.5"

cc="
fill none stroke '#b03020' stroke-width 2
ellipse 4.5,8 3,4.5 45,315
ellipse 11.5,8 3,4.5 45,315"

paper_clip="
fill none stroke '#5a6470' stroke-width 1
polyline 5,4 5,12 6,13 7,14 9,14 10,13 11,12 11,3 10,2 9,1 8,2 7,3 7,4 7,11
polyline 8,3 8,2
polyline 9,12 9,5"

sparkle="
fill '#f0b000' stroke '#a06800' stroke-width 1
polygon 6,0 7,4 11,5 7,6 6,10 5,6 1,5 5,4
fill '#2a8a2a' stroke '#1a5a1a'
polygon 8,12 12,12 12,10 15,13 12,16 12,14 8,14"

draw() {
  convert -size 16x16 xc:magenta +antialias -draw "$1" -type TrueColor "$tmp/$2.png"
}
draw "$closed_envelope" 0
draw "$open_envelope" 1
draw "$cc" 2
draw "$paper_clip" 3
convert -size 16x16 xc:magenta -type TrueColor "$tmp/4.png"
draw "$sparkle" 5
draw "$closed_envelope$blue_dot" 6
draw "$open_envelope$blue_dot" 7

convert "$tmp"/{0,1,2,3,4,5,6,7}.png +append -type TrueColor BMP3:"$here/balloon_icons.bmp"
identify "$here/balloon_icons.bmp"
