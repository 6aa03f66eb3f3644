// The click pattern every screen of the newer menu shares: a button hands its name (or number)
// to the screen's entry operation, which starts a routine that plays the click sound, waits
// 0.1 s of game time and then acts. Each click runs its own routine, so two quick clicks act twice.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

// The click sound, when a sound manager is registered and still there.
void Play_Button_Sound();

template <class Screen, class Arg>
lf::Routine Click_Routine(Screen* screen, void (Screen::*act)(Arg), Arg arg, bool with_sound) {
    if (with_sound) Play_Button_Sound();
    co_await lf::wait(0.1);
    if (act) (screen->*act)(arg);
}

// Starts the click routine on `screen`; `act` (if any) runs after the wait with the argument.
template <class Screen, class Arg>
void Start_Click(Screen& screen, void (Screen::*act)(Arg), Arg arg, bool with_sound = true) {
    screen.start_routine(Click_Routine(&screen, act, std::move(arg), with_sound));
}
