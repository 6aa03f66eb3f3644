#include "game/services/Online_Settings.h"

Online_Settings::Online_Settings(lf::World&) {}

std::string Online_Settings::Address(std::string Online_Settings::*field) {
    lf::World* world = lf::detail::current_world();
    return world ? world->service<Online_Settings>().*field : std::string();
}
