// DamageProbe: takes the kit's damage message, as the shooter kit's damage handler does, and
// writes each hit into a journal that the weapons tests read.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace lf::test {

inline std::vector<std::string>& damage_journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct DamageProbe : Behaviour {
    void ApplyDamage(float amount) {
        damage_journal().push_back("damage " + game_object().name() + " " +
                                   std::to_string(static_cast<int>(amount)));
    }
    template <class V>
    static void operations(V& v) {
        v.op("ApplyDamage", &DamageProbe::ApplyDamage);
    }
};

}  // namespace lf::test
