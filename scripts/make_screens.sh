#!/bin/sh
# Takes a picture of every screen a player reaches into docs/screens/, through the window itself:
# each line opens a scene in `lastfuse play` under Xvfb on a fresh save, presses the named buttons one each
# half second as a click would, and writes the window as a PNG. Needs a build (./dev build) and
# xvfb-run. Run again after changing a screen: sh scripts/make_screens.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/default/app/lastfuse"
out="$root/docs/screens"
mkdir -p "$out"
# Each picture starts from a fresh save of its own.
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT

# picture  size  scene  seconds  buttons...
while read -r name size scene after clicks; do
    case "$name" in '' | '#'*) continue ;; esac
    set --
    for button in $clicks; do set -- "$@" --click "$button"; done
    xvfb-run -a -s "-screen 0 ${size}x24" "$game" play --size "$size" --scene "$scene" \
        --save "$saves/$name.db" \
        --screenshot "$out/$name.png" --after "$after" "$@" > /dev/null 2>&1 ||
        { echo "$name: lastfuse play failed" >&2; exit 1; }
    echo "$name"
done <<'SCREENS'
# the main menu and its screens
main_menu           1280x720   Main_MenuS        2   
main_menu_4x3       1024x768   Main_MenuS        2   
main_menu_21x9      2560x1080  Main_MenuS        2   
missions            1280x720   Main_MenuS        2   Play
mission_locked      1280x720   Main_MenuS        3   Play Mission2
levels              1280x720   Main_MenuS        3   Play Mission1
level_chosen        1280x720   Main_MenuS        3   Play Mission1 Level1
loading             1280x720   Main_MenuS        2.6 Play Mission1 Next
store_weapons       1280x720   Main_MenuS        2   Store
store_items         1280x720   Main_MenuS        2   Store Items
store_purchase      1280x720   Main_MenuS        3   Store Items Medikit1
weapons             1280x720   Main_MenuS        2   Store WeaponsScreen
weapons_purchase    1280x720   Main_MenuS        3   Store WeaponsScreen Buy
achievements        1280x720   Main_MenuS        2   Achivements
leaderboard         1280x720   Main_MenuS        2   LeaderBoard
settings            1280x720   Main_MenuS        2   Setting
free_coins          1280x720   Main_MenuS        2   FreeCoins
daily_reward        1280x720   Main_MenuS        2   Daily_Reward
daily_reward_claim  1280x720   Main_MenuS        3   Daily_Reward Day1
special_offer       1280x720   Main_MenuS        3   Daily_Reward SpecialOffer
exit                1280x720   Main_MenuS        2   Exit
# a mission
mission_start       1280x720   GamePlayRegion01  2   
mission_hud         1280x720   GamePlayRegion01  2   Start
mission_pause       1280x720   GamePlayRegion01  3   Start Pause
mission_failed      1280x720   GamePlayRegion01  150 Start
mission_hud_4x3     1024x768   GamePlayRegion01  2   Start
mission_hud_21x9    2560x1080  GamePlayRegion01  2   Start
# the legacy menu
legacy_menu         1280x720   Menu              2   
legacy_regions      1280x720   Menu              3   Play
legacy_store        1280x720   Menu              3   Store
legacy_health       1280x720   Menu              3   Health
legacy_settings     1280x720   Menu              3   Settings
SCREENS
