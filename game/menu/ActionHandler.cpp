/*
 * Keeps one hub object across scene loads and forwards static calls to two static events, so
 * raising them needs no instance in hand.
 */
#include "game/menu/ActionHandler.h"

#include "engine/core/world.h"

lf::Ref<ActionHandler> ActionHandler::instance;
lf::Event<int> ActionHandler::ref_UIScreens;
lf::Event<> ActionHandler::ref_UpdateUI;

void ActionHandler::awake() {
    // A later copy destroys itself and leaves the first instance registered.
    if (instance.alive()) {
        world().destroy(game_object());
        return;
    }
    instance = *this;
    world().keep_across_loads(game_object());
}

void ActionHandler::setUIScreen(int screenIndex) {
    ref_UIScreens.raise(screenIndex);
}

void ActionHandler::Update_UI() {
    ref_UpdateUI.raise();
}

void ActionHandler::reset_class_fields() {
    instance.reset();
    ref_UIScreens.clear();
    ref_UpdateUI.clear();
}
