/*
 * Gives the legacy menu's code one way to reach the save, switch a weapon's two labels and start a
 * tween. Both Play overloads go through Tween_Of, which maps the kind to a component type, and a
 * dead reference or an absent tween ends the call quietly.
 */
#include "game/legacy_menu/MenuController_Shared.h"

#include "engine/core/world.h"
#include "game/core/Set_Shown.h"
#include "kits/widgets/widgets.h"

namespace Menu_Shared {

namespace {

lf::widgets::Tween* Tween_Of(const lf::GameObject& object, Tween_Kind kind) {
    switch (kind) {
        case Tween_Kind::position:
            return object.get_component<lf::widgets::PositionTween>();
        case Tween_Kind::alpha:
            return object.get_component<lf::widgets::AlphaTween>();
        case Tween_Kind::scale:
            return object.get_component<lf::widgets::ScaleTween>();
    }
    return nullptr;
}

}  // namespace

lf::Prefs& prefs() {
    return lf::world().prefs();
}

void Show_Owned(const Objects& labels) {
    // The size checks let a list with no labels, or with only the first, pass without an index out
    // of range.
    if (labels.size() > 0) Set_Shown(labels[0], true);
    if (labels.size() > 1) Set_Shown(labels[1], false);
}

void Play(const lf::GameObject& object, Tween_Kind kind, bool forward) {
    lf::widgets::Tween* tween = Tween_Of(object, kind);
    if (!tween) return;
    if (forward)
        tween->play_forward();
    else
        tween->play_reverse();
}

void Play(const lf::Ref<lf::GameObject>& object, Tween_Kind kind, bool forward) {
    if (const lf::GameObject* o = object.get()) Play(*o, kind, forward);
}

}  // namespace Menu_Shared
