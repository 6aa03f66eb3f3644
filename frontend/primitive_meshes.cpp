/*
 * Builds unit shapes as plain triangle lists, three vertices per triangle with no index buffer, so
 * corners are repeated. Flat shapes go through quad; round ones give a profile of radius and
 * height to revolve, which sweeps it about y, and the cylinder is closed with discs. The helpers
 * append to the caller's vector, so a shape can be put together from several calls.
 */
#include "frontend/primitive_meshes.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace lf {

namespace {

constexpr float pi = 3.14159265358979f;
// Slices round the y axis. The sphere and capsule derive their rings from it too, by halves and
// quarters, so it should stay a multiple of 4.
constexpr int segments = 24;

// Splits the corners along the diagonal a-c into two triangles, six vertices in all. The order of
// the corners sets the winding; the normal is taken as given and not checked against it.
void quad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          glm::vec3 normal) {
    const MeshVertex va{a, normal, {0, 0}}, vb{b, normal, {1, 0}}, vc{c, normal, {1, 1}},
        vd{d, normal, {0, 1}};
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

// Each face lists its corners counter-clockwise as seen from outside. Every face has four corners
// of its own, so normals stay flat and edges sharp: 36 vertices.
void cube(std::vector<MeshVertex>& out) {
    const float h = 0.5f;
    quad(out, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(out, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(out, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(out, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(out, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(out, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

// A surface of revolution about y through the profile points (radius, height), with normals
// from the profile's slope; the profile runs from bottom to top.
void revolve(std::vector<MeshVertex>& out, const std::vector<glm::vec2>& profile,
             const std::vector<glm::vec2>& normals) {
    // Needs one normal per profile point. Each pair of neighbouring points makes a band of 24
    // quads; fewer than two points make nothing.
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.0f * pi * static_cast<float>(s) / segments;
            const float a1 = 2.0f * pi * static_cast<float>(s + 1) / segments;
            auto vertex = [&](std::size_t k, float angle, float u) {
                const glm::vec3 dir(std::cos(angle), 0.0f, std::sin(angle));
                return MeshVertex{
                    dir * profile[k].x + glm::vec3(0, profile[k].y, 0),
                    glm::normalize(dir * normals[k].x + glm::vec3(0, normals[k].y, 0)),
                    {u, static_cast<float>(k) / static_cast<float>(profile.size() - 1)}};
            };
            const float u0 = static_cast<float>(s) / segments;
            // The last slice ends at u = 1 instead of returning to 0, so the texture does not run
            // backwards across the seam.
            const float u1 = static_cast<float>(s + 1) / segments;
            const MeshVertex a = vertex(i, a0, u0), b = vertex(i, a1, u1),
                             c = vertex(i + 1, a1, u1), d = vertex(i + 1, a0, u0);
            // Growing angles turn from x toward z, which makes a, b, c face inward; going a, c, b
            // turns the triangles outward.
            out.insert(out.end(), {a, c, b, a, d, c});
        }
    }
}

void sphere_profile(float radius, float centre_y, float from, float to, int steps,
                    std::vector<glm::vec2>& profile, std::vector<glm::vec2>& normals) {
    // Angles run from -pi/2 at the bottom pole to pi/2 at the top, both ends included, so `steps`
    // adds steps + 1 points. Points are appended, which lets the capsule join two arcs.
    for (int k = 0; k <= steps; ++k) {
        const float t = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
        profile.emplace_back(radius * std::cos(t), centre_y + radius * std::sin(t));
        normals.emplace_back(std::cos(t), std::sin(t));
    }
}

void disc(std::vector<MeshVertex>& out, float y, float radius, bool up) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * pi * static_cast<float>(s) / segments;
        const float a1 = 2.0f * pi * static_cast<float>(s + 1) / segments;
        // The texture's middle sits at the centre and the rim touches the square's sides: angle 0
        // maps to (1, 0.5).
        const MeshVertex c{{0, y, 0}, n, {0.5f, 0.5f}};
        const MeshVertex p0{{radius * std::cos(a0), y, radius * std::sin(a0)},
                            n,
                            {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)}};
        const MeshVertex p1{{radius * std::cos(a1), y, radius * std::sin(a1)},
                            n,
                            {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}};
        // The same rim points serve both sides; swapping their order turns the triangle to face
        // the way of its normal.
        if (up) {
            out.insert(out.end(), {c, p1, p0});
        } else {
            out.insert(out.end(), {c, p0, p1});
        }
    }
}

}  // namespace

std::vector<MeshVertex> primitive_mesh(Primitive primitive) {
    std::vector<MeshVertex> out;
    std::vector<glm::vec2> profile;
    std::vector<glm::vec2> normals;
    switch (primitive) {
        case Primitive::none:
            break;
        case Primitive::cube:
            cube(out);
            break;
        case Primitive::sphere:
            sphere_profile(0.5f, 0.0f, -pi / 2, pi / 2, segments / 2, profile, normals);
            revolve(out, profile, normals);
            break;
        case Primitive::capsule:
            // The lower arc ends at (0.5, -0.5) and the upper starts at (0.5, 0.5), both with a
            // sideways normal, so the band revolve puts between them is the straight side. The
            // whole runs from y = -1 to 1.
            sphere_profile(0.5f, -0.5f, -pi / 2, 0.0f, segments / 4, profile, normals);
            sphere_profile(0.5f, 0.5f, 0.0f, pi / 2, segments / 4, profile, normals);
            revolve(out, profile, normals);
            break;
        case Primitive::cylinder:
            // The side's normals point straight out and the discs bring vertices of their own, so
            // the rims stay sharp.
            revolve(out, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}});
            disc(out, 1.0f, 0.5f, true);
            disc(out, -1.0f, 0.5f, false);
            break;
        case Primitive::plane:
            quad(out, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}, {0, 1, 0});
            break;
        case Primitive::quad:
            quad(out, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
                 {0, 0, -1});
            break;
    }
    return out;
}

}  // namespace lf
