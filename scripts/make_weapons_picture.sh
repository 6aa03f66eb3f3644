#!/bin/sh
# Makes docs/weapons.png, the eight weapons in hand: plays docs/weapons.scn under Xvfb on a fresh
# save (a picture after each of the keys 1 to 8) and sets the lower right of each picture in a
# grid of four by two with ImageMagick. Needs a build (./dev build), xvfb-run and ImageMagick.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/default/app/lastfuse"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$root/docs/weapons.scn"

(cd "$work" && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$game" play \
    --assets "$root/assets" --scene GamePlayRegion01 --save "$work/save.db" --script "$script" \
    > "$work/play.log" 2>&1) ||
    { echo "lastfuse play failed:" >&2; grep -v ALSA "$work/play.log" >&2; exit 1; }
for n in 1 2 3 4 5 6 7 8; do
    convert "$work/weapon$n.png" -crop 640x400+640+320 +repage -resize 50% "$work/crop$n.png"
done
montage "$work"/crop[1-8].png -tile 4x2 -geometry +3+3 -background '#202428' \
    "$root/docs/weapons.png"
echo docs/weapons.png
