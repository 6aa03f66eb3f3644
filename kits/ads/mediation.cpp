/*
 * Plays a mediation SDK whose calls depend on order: initialise, load, then show. The public load
 * and show methods only name the format; the private pair records the request and does the work. A
 * load adds an entry to loaded_, and a show opens a card only if it finds that entry. Requests
 * made too early are recorded and otherwise ignored.
 */
#include "kits/ads/mediation.h"

#include "kits/ads/stand_in.h"

namespace lf::ads {

namespace {

// Compares the setting with the spellings privacy_name gives, so reading and printing use one
// list. The match is exact: "True" or "yes" logs an error and counts as Unknown.
PrivacyStatus privacy_setting(World& world, const char* key) {
    const std::string name = setting_text(world, key, "unknown");
    for (auto status : {PrivacyStatus::False, PrivacyStatus::True, PrivacyStatus::Unknown}) {
        if (name == privacy_name(status)) return status;
    }
    world.log().error(std::string("setting \"") + key +
                      "\": expected \"false\", \"true\" or \"unknown\", got \"" + name + "\"");
    return PrivacyStatus::Unknown;
}

}  // namespace

const char* privacy_name(PrivacyStatus status) {
    switch (status) {
        case PrivacyStatus::False:
            return "false";
        case PrivacyStatus::True:
            return "true";
        case PrivacyStatus::Unknown:
            return "unknown";
    }
    // Reached only by a value outside the three enumerators, such as 3 cast to PrivacyStatus.
    return "unknown";
}

// The privacy state is filled from the settings before initialise, because InterstAds reads it
// from here and hands it back.
Mediation::Mediation(World& world)
    : world_(world),
      gdpr_subject_(privacy_setting(world, "ads.mediation.gdpr_subject")),
      consent_(privacy_setting(world, "ads.mediation.consent")),
      age_restricted_(privacy_setting(world, "ads.mediation.age_restricted")),
      user_id_(setting_text(world, "ads.mediation.user_id", "")),
      forward_user_id_(setting_flag(world, "ads.mediation.forward_user_id", false)) {
    fill = setting_flag(world, "ads.mediation.fill", true);
}

void Mediation::initialise(PrivacyStatus gdpr_subject, PrivacyStatus consent,
                           PrivacyStatus age_restricted, const std::string& user_id,
                           bool forward_user_id) {
    world_.service<StandIn>().record("mediation_init");
    gdpr_subject_ = gdpr_subject;
    consent_ = consent;
    age_restricted_ = age_restricted;
    user_id_ = user_id;
    forward_user_id_ = forward_user_id;
    initialised_ = true;
}

void Mediation::load_interstitial(const std::string& tag) {
    load("interstitial", tag);
}

void Mediation::show_interstitial(const std::string& tag) {
    show("interstitial", tag);
}

void Mediation::load_video(const std::string& tag) {
    load("video", tag);
}

void Mediation::show_video(const std::string& tag) {
    show("video", tag);
}

void Mediation::load(const std::string& format, const std::string& tag) {
    StandIn& stand_in = world_.service<StandIn>();
    stand_in.record("load_" + format + " " + tag);
    if (!initialised_ || !fill) return;
    // load_video("default") stores "video default", which does not allow an interstitial with the
    // same tag. Loading twice keeps one entry, as this is a set.
    loaded_.insert(format + " " + tag);
    // The event is captured by value, since the caller's strings may be gone when the callback
    // runs.
    stand_in.deliver([this, event = AdEvent{tag, format}] { ad_available.raise(event); });
}

void Mediation::show(const std::string& format, const std::string& tag) {
    StandIn& stand_in = world_.service<StandIn>();
    stand_in.record("show_" + format + " " + tag);
    // The entry is not removed by a show, so one load serves repeated shows. The request is
    // recorded above, so one that opens nothing still leaves a trace.
    if (!initialised_ || !fill || !loaded_.contains(format + " " + tag)) return;
    stand_in.open_card((format == "video" ? "Video ad " : "Interstitial ") + tag);
}

}  // namespace lf::ads
