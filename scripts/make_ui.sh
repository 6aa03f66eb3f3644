#!/bin/sh
# Renders the UI art of assets/ui/*.svg into the pictures the screens name (assets/sprites/),
# each at its size on the 1280 x 720 reference screen. Needs rsvg-convert (librsvg2-bin); the
# pictures are committed, so neither the build nor the game needs it.
# Run again after changing a drawing: sh scripts/make_ui.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
art="$root/assets/ui"
out="$root/assets/sprites"
mkdir -p "$out/ui"

# drawing  picture  width  height
while read -r svg png width height; do
    case "$svg" in '' | '#'*) continue ;; esac
    rsvg-convert --width "$width" --height "$height" "$art/$svg.svg" -o "$out/$png.png"
done <<'TABLE'
# HUD, legacy menu and shared plates
backdrop        backdrop            1280 720
bomb            bomb                64   64
button          button              260  60
button_narrow   button_narrow       140  60
coin            coin                40   40
defuse_hand     defuse_hand         96   96
health_bar      health_bar          240  24
health_pack     health_pack         28   28
lock            lock                48   56
title           logo                420  95
medikit         medikit             72   72
pause           pause               56   56
progress_bar    progress_bar        300  20
round_button    round_button        64   64
sound_off       sound_off           48   48
sound_on        sound_on            48   48
switch_on       switch_on           96   48
switch_off      switch_off          96   48
tick            tick                40   40
# the main menu's screens
button          ui/button           260  60
button_accent   ui/button_accent    260  60
panel           ui/dialog           560  400
panel           ui/panel            400  300
card            ui/card             200  240
card            ui/day_normal       140  170
card_claimed    ui/day_claimed      140  170
card_selected   ui/day_today        140  170
tile            ui/level_normal     88   88
tile_selected   ui/level_clicked    88   88
loading_back    ui/loading_back     1280 720
loading_bar     ui/loading_bar      600  24
lock            ui/lock             36   42
medikit         ui/medikit          72   72
coin            ui/coin             32   32
gem             ui/gem              32   32
title           ui/title            620  140
trophy          ui/trophy           40   40
badge           ui/badge            28   28
podium          ui/podium           40   40
sound_on        ui/sound_on         40   40
sound_off       ui/sound_off        40   40
music_on        ui/music_on         40   40
music_off       ui/music_off        40   40
coin            ui/reward_coins     64   64
medikit         ui/reward_medikit   64   64
reward_cash     ui/reward_cash      64   64
offer           ui/offer            400  200
promo           ui/promo1           200  120
promo           ui/promo2           200  120
promo           ui/promo3           200  120
promo_empty     ui/promo_empty      200  120
mission1        ui/mission1         240  120
mission2        ui/mission2         240  120
mission3        ui/mission3         240  120
mission4        ui/mission4         240  120
mission5        ui/mission5         240  120
mission6        ui/mission6         240  120
mission7        ui/mission7         240  120
weapon_pistol   ui/weapon_pistol    240  100
weapon_rapture  ui/weapon_rapture   240  100
weapon_m16      ui/weapon_m16       240  100
weapon_shotgun  ui/weapon_shotgun   240  100
weapon_grenades ui/weapon_grenades  240  100
weapon_a400     ui/weapon_a400      240  100
weapon_mp44     ui/weapon_mp44      240  100
weapon_silencer ui/weapon_silencer  240  100
TABLE
echo "wrote the pictures of $art into $out"
