/*
 * Builds the default effects and lays a JSON file over them. Loading starts from a fully filled
 * object, then tables of callbacks keyed by setting name walk the document: each known key finds
 * its callback, which checks the value and writes straight into that object. Emitters and decals
 * have tables of their own, and the path handed down grows by a key at each level, so an error can
 * say where it arose. A value is written only after it passes its whole check, so a bad one costs
 * that setting alone and the rest still load.
 */
#include "engine/render/effect_tuning.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

namespace lf {

// A field left out of an initializer takes its default from EmitterTuning, not from a similar
// look: rate, for example, stays 0 for all but the two missile emitters. Designated initializers
// must follow the struct's declaration order, so a field added there has to be named at the same
// place here.
EffectTuning::EffectTuning() {
    muzzle_flash = {.count = 4,
                    .lifetime = {0.04f, 0.07f},
                    .speed = {1.0f, 4.0f},
                    .cone = 0.25f,
                    .size = {0.12f, 0.22f},
                    .grow = 1.6f,
                    .color = {1.0f, 0.78f, 0.35f, 1.0f},
                    .fade_to = {1.0f, 0.45f, 0.1f, 0.0f},
                    .glow = 1.0f,
                    .offset = 0.05f};
    // Drawn on the weapon in hand, close to the eye, so its radii are about a seventh of
    // muzzle_flash's: 0.018 to 0.03 against 0.12 to 0.22.
    player_flash = {.count = 3,
                    .lifetime = {0.035f, 0.06f},
                    .speed = {0.2f, 0.8f},
                    .cone = 0.35f,
                    .size = {0.018f, 0.03f},
                    .grow = 1.5f,
                    .color = {0.85f, 0.55f, 0.2f, 0.7f},
                    .fade_to = {0.7f, 0.3f, 0.05f, 0.0f},
                    .glow = 1.0f,
                    .offset = 0.02f};
    // Gravity acts downward, so the negative value makes the smoke rise, while drag takes off the
    // speed it was born with.
    muzzle_smoke = {.count = 2,
                    .lifetime = {0.4f, 0.7f},
                    .speed = {0.3f, 0.9f},
                    .cone = 0.4f,
                    .size = {0.05f, 0.09f},
                    .grow = 3.0f,
                    .color = {0.75f, 0.74f, 0.72f, 0.35f},
                    .fade_to = {0.8f, 0.8f, 0.8f, 0.0f},
                    .gravity = -0.4f,
                    .drag = 2.0f,
                    .offset = 0.1f};
    // One puff, smaller and fainter than a soldier's (alpha 0.25 against 0.35), since it hangs
    // just off the player's eye.
    player_smoke = {.count = 1,
                    .lifetime = {0.3f, 0.5f},
                    .speed = {0.4f, 1.0f},
                    .cone = 0.4f,
                    .size = {0.02f, 0.035f},
                    .grow = 2.5f,
                    .color = {0.75f, 0.74f, 0.72f, 0.25f},
                    .fade_to = {0.8f, 0.8f, 0.8f, 0.0f},
                    .gravity = -0.4f,
                    .drag = 2.0f,
                    .offset = 0.05f};
    // With grow at 3 a puff born at a radius of 0.06 to 0.12 ends at 0.18 to 0.36. This colour is
    // also the base that the chips' darkness is measured against, so changing it shifts the chips
    // on every listed surface.
    dust = {.count = 6,
            .lifetime = {0.5f, 1.0f},
            .speed = {0.6f, 2.2f},
            .cone = 0.55f,
            .size = {0.06f, 0.12f},
            .grow = 3.0f,
            .color = {0.7f, 0.66f, 0.58f, 0.75f},
            .fade_to = {0.72f, 0.7f, 0.64f, 0.0f},
            .gravity = 0.6f,
            .drag = 3.0f,
            .offset = 0.04f,
            .least_pixels = 4.0f};
    // About half as bright as the dust, a ratio that carries over to each surface: sand's red of
    // 0.86 gives chips of 0.86 * 0.35 / 0.7 = 0.43.
    chips = {.count = 5,
             .lifetime = {0.3f, 0.6f},
             .speed = {2.5f, 5.0f},
             .cone = 0.6f,
             .size = {0.015f, 0.025f},
             .color = {0.35f, 0.32f, 0.28f, 1.0f},
             .fade_to = {0.35f, 0.32f, 0.28f, 0.6f},
             .gravity = 9.8f,
             .drag = 0.5f,
             .offset = 0.03f,
             .least_pixels = 1.0f};
    // Stretch is in seconds of flight, so faster sparks draw longer streaks: 0.025 s at 8 units a
    // second is 0.2 units, at 3 it is 0.075.
    sparks = {.count = 10,
              .lifetime = {0.15f, 0.4f},
              .speed = {3.0f, 8.0f},
              .cone = 0.7f,
              .size = {0.012f, 0.022f},
              .grow = 0.5f,
              .color = {1.0f, 0.92f, 0.55f, 1.0f},
              .fade_to = {1.0f, 0.45f, 0.1f, 0.0f},
              .gravity = 9.8f,
              .drag = 1.0f,
              .glow = 1.0f,
              .stretch = 0.025f,
              .offset = 0.03f,
              .least_pixels = 1.2f};
    blood = {.count = 8,
             .lifetime = {0.25f, 0.55f},
             .speed = {0.8f, 2.5f},
             .cone = 0.6f,
             .size = {0.05f, 0.1f},
             .grow = 2.5f,
             .color = {0.62f, 0.04f, 0.03f, 0.85f},
             .fade_to = {0.45f, 0.02f, 0.02f, 0.0f},
             .gravity = 2.0f,
             .drag = 3.0f,
             .offset = 0.05f,
             .least_pixels = 2.0f};
    // Fire, smoke and debris together make 30 + 22 + 16 = 68 particles a blast, all counted
    // against max_particles.
    blast_fire = {.count = 30,
                  .lifetime = {0.4f, 0.9f},
                  .speed = {2.0f, 6.0f},
                  .cone = 1.0f,
                  .size = {0.3f, 0.6f},
                  .grow = 2.0f,
                  .color = {1.0f, 0.6f, 0.25f, 0.5f},
                  .fade_to = {0.6f, 0.15f, 0.03f, 0.0f},
                  .gravity = -1.5f,
                  .drag = 3.0f,
                  .glow = 0.85f};
    // The smoke's alpha takes 0.35 s to rise from 0, so the fire is seen first; the smoke then
    // outlives it, at 2 s or more against 0.9 s at most.
    blast_smoke = {.count = 22,
                   .lifetime = {2.0f, 3.5f},
                   .speed = {1.0f, 3.0f},
                   .cone = 1.0f,
                   .size = {0.25f, 0.45f},
                   .grow = 5.0f,
                   .color = {0.26f, 0.24f, 0.22f, 0.6f},
                   .fade_to = {0.5f, 0.49f, 0.47f, 0.0f},
                   .gravity = -0.8f,
                   .drag = 1.5f,
                   .offset = 0.3f,
                   .fade_in = 0.35f};
    // The power of 0.3 keeps pieces from swelling with big blasts: at twice the scale they grow by
    // 2^0.3, about 1.23 times, where the fire's default power of 1 doubles its puffs.
    blast_debris = {.count = 16,
                    .lifetime = {0.6f, 1.2f},
                    .speed = {5.0f, 11.0f},
                    .cone = 0.8f,
                    .size = {0.03f, 0.06f},
                    .color = {1.0f, 0.85f, 0.5f, 1.0f},
                    .fade_to = {0.3f, 0.25f, 0.2f, 0.0f},
                    .gravity = 9.8f,
                    .drag = 0.4f,
                    .glow = 0.6f,
                    .stretch = 0.015f,
                    .blast_growth = 0.3f};
    missile_flame = {.count = 1,
                     .rate = 60.0f,
                     .lifetime = {0.06f, 0.12f},
                     .speed = {0.5f, 1.5f},
                     .cone = 0.3f,
                     .size = {0.08f, 0.14f},
                     .grow = 0.5f,
                     .color = {1.0f, 0.75f, 0.35f, 0.6f},
                     .fade_to = {1.0f, 0.35f, 0.05f, 0.0f},
                     .glow = 1.0f};
    // At 40 a second, each living 1.2 to 2.2 s, one missile's trail holds some 48 to 88 puffs at a
    // time, which weighs on max_particles when several fly.
    missile_smoke = {.count = 1,
                     .rate = 40.0f,
                     .lifetime = {1.2f, 2.2f},
                     .speed = {0.1f, 0.5f},
                     .cone = 1.0f,
                     .size = {0.12f, 0.18f},
                     .grow = 3.0f,
                     .color = {0.6f, 0.59f, 0.57f, 0.4f},
                     .fade_to = {0.75f, 0.75f, 0.74f, 0.0f},
                     .gravity = -0.3f,
                     .drag = 1.0f};
    // Keys are level texture names. The file can replace these entries or add others, but it
    // cannot remove one.
    surface_dust = {{"concrete", {0.7f, 0.68f, 0.64f}},
                    {"asphalt", {0.45f, 0.45f, 0.46f}},
                    {"metal", {0.56f, 0.57f, 0.59f}},
                    {"sand", {0.86f, 0.73f, 0.5f}},
                    {"snow", {0.94f, 0.96f, 1.0f}}};
}

namespace {

using nlohmann::json;

// Checks JSON values and writes them into the tuning. It owns neither the file name nor the error
// list, so both must outlive it; its methods are const yet can still add errors, because the
// vector lies outside it.
struct Reader {
    const std::string& file;
    std::vector<std::string>& errors;

    void fail(const std::string& path, const std::string& what) const {
        errors.push_back(file + ": " + path + ": " + what);
    }
    // The type test must come first, since get<double> throws on a string or null.
    static bool finite_number(const json& v) {
        return v.is_number() && std::isfinite(v.get<double>());
    }
    // Both bounds are allowed. A value outside them is refused, not clamped, so out keeps its
    // default.
    void number(const json& v, const std::string& path, float& out, float low, float high) const {
        if (!finite_number(v) || v.get<double>() < low || v.get<double>() > high) {
            fail(path,
                 "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
            return;
        }
        out = v.get<float>();
    }
    // A number written with a decimal point, such as 5.0, is not an integer to the parser and is
    // refused.
    void whole(const json& v, const std::string& path, int& out, int low, int high) const {
        // Comparing as long long, before narrowing to int, is what catches large values:
        // 4294967297 would otherwise turn into 1.
        if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high) {
            fail(path, "expected a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high));
            return;
        }
        out = v.get<int>();
    }
    void spread(const json& v, const std::string& path, Spread& out, float high) const {
        // The order of the tests matters: the size is known to be 2 before either element is
        // indexed, and both are known to be numbers before they are read. Equal ends are fine, as
        // in [0.1, 0.1], while [0.5, 0.2] is refused.
        if (!v.is_array() || v.size() != 2 || !finite_number(v[0]) || !finite_number(v[1]) ||
            v[0].get<double>() < 0.0 || v[0].get<double>() > v[1].get<double>() ||
            v[1].get<double>() > high) {
            fail(path, "expected [least, most], 0 <= least <= most <= " + std::to_string(high));
            return;
        }
        out = {v[0].get<float>(), v[1].get<float>()};
    }
    void colour(const json& v, const std::string& path, glm::vec4& out) const {
        // The loop runs only while ok holds, so a value that is not an array of four is never
        // indexed. Alpha is required; three numbers are an error here.
        bool ok = v.is_array() && v.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i)
            ok = finite_number(v[i]) && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
        if (!ok) {
            fail(path, "expected [red, green, blue, alpha], each from 0 to 1");
            return;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
    // Unlike the other readers it returns whether it wrote, so that a caller filling a map can
    // avoid adding an entry for a bad colour.
    bool rgb(const json& v, const std::string& path, glm::vec3& out) const {
        bool ok = v.is_array() && v.size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i)
            ok = finite_number(v[i]) && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
        if (!ok) {
            fail(path, "expected [red, green, blue], each from 0 to 1");
            return false;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    using Field = std::function<void(const json&, const std::string&)>;
    // Reads each key of the record `v` by its field; unknown keys are reported.
    void record(const json& v, const std::string& path,
                const std::map<std::string, Field>& fields) const {
        if (!v.is_object()) {
            fail(path, "expected a record");
            return;
        }
        // Only keys present in the file are visited, which is how a missing key keeps its default.
        // The parser holds objects sorted by key, so errors come out in that order rather than the
        // file's.
        for (const auto& [key, value] : v.items()) {
            const auto it = fields.find(key);
            if (it == fields.end()) {
                fail(path + "." + key, "no such setting");
                // An unknown key, such as a misspelt one, is reported and skipped without stopping
                // its neighbours.
                continue;
            }
            // The path grows here at each level, so a bad count for dust is reported at
            // $.emitters.dust.count.
            it->second(value, path + "." + key);
        }
    }

    // A decal's keys, and any more the caller reads.
    void decal(const json& v, const std::string& path, DecalTuning& d,
               std::map<std::string, Field> more = {}) const {
        // insert leaves existing keys alone, so a caller's entry in more would win over a common
        // one of the same name. The callbacks hold d by reference, which works because record runs
        // them before this method returns.
        more.insert(
            {{"lifetime",
              [&](const json& x, const std::string& p) { number(x, p, d.lifetime, 0, 3600); }},
             {"fade", [&](const json& x, const std::string& p) { number(x, p, d.fade, 0, 3600); }},
             {"cap", [&](const json& x, const std::string& p) { whole(x, p, d.cap, 0, 10000); }},
             {"size", [&](const json& x, const std::string& p) { spread(x, p, d.size, 10.0f); }},
             {"color", [&](const json& x, const std::string& p) { colour(x, p, d.color); }}});
        record(v, path, more);
    }

    // Limits for values from the file only; the constructor's defaults do not pass through them.
    // Gravity is the one setting here that may be negative, so that a look can rise.
    void emitter(const json& v, const std::string& path, EmitterTuning& e) const {
        constexpr float big = 1000.0f;
        record(
            v, path,
            {{"count", [&](const json& x, const std::string& p) { whole(x, p, e.count, 0, 500); }},
             {"rate", [&](const json& x, const std::string& p) { number(x, p, e.rate, 0, big); }},
             {"lifetime",
              [&](const json& x, const std::string& p) { spread(x, p, e.lifetime, 60.0f); }},
             {"speed", [&](const json& x, const std::string& p) { spread(x, p, e.speed, big); }},
             {"cone", [&](const json& x, const std::string& p) { number(x, p, e.cone, 0, 1); }},
             {"size", [&](const json& x, const std::string& p) { spread(x, p, e.size, 100); }},
             {"grow", [&](const json& x, const std::string& p) { number(x, p, e.grow, 0, 100); }},
             {"color", [&](const json& x, const std::string& p) { colour(x, p, e.color); }},
             {"fade_to", [&](const json& x, const std::string& p) { colour(x, p, e.fade_to); }},
             {"gravity",
              [&](const json& x, const std::string& p) { number(x, p, e.gravity, -big, big); }},
             {"drag", [&](const json& x, const std::string& p) { number(x, p, e.drag, 0, 100); }},
             {"glow", [&](const json& x, const std::string& p) { number(x, p, e.glow, 0, 1); }},
             {"stretch",
              [&](const json& x, const std::string& p) { number(x, p, e.stretch, 0, 10); }},
             {"offset",
              [&](const json& x, const std::string& p) { number(x, p, e.offset, 0, 100); }},
             {"fade_in",
              [&](const json& x, const std::string& p) { number(x, p, e.fade_in, 0, 60); }},
             {"least_pixels",
              [&](const json& x, const std::string& p) { number(x, p, e.least_pixels, 0, 100); }},
             {"blast_growth",
              [&](const json& x, const std::string& p) { number(x, p, e.blast_growth, 0, 2); }}});
    }
};

}  // namespace

EffectTuning EffectTuning::load(const std::filesystem::path& file, std::vector<std::string>& errors,
                                const std::string& shown) {
    // Already holds the defaults, so every return below hands back a complete tuning.
    EffectTuning out;
    std::ifstream in(file);
    // A file that cannot be opened is not an error: the defaults are returned and nothing is added
    // to errors.
    if (!in) return out;
    // The false turns off exceptions: bad syntax, or an empty file, gives a discarded value that
    // is tested below.
    const json doc = json::parse(in, nullptr, false);
    // A named local rather than a temporary, because the reader keeps a reference to it until the
    // end.
    const std::string name = shown.empty() ? file.string() : shown;
    const Reader r{name, errors};
    if (doc.is_discarded()) {
        r.fail("$", "not readable JSON; the default effects stand");
        return out;
    }
    std::map<std::string, Reader::Field> emitters;
    // Pairs each key with the address of its look inside out, so out must stay where it is until
    // the document has been read. A new emitter needs a line here, or its key is reported as
    // unknown.
    const std::pair<const char*, EmitterTuning*> looks[] = {{"muzzle_flash", &out.muzzle_flash},
                                                            {"player_flash", &out.player_flash},
                                                            {"muzzle_smoke", &out.muzzle_smoke},
                                                            {"player_smoke", &out.player_smoke},
                                                            {"dust", &out.dust},
                                                            {"chips", &out.chips},
                                                            {"sparks", &out.sparks},
                                                            {"blood", &out.blood},
                                                            {"blast_fire", &out.blast_fire},
                                                            {"blast_smoke", &out.blast_smoke},
                                                            {"blast_debris", &out.blast_debris},
                                                            {"missile_flame", &out.missile_flame},
                                                            {"missile_smoke", &out.missile_smoke}};
    for (const auto& [key, look] : looks) {
        EmitterTuning* e = look;
        // e is captured by value because it ends with each turn of the loop, while these callbacks
        // run later, from the emitters entry below. The reader lives as long as the function, so a
        // reference to it will do.
        emitters[key] = [&r, e](const json& x, const std::string& p) { r.emitter(x, p, *e); };
    }
    r.record(
        doc, "$",
        {{"max_particles",
          [&](const json& x, const std::string& p) {
              r.whole(x, p, out.max_particles, 0, 100000);
          }},
         {"blast_radius",
          [&](const json& x, const std::string& p) {
              // Blast scales are taken against this radius, so the lower bound keeps it above 0.
              // Widened to double, 0.01f is a hair under 0.01, so a 0.01 in the file passes.
              r.number(x, p, out.blast_radius, 0.01f, 1000.0f);
          }},
         {"near_fade",
          [&](const json& x, const std::string& p) { r.number(x, p, out.near_fade, 0, 100); }},
         {"soft_depth",
          [&](const json& x, const std::string& p) { r.number(x, p, out.soft_depth, 0, 100); }},
         {"beam_pixels",
          [&](const json& x, const std::string& p) { r.spread(x, p, out.beam_pixels, 100.0f); }},
         {"tracer_pixels",
          [&](const json& x, const std::string& p) { r.spread(x, p, out.tracer_pixels, 100.0f); }},
         {"emitters", [&](const json& x, const std::string& p) { r.record(x, p, emitters); }},
         {"bullet_holes",
          [&](const json& x, const std::string& p) { r.decal(x, p, out.bullet_holes); }},
         {"scorch_marks",
          [&](const json& x, const std::string& p) {
              // The mark's own keys and the two extra ones sit side by side in one flat record in
              // the file, though most and walls lie outside the mark in the struct.
              ScorchTuning& s = out.scorch_marks;
              r.decal(
                  x, p, s.mark,
                  {{"most", [&](const json& y,
                                const std::string& q) { r.number(y, q, s.most, 0.0f, 100.0f); }},
                   {"walls", [&](const json& y, const std::string& q) {
                        // May go above 1, which marks walls beyond the blast's own radius.
                        r.number(y, q, s.walls, 0.0f, 10.0f);
                    }}});
          }},
         {"flat_share",
          [&](const json& x, const std::string& p) { r.number(x, p, out.flat_share, 0, 1); }},
         {"surface_dust", [&](const json& x, const std::string& p) {
              // Any texture name is allowed, so there is no table of known keys to give to record,
              // and the check for an object is made here instead.
              if (!x.is_object()) {
                  r.fail(p, "expected a record of texture names");
                  return;
              }
              for (const auto& [name, value] : x.items()) {
                  glm::vec3 c(0.0f);
                  // Assigning only on success matters because operator[] creates missing entries:
                  // a bad colour for a new name would otherwise add a black one, and one for sand
                  // would overwrite its default.
                  if (r.rgb(value, p + "." + name, c)) out.surface_dust[name] = c;
              }
          }}});
    return out;
}

}  // namespace lf
