#!/usr/bin/env bash
# Renders the start-up splash: a golden pin slides in over the dark chamber background and the
# title fades in above it. Output: content/video/splash.mp4 (540x960, 30 fps, H.264, yuv420p).
# Needs ffmpeg, ImageMagick and fonts-comfortaa (see scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

out=content/video/splash.mp4
font=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in ffmpeg convert; do
  command -v "$tool" >/dev/null || { echo "make_splash: $tool not found (run scripts/setup.sh)" >&2; exit 1; }
done
[ -f "$font" ] || { echo "make_splash: no title font found (run scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

width=540
height=960
duration=2.8

# Background: deep blue-violet, lighter towards the top, with a soft glow where the pin lands.
convert -size "${width}x${height}" gradient:'#3a2a7a'-'#0e0a2a' \
  \( -size 600x600 -define gradient:extent=Minimum \
     radial-gradient:'rgba(130,100,210,0.55)'-'rgba(130,100,210,0)' -resize '760x580!' \) \
  -gravity center -geometry +0+60 -compose over -composite \
  "$work/background.png"

# The pin: a polished gold bar with a ring handle on its left, darker outline, one highlight
# stripe and one shadow stripe, the flat style of the in-game pins.
outline='#6b4300'
gold='#f2bd2c'
light='#fff1a8'
shade='#c98a10'
convert -size 440x110 xc:none \
  -fill none -stroke "$outline" -strokewidth 26 -draw 'circle 55,55 55,17' \
  -stroke "$gold" -strokewidth 14 -draw 'circle 55,55 55,17' \
  -stroke "$light" -strokewidth 3 -draw 'arc 27,27 83,83 200,290' \
  -stroke "$outline" -strokewidth 4 -fill "$gold" -draw 'roundrectangle 90,38 432,72 16,16' \
  -stroke none -fill "$light" -draw 'roundrectangle 100,44 420,49 3,3' \
  -fill "$shade" -draw 'roundrectangle 100,62 424,67 3,3' \
  "$work/pin.png"

# Pin: enters from the left between 0.2 s and 1.1 s with a cubic ease-out.
# Title: fades in between 0.9 s and 1.7 s. Everything fades to black over the last 0.3 s.
pin_x="-w+($width/2+w/2)*(1-pow(1-clip((t-0.2)/0.9,0,1),3))"
title_alpha="clip((t-0.9)/0.8,0,1)"

ffmpeg -hide_banner -loglevel error -y \
  -loop 1 -framerate 30 -t "$duration" -i "$work/background.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/pin.png" \
  -filter_complex "\
[1:v]format=rgba[pin];\
[0:v][pin]overlay=x='$pin_x':y=520:eval=frame:format=auto,\
drawtext=fontfile=$font:text='Pin Escape':fontsize=76:fontcolor=white:\
borderw=6:bordercolor=0x2a1448:shadowcolor=0x00000080:shadowx=0:shadowy=6:\
x=(w-text_w)/2:y=330:alpha='$title_alpha',\
fade=t=out:st=2.5:d=0.3,format=yuv420p[v]" \
  -map '[v]' -an -r 30 -c:v libx264 -preset slow -crf 22 -profile:v high -pix_fmt yuv420p \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -movflags +faststart \
  "$work/splash.mp4"

mkdir -p "$(dirname "$out")"
mv "$work/splash.mp4" "$out"
echo "make_splash: wrote $out ($(stat -c %s "$out") bytes)"
