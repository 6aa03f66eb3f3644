// ParticleSystem: the window's particles and bullet holes, simulated on the CPU. Each frame it
// reads the world's CombatEvents after the last one it saw and bursts the looks of
// EffectTuning for them (flashes and smoke at every muzzle, dust and chips on walls, sparks on
// metal, a red mist on a body, fire, smoke and debris for a blast), trails smoke behind every
// flying missile, leaves a hole where the player's shot struck a wall or prop (never on a body,
// whose limbs move under it) and a scorch where a blast went off. Dust and chips take the colour
// of the surface struck (particles_surfaces.h). Everything
// lives in game time, so a pause holds it still, and draws from a random stream of its own:
// neither the world's gameplay draws nor its cosmetic ones move, so replays and autoplay stay
// what they are with the window on.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/render/effect_tuning.h"
#include "kits/shooter/combat_events.h"

namespace lf {

class World;
class GameObject;

struct Particle {
    const EmitterTuning* look = nullptr;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;     // radius at birth
    glm::vec3 tint{1.0f};  // over its look's colours: dust takes the colour of what it came off
    // The plane of the surface it came off (unit normal, then the offset: a point p lies
    // dot(normal, p) + offset in front of it); it fades as it nears it. A zero normal: none.
    glm::vec4 surface{0.0f};
    // In the eye's space (x right, y up, z ahead) rather than the world's: the flash on the
    // weapon in hand, which moves with the view.
    bool in_eye = false;

    float life() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }  // 0 born, 1 gone
    float radius() const;
    glm::vec4 color() const;
};

// A mark on a surface: a bullet hole, or a blast's scorch.
struct BulletHole {
    const DecalTuning* look = nullptr;  // its tuning; none: a bullet hole's
    glm::vec3 position{0.0f};           // in the world, just off the surface
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float size = 0.05f;
    float angle = 0.0f;  // turn about the normal, radians
    double born = 0.0;
    Ref<GameObject> on;  // what it was shot into; the hole goes with it
    bool attached = false;
    glm::vec3 local_position{0.0f};  // on that object, so a hole on a moving prop moves with it
    glm::vec3 local_normal{0.0f, 1.0f, 0.0f};
};

class ParticleSystem {
  public:
    explicit ParticleSystem(EffectTuning tuning = {});
    // Particles point into the tuning they were made by: the system stays where it is.
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // New looks from now on; what shows is cleared.
    void set_tuning(EffectTuning tuning);

    // Takes the events since the last call, trails the missiles in flight and moves everything
    // on by the game time passed since. `muzzle` is the weapon in hand's muzzle in the eye's
    // space (Viewmodel::muzzle).
    void update(const World& world, const glm::vec3& muzzle);
    // A fresh start (another scene): nothing shown, new events only.
    void clear();

    const std::vector<Particle>& particles() const { return particles_; }
    const std::vector<BulletHole>& holes() const { return holes_; }
    const std::vector<BulletHole>& scorches() const { return scorches_; }
    // How opaque a mark shows now: its colour's alpha, falling to 0 over its last `fade` seconds.
    float opacity(const BulletHole& hole) const;
    const EffectTuning& tuning() const { return tuning_; }
    double now() const { return now_; }

  private:
    struct Trail {
        Ref<GameObject> missile;
        glm::vec3 last{0.0f};
        float smoke_due = 0.0f;
        float flame_due = 0.0f;
    };

    void take(const shooter::CombatEvent& event, const World& world, const glm::vec3& muzzle);
    // `count` particles of `look` at `at`, heading about `direction`, speeds scaled by `scale`
    // and sizes by `size_scale` (0: by `scale` too).
    void burst(const EmitterTuning& look, int count, const glm::vec3& at,
               const glm::vec3& direction, float scale = 1.0f, bool in_eye = false,
               const glm::vec3& tint = glm::vec3(1.0f), float size_scale = 0.0f,
               const glm::vec4& surface = glm::vec4(0.0f));
    // A mark of `look` at `at` on `on` (when known), the oldest going past the look's cap.
    void mark(std::vector<BulletHole>& marks, const DecalTuning& look, const glm::vec3& at,
              const glm::vec3& normal, float size, double born, const GameObject* on);
    // Marks where the blast struck; the plane of the ground under it (a zero normal: none).
    glm::vec4 scorch(const shooter::CombatEvent& event, const World& world);
    void trail(const World& world, float seconds);
    void simulate(float seconds);
    void keep(std::vector<BulletHole>& marks);
    glm::vec3 random_direction();
    float pick(const Spread& s);

    EffectTuning tuning_;
    Random random_;
    std::vector<Particle> particles_;   // oldest first
    std::vector<BulletHole> holes_;     // oldest first
    std::vector<BulletHole> scorches_;  // oldest first
    std::vector<Trail> trails_;
    glm::vec3 muzzle_{0.0f};  // at the last update
    std::uint64_t seen_ = 0;
    double now_ = 0.0;
    bool started_ = false;
};

}  // namespace lf
