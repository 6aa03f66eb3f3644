// Mediation: the ad-mediation SDK stand-in. It loads and shows interstitials and video ads by
// placement tag, holds the privacy state the game passes back at initialisation, and reports its
// start-up through three events. Requests are recorded as "mediation_init",
// "load_interstitial TAG", "show_interstitial TAG", "load_video TAG", "show_video TAG".
//
// Stand-in behaviour: a show opens a placeholder card when "ads.mediation.fill" is on, the SDK
// is initialised and that format was loaded for the tag; otherwise it shows nothing and says
// nothing. A load with fill raises ad_available at the end of the frame. The configuration
// callbacks are raised only when asked (report_config_loaded / report_config_failed).
#pragma once

#include <set>
#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"

namespace lf::ads {

// The SDK's three-valued privacy status.
enum class PrivacyStatus { False = 0, True = 1, Unknown = 2 };

// "false", "true" or "unknown" (the settings' spelling).
const char* privacy_name(PrivacyStatus status);

struct ConfigError {
    std::string message;
};

struct AdEvent {
    std::string tag;
    std::string format;  // "interstitial" or "video"
};

class Mediation final : public WorldService {
  public:
    explicit Mediation(World& world);

    PrivacyStatus gdpr_subject() const { return gdpr_subject_; }
    PrivacyStatus consent() const { return consent_; }
    PrivacyStatus age_restricted() const { return age_restricted_; }
    const std::string& user_id() const { return user_id_; }
    bool forward_user_id() const { return forward_user_id_; }

    void initialise(PrivacyStatus gdpr_subject, PrivacyStatus consent, PrivacyStatus age_restricted,
                    const std::string& user_id, bool forward_user_id);
    bool initialised() const { return initialised_; }

    void load_interstitial(const std::string& tag);
    void show_interstitial(const std::string& tag);
    void load_video(const std::string& tag);
    void show_video(const std::string& tag);

    // Subscribe with events.subscribe(component, &Type::Handler); unsubscribe the same way.
    Event<> config_loaded;
    Event<ConfigError> config_failed;
    Event<AdEvent> ad_available;

    // Stand-in controls (scenario steps, tests).
    void report_config_loaded() { config_loaded.raise(); }
    void report_config_failed(const std::string& message) { config_failed.raise({message}); }
    bool fill = true;

  private:
    void load(const std::string& format, const std::string& tag);
    void show(const std::string& format, const std::string& tag);

    World& world_;
    PrivacyStatus gdpr_subject_ = PrivacyStatus::Unknown;
    PrivacyStatus consent_ = PrivacyStatus::Unknown;
    PrivacyStatus age_restricted_ = PrivacyStatus::Unknown;
    std::string user_id_;
    bool forward_user_id_ = false;
    bool initialised_ = false;
    std::set<std::string> loaded_;  // "FORMAT TAG"
};

}  // namespace lf::ads
