/*
 * Draws the beam as a two-point line: start builds it with the first point fixed at the object's
 * origin, and update casts a ray each frame and moves only the second point. The reference beam_
 * joins the two, and update does nothing while it is empty.
 */
#include "game/actors/LaserScript.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/actors/ActorMath.h"

void LaserScript::start() {
    auto& beam = game_object().add_component<lf::LineRenderer>();
    // In local space the far end is just a distance along z, so the beam turns with its object
    // without recomputing both points.
    beam.use_world_space = false;
    lf::Material& material = beam.material(0);
    material.shader = beam_shader;
    material.main_texture = laserTexture;
    beam.start_color = c1;
    beam.end_color = c2;
    beam.set_position_count(2);
    beam.set_position(0, glm::vec3(0.0f));
    beam.start_width = beamWidth;
    beam.end_width = beamWidth;
    beam_ = beam;
}

void LaserScript::show_circle(bool shown) {
    lf::GameObject* circle = laserCircle.get();
    if (!circle) return;
    if (auto* renderer = circle->get_component<lf::Renderer>()) renderer->set_enabled(shown);
}

void LaserScript::update() {
    lf::LineRenderer* beam = beam_.get();
    if (!beam) return;
    const auto hit = world().service<lf::Physics>().raycast(transform().position(),
                                                            transform().forward(), rayDistance);
    if (!hit) {
        beam->set_position(1, glm::vec3(0.0f, 0.0f, missLength));
        show_circle(false);
        return;
    }
    beam->set_position(1, glm::vec3(0.0f, 0.0f, hit->distance));
    show_circle(true);
    if (lf::GameObject* circle = laserCircle.get()) {
        circle->transform().set_position(hit->point);
        // Turns the circle's up axis onto the surface normal; a level floor's normal (0, 1, 0)
        // already equals that axis.
        circle->transform().set_rotation(
            from_to_rotation(glm::vec3(0.0f, 1.0f, 0.0f), hit->normal));
    }
}
