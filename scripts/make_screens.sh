#!/bin/sh
# Takes a picture of every screen a player reaches into docs/screens/, through the window's own
# script steps (frontend/window_script.h): each line becomes a window script that lets the scene
# settle, clicks the named buttons with the mouse as a person would (a `!TYPE.METHOD` calls a
# game operation instead, for an ending no click reaches, and `+PATH` shows a screen that only a
# long way reaches; `wait:S` waits S seconds), and takes
# the screenshot; `lastfuse play --script` plays it under Xvfb on a fresh save. Needs a build
# (./dev build) and xvfb-run. Run again after changing a screen: sh scripts/make_screens.sh
# [PICTURE...] (only those pictures when named).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/default/app/lastfuse"
out="$root/docs/screens"
mkdir -p "$out"
scripts=$(mktemp -d)
trap 'rm -rf "$scripts"' EXIT

only=" $* "
# picture  size  scene  steps...
while read -r name size scene steps; do
    case "$name" in '' | '#'*) continue ;; esac
    case "$only" in "  " | *" $name "*) ;; *) continue ;; esac
    script="$scripts/$name.scn"
    echo "wait 1.5" > "$script"
    for step in $steps; do
        case "$step" in
            wait:*) echo "wait ${step#wait:}" ;;
            !*) echo "call ${step#!}" && echo "wait 0.6" ;;
            +*) echo "activate ${step#+}" && echo "wait 0.6" ;;
            *) echo "mouse click $step" && echo "wait 0.6" ;;
        esac >> "$script"
    done
    echo "screenshot $out/$name.png" >> "$script"
    xvfb-run -a -s "-screen 0 ${size}x24" "$game" play --size "$size" --scene "$scene" \
        --script "$script" > "$scripts/$name.log" 2>&1 ||
        { echo "$name: lastfuse play failed:" >&2; grep -v ALSA "$scripts/$name.log" >&2; exit 1; }
    echo "$name"
done <<'SCREENS'
# the main menu and its screens
main_menu           1280x720   Main_MenuS
main_menu_4x3       1024x768   Main_MenuS
main_menu_21x9      2560x1080  Main_MenuS
missions            1280x720   Main_MenuS        Play
mission_locked      1280x720   Main_MenuS        Play Mission2
levels              1280x720   Main_MenuS        Play Mission1
levels_800x600      800x600    Main_MenuS        Play Mission1
level_chosen        1280x720   Main_MenuS        Play Mission1 Level1
loading             1280x720   Main_MenuS        Play Mission1 Next
store_weapons       1280x720   Main_MenuS        Store
store_items         1280x720   Main_MenuS        Store Items
store_purchase      1280x720   Main_MenuS        Store Items Medikit1
weapons             1280x720   Main_MenuS        Store WeaponsScreen
weapons_purchase    1280x720   Main_MenuS        Store WeaponsScreen Buy
achievements        1280x720   Main_MenuS        Achivements
leaderboard         1280x720   Main_MenuS        LeaderBoard
settings            1280x720   Main_MenuS        Setting
free_coins          1280x720   Main_MenuS        FreeCoins
daily_reward        1280x720   Main_MenuS        Daily_Reward
daily_reward_claim  1280x720   Main_MenuS        Daily_Reward Day1
daily_reward_wait   1280x720   Main_MenuS        Daily_Reward Day1 OK
daily_offer         1280x720   Main_MenuS        Daily_Reward SpecialOffer
exit                1280x720   Main_MenuS        Exit
# a mission
mission_start       1280x720   GamePlayRegion01
mission_hud         1280x720   GamePlayRegion01  Start
mission_pause       1280x720   GamePlayRegion01  Start Pause
mission_complete    1280x720   GamePlayRegion01  Start !GamePlayCanvasPanel.GameComplete
mission_failed      1280x720   GamePlayRegion01  Start !GamePlayCanvasPanel.GameFail
mission_results     1280x720   GamePlayRegion01  Start +Canvas/ResultsScreen
mission_hud_4x3     1024x768   GamePlayRegion01  Start
mission_hud_21x9    2560x1080  GamePlayRegion01  Start
# the legacy menu
legacy_menu         1280x720   Menu
legacy_regions      1280x720   Menu              Play wait:2
legacy_store        1280x720   Menu              Store wait:2
legacy_health       1280x720   Menu              Health wait:2
legacy_settings     1280x720   Menu              Settings wait:2
SCREENS
