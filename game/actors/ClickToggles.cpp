/*
 * Each click acts on myCheck and then flips it, even when the reference is empty, so it tracks
 * clicks and not the target's real state.
 */
#include "game/actors/ClickToggles.h"

namespace {

// Overwrites every descendant's own flag, so a child that was off before comes on with the rest.
void set_tree_active(lf::GameObject& object, bool active) {
    object.set_active(active);
    for (const auto& child : object.children()) set_tree_active(*child, active);
}

}  // namespace

void BL_StopCAM::on_click() {
    lf::LegacyAnimation* animation = camAnim.get();
    if (myCheck) {
        if (animation) animation->stop();
        myCheck = false;
    } else {
        if (animation) animation->play_default();
        myCheck = true;
    }
}

void BL_VisibleBG::on_click() {
    if (lf::GameObject* background = BG.get()) set_tree_active(*background, !myCheck);
    myCheck = !myCheck;
}
