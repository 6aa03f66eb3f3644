/*
 * Downloads a picture without holding up the frames, shows it and then messages the target. The
 * address comes from the online settings at construction, and start uses whatever the url field
 * holds by then.
 */
#include "game/services/ExampleClass.h"

#include "engine/core/world.h"
#include "engine/net/network.h"
#include "game/services/Online_Settings.h"
#include "game/services/Promotion_Picture.h"

ExampleClass::ExampleClass()
    : url(Online_Settings::Address(&Online_Settings::cross_promotion_picture)) {}

void ExampleClass::start() {
    start_routine(ShowPicture());
}

lf::Routine ExampleClass::ShowPicture() {
    const auto request = world().service<lf::Network>().web().get(url);
    while (!request->done()) co_await lf::next_frame();
    // A failed download also passes through here, as Promotion_Picture answers it with the
    // placeholder; the message below is sent either way.
    if (lf::Image* image = img.get()) image->sprite = Promotion_Picture(*request);
    lf::debug_log("ok imageDone");
    if (lf::GameObject* receiver = target.get()) {
        world().send_message(*receiver, "ref_OpenPoPUP");
    } else {
        lf::error_log("ExampleClass: no target to send ref_OpenPoPUP to");
    }
}
