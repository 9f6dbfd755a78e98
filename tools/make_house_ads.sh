#!/usr/bin/env bash
# Renders the game's own adverts, which the desktop advertising networks show as reward videos:
#   content/video/house_ad_pins.mp4    a finger pulls the pin between the hero and the exit door
#   content/video/house_ad_rescue.mp4  lava gathers above the one pin that holds it over the hero
# Both 540x960, 30 fps, H.264, yuv420p, about five seconds, drawn from the game's own pictures
# (SVG, rasterised by FFmpeg's librsvg decoder). Needs ffmpeg, ImageMagick and fonts-comfortaa
# (see scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

font=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in ffmpeg convert; do
  command -v "$tool" >/dev/null || { echo "make_house_ads: $tool not found (run scripts/setup.sh)" >&2; exit 1; }
done
[ -f "$font" ] || { echo "make_house_ads: no title font found (run scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=content/pictures
width=540
height=960
duration=5

# A game picture as a PNG of the given size.
raster() {  # svg width height out
  ffmpeg -hide_banner -loglevel error -y -width "$2" -height "$3" -keep_ar 0 -i "$pictures/$1.svg" \
    -frames:v 1 "$work/$4.png"
}

raster world/bg "$width" "$height" bg
raster hero/hero1_scare 130 195 scare
raster hero/hero1_happy 130 195 happy
raster world/exit 120 180 door
raster pieces/pin_bar 330 40 pin
raster pieces/hand 64 80 hand
raster icons/coin 64 64 coin
raster hazards/drop 40 40 drop
convert "$work/pin.png" -rotate 90 "$work/pin_up.png"
convert "$work/drop.png" -channel RGB -fill '#ff7a1a' -colorize 100 "$work/lava_drop.png"

# The chamber both adverts play in: a dark room with a slate rim over the game's background.
convert "$work/bg.png" \
  -fill '#1a1236e0' -stroke '#6f7fa8' -strokewidth 8 -draw 'roundrectangle 34,230 506,690 28,28' \
  -fill '#5a4a3a' -stroke none -draw 'rectangle 42,640 498,682' \
  "$work/room.png"
# What lies above the chamber's rim, laid back over a pin on its way out.
convert "$work/room.png" -crop "${width}x234+0+0" +repage "$work/above.png"

text() {  # words size y from to
  printf "drawtext=fontfile=%s:text='%s':fontsize=%s:fontcolor=white:borderw=5:bordercolor=0x2a1448:x=(w-text_w)/2:y=%s:enable='between(t,%s,%s)':alpha='min(1,(t-%s)/0.25)'" \
    "$font" "$1" "$2" "$3" "$4" "$5" "$4"
}

title="drawtext=fontfile=$font:text='PIN ESCAPE':fontsize=72:fontcolor=0xffd23f:borderw=7:bordercolor=0x5a2a00:x=(w-text_w)/2:y=96"
badge="drawtext=fontfile=$font:text='Free to play':fontsize=40:fontcolor=white:box=1:boxcolor=0x2fae4f:boxborderw=18:x=(w-text_w)/2:y=830:enable='gte(t,3.8)'"
encode=(-map '[v]' -an -r 30 -c:v libx264 -preset slow -crf 26 -profile:v high -pix_fmt yuv420p
        -map_metadata -1 -fflags +bitexact -flags:v +bitexact -movflags +faststart)

# The pin advert. The pin rises out between 1.4 s and 2.2 s with the finger on it; the hero
# cheers and walks to the door from 2.6 s.
ease="(1-pow(1-clip((t-1.4)/0.8,0,1),3))"
walk="clip((t-2.6)/1.0,0,1)"
ffmpeg -hide_banner -loglevel error -y \
  -loop 1 -framerate 30 -t "$duration" -i "$work/room.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/pin_up.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/scare.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/happy.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/door.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/hand.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/coin.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/above.png" \
  -filter_complex "\
[0:v][4:v]overlay=x=372:y=458[a];\
[a][1:v]overlay=x=250:y='300-440*$ease':eval=frame[b];\
[b][2:v]overlay=x=90:y=446:enable='lt(t,2.6)'[c];\
[c][3:v]overlay=x='90+210*$walk':y=446:eval=frame:enable='gte(t,2.6)'[d];\
[d][5:v]overlay=x=244:y='318-440*$ease+40*clip(1-t/0.8,0,1)':eval=frame:enable='lt(t,2.3)'[e0];\
[e0][7:v]overlay=x=0:y=0[e];\
[e][6:v]overlay=x=120:y=828:enable='gte(t,3.8)'[f];\
[f][6:v]overlay=x=356:y=828:enable='gte(t,3.8)',\
$title,\
$(text 'Pull the right pin...' 40 740 0.3 2.5),\
$(text '...and lead him out!' 40 740 2.5 5),\
$badge,\
fade=t=in:st=0:d=0.3,format=yuv420p[v]" \
  "${encode[@]}" "$work/house_ad_pins.mp4"

# The lava advert. Drops fall into the pool that the pin holds, which rises with them; the
# hero waits under the pin. The pool is the lower part of a window sliding down a picture
# whose top half is clear.
pool="clip((t-0.2)/3.0,0,1)"
drops=""
for i in 0 1 2 3 4; do
  x=$((110 + i * 70))
  phase=$(awk "BEGIN { print $i * 0.37 }")
  drops+="[l$i][5:v]overlay=x=$x:y='236+mod((t+$phase)*240,150)':eval=frame:enable='lt(t,3.4)'[l$((i + 1))];"
done
ffmpeg -hide_banner -loglevel error -y \
  -loop 1 -framerate 30 -t "$duration" -i "$work/room.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/pin.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/scare.png" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/coin.png" \
  -f lavfi -t "$duration" -i "color=c=0xff6a10:s=440x400:r=30" \
  -loop 1 -framerate 30 -t "$duration" -i "$work/lava_drop.png" \
  -filter_complex "\
[4:v]format=rgba,geq=r=255:g='106+70*between(Y,200,212)':b=16:a='255*gte(Y,200)',crop=440:200:0:'20+130*$pool'[lava];\
[0:v][lava]overlay=x=50:y=200[l0];\
${drops}\
[l5][1:v]overlay=x=105:y=400[p];\
[p][2:v]overlay=x=205:y='446+4*sin(t*14)':eval=frame[q];\
[q][3:v]overlay=x=120:y=828:enable='gte(t,3.8)'[r];\
[r][3:v]overlay=x=356:y=828:enable='gte(t,3.8)',\
$title,\
$(text 'Lava above,' 40 740 0.3 1.9),\
$(text 'one pin between...' 40 740 1.9 3.4),\
$(text 'Which pin would you pull?' 36 740 3.4 5),\
$badge,\
fade=t=in:st=0:d=0.3,format=yuv420p[v]" \
  "${encode[@]}" "$work/house_ad_rescue.mp4"

mkdir -p content/video
for ad in house_ad_pins house_ad_rescue; do
  mv "$work/$ad.mp4" "content/video/$ad.mp4"
  echo "make_house_ads: wrote content/video/$ad.mp4 ($(stat -c %s "content/video/$ad.mp4") bytes)"
done
