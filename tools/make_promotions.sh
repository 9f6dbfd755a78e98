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

# game  title  background  hero-picture  tagline
promote() {
  local name=$1 title=$2 colour=$3 picture=$4 tagline=$5 tint=${6:-}
  raster "$picture" 360 360 "${name}_art"
  raster "$picture" 200 200 "${name}_small"
  # The game's liquid drop is drawn white and coloured by its liquid.
  if [ -n "$tint" ]; then
    for art in "${name}_art" "${name}_small"; do
      convert "$work/$art.png" -channel RGB -fill "$tint" -colorize 100 "$work/$art.png"
    done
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

promote lavalane "Lava Lane" '#d9541e' hazards/drop "Guide the lava home" '#ff7a1a'
promote sharkbay "Shark Bay" '#1e7fd9' hazards/shark "Outswim the sharks"
promote keykeeper "Key Keeper" '#8a3fd9' icons/key "Every lock has a key"
