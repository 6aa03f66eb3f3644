// EffectTuning: how the window's particles and bullet holes look, read from
// assets/config/effects.json over the defaults below (`lastfuse check` reads it too). Each emitter
// is one look (a muzzle flash, impact dust, a blast's fire); a key the file leaves out keeps its
// default, and a key it gets wrong is reported as `FILE: JSON-PATH: ...` and keeps its default too.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace lf {

struct Spread {
    float min = 0.0f;
    float max = 0.0f;
};

struct EmitterTuning {
    int count = 1;                              // particles a burst
    float rate = 0.0f;                          // particles a second while a source lasts (trails)
    Spread lifetime{0.3f, 0.5f};                // seconds
    Spread speed{0.0f, 1.0f};                   // units a second at birth
    float cone = 1.0f;                          // 0: straight along the direction, 1: any way
    Spread size{0.1f, 0.2f};                    // radius at birth
    float grow = 1.0f;                          // radius at death over radius at birth
    glm::vec4 color{1.0f};                      // at birth
    glm::vec4 fade_to{1.0f, 1.0f, 1.0f, 0.0f};  // at death
    float gravity = 0.0f;                       // units a second squared downward; below 0 rises
    float drag = 0.0f;                          // share of the speed lost a second
    float glow = 0.0f;                          // 0: lit by the scene, 1: shines by itself
    float stretch = 0.0f;                       // drawn out along its flight, seconds of it
    float offset = 0.0f;                        // born this far out along the direction
    float fade_in = 0.0f;                       // seconds its alpha takes to rise from 0
    float least_pixels = 0.0f;  // radius on screen at least, so it shows from far off
    float blast_growth = 1.0f;  // sizes grow with a blast's scale to this power (0: never)
};

struct DecalTuning {
    float lifetime = 25.0f;  // seconds a hole stays
    float fade = 5.0f;       // seconds of that over which it fades out
    int cap = 96;            // holes at most; the oldest go first
    Spread size{0.05f, 0.075f};
    glm::vec4 color{0.07f, 0.065f, 0.06f, 0.92f};
};

// The dark mark a blast leaves on the ground under it and on the walls it reaches.
struct ScorchTuning {
    DecalTuning mark{.lifetime = 40.0f,
                     .fade = 10.0f,
                     .cap = 12,
                     .size = {0.32f, 0.4f},  // the ground mark's radius, shares of the blast's
                     .color = {0.035f, 0.03f, 0.025f, 0.82f}};
    float most = 3.0f;   // a mark's radius at most, units
    float walls = 0.7f;  // walls within this share of the blast's radius are marked too
};

struct EffectTuning {
    int max_particles = 2500;  // live at most; the oldest go first
    // A blast of this radius shows its emitters as they stand; others scale with theirs.
    float blast_radius = 2.0f;
    // How wide beams (laser sights) and tracers show on screen, in pixels, at any distance.
    Spread beam_pixels{1.5f, 3.0f};
    Spread tracer_pixels{1.0f, 4.0f};
    // A puff fades out over this many of its radii before the surface it came off (0: cut hard).
    float soft_depth = 1.0f;
    // Puffs fade out over this many units before the eye, so one at the eye fills no screen.
    float near_fade = 1.2f;
    EmitterTuning muzzle_flash;  // a soldier's shot, at his muzzle
    EmitterTuning player_flash;  // the player's shot, on the weapon in hand
    EmitterTuning muzzle_smoke;  // a soldier's shot
    EmitterTuning player_smoke;  // the player's, just off the eye
    EmitterTuning dust;          // a shot on a wall, the ground or a prop
    EmitterTuning chips;         // the bits it knocks off
    EmitterTuning sparks;        // a shot on metal
    EmitterTuning blood;         // a shot on a body: a red mist
    EmitterTuning blast_fire;    // a missile or the bomb going off
    EmitterTuning blast_smoke;
    EmitterTuning blast_debris;
    EmitterTuning missile_flame;  // behind a flying missile
    EmitterTuning missile_smoke;  // its trail
    DecalTuning bullet_holes;     // where the player's shots strike walls and props
    ScorchTuning scorch_marks;    // where blasts go off
    // The colour of the dust a shot raises off each level texture; dust and chips take it, the
    // chips as much darker as their own colour is than the dust's. A surface of one flat colour
    // (a prop, a model) gives its own colour, this share of it over the dust's.
    std::map<std::string, glm::vec3> surface_dust;
    float flat_share = 0.7f;

    EffectTuning();

    // The file over the defaults; a missing file is the defaults, problems go to `errors`.
    // Errors name the file as `shown`, or as its path when that is empty.
    static EffectTuning load(const std::filesystem::path& file, std::vector<std::string>& errors,
                             const std::string& shown = {});
};

}  // namespace lf
