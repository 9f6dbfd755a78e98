#!/usr/bin/env bash
# Installs the build tree BUILD into a fresh temporary prefix, then starts the game from there as
# its desktop entry does (Exec= on the PATH), headless, and checks the screenshot it takes.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pe-prefix-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" --strip > "$prefix/install.log"
id=com.quorbel.pinescape
for f in bin/pin-escape share/pin-escape/scenes share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png; do
  [ -e "$prefix/$f" ] || { echo "test-install: $f was not installed" >&2; exit 1; }
done

# The command of the desktop entry, found on the PATH as a desktop starts it.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
command=${exec_line%% *}
shot="$prefix/shot.png"
PATH="$prefix/bin:$PATH" SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$command" --headless --level 1 --frames 60 --screenshot "$shot" --window 270x480 > "$prefix/run.log" 2>&1 ||
  { echo "test-install: the installed game failed:" >&2; cat "$prefix/run.log" >&2; exit 1; }
read -r width height colours < <(identify -format '%w %h %k\n' "$shot")
if [ "$width" != 270 ] || [ "$height" != 480 ] || [ "$colours" -lt 50 ]; then
  echo "test-install: the screenshot is ${width}x${height} with $colours colours, not a drawn level" >&2
  exit 1
fi
# A content folder that is not one is refused.
if PATH="$prefix/bin:$PATH" "$command" --content-dir "$prefix/nowhere" --headless --frames 1 2> "$prefix/err.log"; then
  echo "test-install: a missing --content-dir was taken" >&2
  exit 1
fi
grep -q "is not a folder" "$prefix/err.log"
echo "test-install: the game installed in $prefix starts and draws level 1"
