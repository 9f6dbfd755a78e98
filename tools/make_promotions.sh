#!/usr/bin/env bash
# Renders the pictures of the embedded cross-promotion (content/remote/ads2018/promotions): for
# each of the maker's other games a portrait menu-ad picture (600x900) and a more-games tile
# (480x270), drawn from the game's own pictures (SVG, rasterised by FFmpeg's librsvg decoder)
# with a title. Needs ffmpeg, ImageMagick and fonts-comfortaa (see scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

font=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in ffmpeg convert; do
  command -v "$tool" >/dev/null || { echo "make_promotions: $tool not found (run scripts/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pictures=content/pictures
out=content/remote/ads2018/promotions
mkdir -p "$out"

raster() {  # svg width height out
  ffmpeg -hide_banner -loglevel error -y -width "$2" -height "$3" -keep_ar 0 -i "$pictures/$1.svg" \
    -frames:v 1 "$work/$4.png"
}

# Lava Lane's picture: drops of lava falling into a pool, flat and outlined like the game's
# pictures (the game's own drop is a soft blob that its liquid pass outlines, too vague alone).
lava_art() {  # out
  convert -size 360x360 xc:none -stroke '#6e1a05' -strokewidth 8 -fill '#ff6a13' \
    -draw 'roundrectangle 30,250 330,335 40,40' \
    -draw 'circle 180,140 180,62' -draw 'circle 92,214 92,168' -draw 'circle 272,206 272,154' \
    -draw 'circle 140,262 140,236' -draw 'circle 232,268 232,238' \
    -stroke none -fill '#ffb22e' -draw 'roundrectangle 50,262 310,292 20,20' \
    -fill '#ffe48a' -draw 'ellipse 152,108 22,14 0,360' -draw 'ellipse 76,196 12,8 0,360' \
    -draw 'ellipse 254,184 14,9 0,360' "$work/$1.png"
}

# game  title  background  picture  tagline; the picture "lava" is drawn by lava_art
promote() {
  local name=$1 title=$2 colour=$3 picture=$4 tagline=$5
  if [ "$picture" = lava ]; then
    lava_art "${name}_art"
    convert "$work/${name}_art.png" -resize 200x200 "$work/${name}_small.png"
  else
    raster "$picture" 360 360 "${name}_art"
    raster "$picture" 200 200 "${name}_small"
  fi
  convert -size 600x900 "gradient:${colour}-#140c2a" \
    -fill '#ffffff22' -draw 'circle 300,440 300,230' \
    "$work/${name}_art.png" -gravity center -geometry +0+20 -composite \
    -font "$font" -fill '#ffd23f' -stroke '#3a1a00' -strokewidth 4 -pointsize 76 \
    -gravity north -annotate +0+70 "$title" \
    -stroke none -fill white -pointsize 34 -annotate +0+190 "$tagline" \
    -fill '#2fae4f' -draw 'roundrectangle 170,760 430,840 30,30' \
    -fill white -pointsize 40 -gravity north -annotate +0+774 "PLAY" \
    -strip "$out/${name}_menu.png"
  convert -size 480x270 "gradient:${colour}-#140c2a" \
    "$work/${name}_small.png" -gravity west -geometry +24+0 -composite \
    -font "$font" -fill '#ffd23f' -stroke '#3a1a00' -strokewidth 3 -pointsize 44 \
    -gravity northeast -annotate +24+70 "$title" \
    -stroke none -fill white -pointsize 24 -annotate +24+140 "Free on the store" \
    -strip "$out/${name}_tile.png"
}

promote lavalane "Lava Lane" '#d9541e' lava "Guide the lava home"
promote sharkbay "Shark Bay" '#1e7fd9' hazards/shark "Outswim the sharks"
promote keykeeper "Key Keeper" '#8a3fd9' icons/key "Every lock has a key"
