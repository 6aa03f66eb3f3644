/*
 * Appends combat events under rising serials and finds those after a given serial by binary
 * search.
 */
#include "kits/shooter/combat_events.h"

#include <algorithm>

namespace lf::shooter {

void CombatEvents::record(CombatEvent event) {
    event.serial = next_serial_++;
    event.time = world_.time();
    // Dropping half at once keeps the costly front erase rare: at 512 events the oldest 256 go,
    // and the new one makes 257.
    if (events_.size() >= kept) events_.erase(events_.begin(), events_.begin() + kept / 2);
    events_.push_back(std::move(event));
}

std::vector<CombatEvent> CombatEvents::since(std::uint64_t serial) const {
    const auto first =
        std::upper_bound(events_.begin(), events_.end(), serial,
                         [](std::uint64_t s, const CombatEvent& e) { return s < e.serial; });
    return {first, events_.end()};
}

}  // namespace lf::shooter
