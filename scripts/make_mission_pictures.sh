#!/bin/sh
# Takes a picture of every mission in play into docs/missions/ by playing each mission's window
# script there (docs/missions/missionN.scn: level 1 started, a rifleman brought in front of the
# player and fired at) under Xvfb on a fresh save. Needs a build (./dev build) and xvfb-run. Run
# again after changing a scene or the art: sh scripts/make_mission_pictures.sh [N...] (only
# those missions when named).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/default/app/lastfuse"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"

for n in ${*:-1 2 3 4 5 6 7}; do
    scene=$(sed -n 's/.*--scene \([A-Za-z0-9]*\).*/\1/p' "docs/missions/mission$n.scn")
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$game" play --scene "$scene" \
        --save "$work/$n.db" --script "docs/missions/mission$n.scn" > "$work/$n.log" 2>&1 ||
        { echo "mission $n: lastfuse play failed:" >&2; grep -v ALSA "$work/$n.log" >&2; exit 1; }
    echo "docs/missions/mission$n.png"
done
