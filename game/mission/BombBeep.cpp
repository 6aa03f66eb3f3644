/*
 * Polls the mission's bomb each frame and plays a positioned sound whenever game time reaches
 * next_beep_, then sets the next time from the countdown left.
 */
#include "game/mission/BombBeep.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"
#include "game/actors/LookAtPlayer.h"
#include "game/core/Game_Controller.h"
#include "game/mission/GameController.h"

float BombBeep::Interval(float left, float full) const {
    const float share = full > 0.0f ? std::clamp(left / full, 0.0f, 1.0f) : 0.0f;
    // With the default fields and 30 of 120 seconds left, share is 0.25, its power 0.125, and the
    // gap 0.15 + 0.85 * 0.125, about 0.26 s.
    return fastInterval + (slowInterval - fastInterval) * std::pow(share, curvePower);
}

void BombBeep::update() {
    Game_Controller& game = Game_Controller::Instance();
    const GameController* mission = game.ref_gameController.get();
    if (!mission || !mission->bomb_counting() || mission->bomb_time_left() <= 0.0f) return;
    const LookAtPlayer* status = game.ref_BombStatus.get();
    if (status && status->is_Bomb_defuse) return;
    const double now = lf::world().time();
    if (full_ <= 0.0f) {
        full_ = mission->bomb_time_left();
        next_beep_ = now;
    }
    // Frame times are sums of sixtieths: allow for their rounding.
    if (now + 1e-9 < next_beep_) return;
    lf::world().service<lf::AudioService>().play_effect(beepSound.name, game_object().path(),
                                                        transform().position(), 1.0f,
                                                        {minDistance, maxDistance});
    // Counting from now, not from the missed due time, keeps a long frame from causing a burst of
    // catch-up beeps.
    next_beep_ = now + Interval(mission->bomb_time_left(), full_);
}
