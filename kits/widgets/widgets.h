// The widget toolkit: the second UI system of the game, plain data that the front end draws and
// tests read, on top of the engine's canvas (engine/ui). Game code uses it like this:
//   Label         ->text, ->color                  a text line ("3 / 10")
//   Sprite        ->sprite, ->width, ->height       a picture sized in whole units (health bar)
//   ProgressBar   set_value(0..1)                   a gauge
//   WidgetSlider  set_value(0..1), on_change        a slider; bindings get the new value
//   WidgetButton  a Button whose click is recorded: inside its bindings,
//                 lf::widgets::current_button() is the pressed button's object (read its name)
//   PositionTween, AlphaTween, ScaleTween (tween.h)  play_forward(), play_reverse()
//   ScrollView + SpringToTarget (scroll_view.h)     set target, set_enabled(true): it glides
// Each is a scene component; its fields are in the registry (scene files, `expect field`).
#pragma once

#include "kits/widgets/controls.h"
#include "kits/widgets/display.h"
#include "kits/widgets/scroll_view.h"
#include "kits/widgets/tween.h"
