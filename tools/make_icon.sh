#!/usr/bin/env bash
# Draws the game's icon from its own pictures: the first hero, glad, in the dark chamber, with a
# golden pin across in front of him. Output: dist/com.quorbel.pinescape.svg (256x256); the build
# renders the PNG sizes from it (tools/icon).
set -euo pipefail
cd "$(dirname "$0")/.."

pictures=content/pictures
out=dist/com.quorbel.pinescape.svg

# The drawing inside a picture: everything between its <svg ...> tag and </svg>, with its ids
# given a prefix so that two pictures' gradients cannot meet.
body() {
  sed -e '/<?xml/d' -e '/<svg /d' -e '/<\/svg>/d' \
      -e "s/id=\"\([^\"]*\)\"/id=\"$2-\1\"/g" -e "s/url(#\([^)]*\))/url(#$2-\1)/g" "$1"
}

{
  cat <<'HEAD'
<?xml version="1.0" encoding="UTF-8"?>
<!-- Pin Escape's icon, drawn by tools/make_icon.sh from the game's pictures. -->
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="icon-chamber" x1="0" y1="0" x2="0" y2="256" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#4a3896"/>
      <stop offset="1" stop-color="#160f3c"/>
    </linearGradient>
    <radialGradient id="icon-glow" cx="128" cy="120" r="110" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#9b7fe6" stop-opacity="0.55"/>
      <stop offset="1" stop-color="#9b7fe6" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="52" fill="url(#icon-chamber)"/>
  <rect x="8" y="8" width="240" height="240" rx="52" fill="url(#icon-glow)"/>
  <rect x="8" y="8" width="240" height="240" rx="52" fill="none" stroke="#0b0722" stroke-width="6"/>
HEAD
  echo '  <g transform="translate(58 20) scale(0.7)">'
  body "$pictures/hero/hero1_happy.svg" hero
  echo '  </g>'
  echo '  <g transform="translate(50 176) scale(0.46)">'
  body "$pictures/pieces/pin_bar.svg" bar
  echo '  </g>'
  echo '  <g transform="translate(20 160) scale(0.5)">'
  body "$pictures/pieces/pin_ring.svg" ring
  echo '  </g>'
  echo '</svg>'
} > "$out"
echo "make_icon: wrote $out"
