/*
 * Runs web requests as routines that look once a frame whether the answer is in. Check, started at
 * creation, stores the link file's body in callLink, which OpenRealLink opens later. Separately,
 * CheckInternetConnection probes a page and, on success, goes on to CallFinal, which shows a
 * picture and messages the target.
 */
#include "game/services/WebTextFileChecker.h"

#include "engine/core/world.h"
#include "engine/net/network.h"
#include "engine/net/web_address.h"
#include "game/services/Online_Settings.h"
#include "game/services/Promotion_Picture.h"

namespace {

std::shared_ptr<const lf::WebRequest> Get(const std::string& address) {
    // The shared pointer lets each routine keep its request alive across the frames it waits.
    return lf::world().service<lf::Network>().web().get(address);
}

}  // namespace

WebTextFileChecker::WebTextFileChecker()
    : url(Online_Settings::Address(&Online_Settings::promotion_picture)) {}

void WebTextFileChecker::awake() {
    start_routine(Check());
}

void WebTextFileChecker::GoToLink(std::string str) {
    callLink = std::move(str);
    lf::debug_log("Ok hai");
}

void WebTextFileChecker::OpenRealLink() {
    // Opens what callLink holds at that moment, so a call before Check has finished does not use
    // the downloaded link.
    lf::open_web_address(world(), "" + callLink);
}

void WebTextFileChecker::CheckInternetConnection() {
    start_routine(CheckInternetConnectionRoutine());
}

void WebTextFileChecker::CallFinal() {
    start_routine(CallFinalRoutine());
}

lf::Routine WebTextFileChecker::Check() {
    const auto request = Get(Online_Settings::Current().link_file);
    while (!request->done()) co_await lf::next_frame();
    // A failure returns before callLink is touched, so an earlier link survives.
    if (request->failed()) {
        lf::debug_log("Error .. " + request->error());
        co_return;
    }
    // The whole body, unchanged: a trailing line break stays part of the link.
    lf::debug_log("Found ... ==>" + request->body() + "<==");
    callLink = request->body();
    // Stores the same text again and adds GoToLink's own log line.
    GoToLink(request->body());
}

lf::Routine WebTextFileChecker::CheckInternetConnectionRoutine() {
    const auto request = Get(Online_Settings::Current().probe_page);
    while (!request->done()) co_await lf::next_frame();
    if (request->failed()) {
        lf::debug_log("off mini");
        co_return;
    }
    lf::debug_log("ok Net mini");
    // Starts a separate routine, so this one ends without waiting for the picture.
    CallFinal();
}

lf::Routine WebTextFileChecker::CallFinalRoutine() {
    const auto request = Get(url);
    while (!request->done()) co_await lf::next_frame();
    // Runs for a failed download as well, which shows the placeholder and still messages the
    // target.
    if (lf::Image* image = img.get()) image->sprite = Promotion_Picture(*request);
    if (lf::GameObject* receiver = target.get())
        world().send_message(*receiver, "ref_OpenPoPUP", {}, false);
}
