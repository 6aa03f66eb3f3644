/*
 * Answers ray, sphere-overlap and nearest-point queries on a single world-space shape by direct
 * formulas, without any shared state. Each public function picks its method by the shape's kind.
 * Boxes are handled by turning the query into the box's own axes, and capsules by finding the
 * nearest point on their axis segment and treating it as a sphere's centre. Ray directions must be
 * of unit length, because the ray parameter is returned as a distance and compared with the
 * maximum as it stands.
 */
#include "engine/physics/shape_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace lf {

namespace {

// Cuts the ray by the pair of faces on each axis and keeps the latest entry and the earliest exit.
// With half extents of 1, a ray from (-3, 0, 0) along +x enters at 2 and leaves at 4, with the
// normal (-1, 0, 0).
std::optional<ShapeHit> ray_box(const WorldShape& box, const glm::vec3& origin,
                                const glm::vec3& direction, float max_distance) {
    const glm::quat to_local = glm::inverse(box.rotation);
    const glm::vec3 o = to_local * (origin - box.center);
    const glm::vec3 d = to_local * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enter_axis = -1;
    float enter_sign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float h = box.half_extents[axis];
        // A ray parallel to these faces would divide by almost zero. It either misses outright or
        // is not limited by this axis.
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < -h || o[axis] > h) return std::nullopt;
            continue;
        }
        float t0 = (-h - o[axis]) / d[axis];
        float t1 = (h - o[axis]) / d[axis];
        float sign = -1.0f;  // entering through the face on the negative side
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enter_axis = axis;
            enter_sign = sign;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    // A negative entry means the origin is inside the box or the box lies behind it. The axis
    // stays -1 if no direction component was large enough to use.
    if (enter_axis < 0 || enter < 0.0f || enter > max_distance) return std::nullopt;
    glm::vec3 local_normal(0.0f);
    local_normal[enter_axis] = enter_sign;
    return ShapeHit{enter, box.rotation * local_normal};
}

// Nearest entry into a sphere; none when the origin is inside.
std::optional<float> ray_sphere_distance(const glm::vec3& center, float radius,
                                         const glm::vec3& origin, const glm::vec3& direction) {
    const glm::vec3 m = origin - center;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return std::nullopt;
    const float b = glm::dot(m, direction);
    // Outside the sphere and heading away from its centre, the ray cannot reach it.
    if (b > 0.0f) return std::nullopt;
    // Solves t² + 2bt + c = 0 for the smaller root. For radius 1 and a ray starting 3 from the
    // centre and aimed at it, c is 8, b is -3 and disc is 1, so the distance is 2.
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    return -b - std::sqrt(disc);
}

glm::vec3 closest_on_segment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length counts as its first end, which avoids dividing by zero.
    if (len2 < 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

std::optional<ShapeHit> ray_capsule(const WorldShape& capsule, const glm::vec3& origin,
                                    const glm::vec3& direction, float max_distance) {
    const glm::vec3 a = capsule.segment_a;
    const glm::vec3 b = capsule.segment_b;
    const float r = capsule.radius;
    const glm::vec3 inside = closest_on_segment(a, b, origin) - origin;
    if (glm::dot(inside, inside) <= r * r) return std::nullopt;

    float best = std::numeric_limits<float>::infinity();
    const glm::vec3 axis = b - a;
    const float axis_len = glm::length(axis);
    if (axis_len > 1e-6f) {
        // The side: the infinite cylinder, kept where the hit lies between the cap centres.
        const glm::vec3 u = axis / axis_len;
        const glm::vec3 m = origin - a;
        // With the parts along the axis removed, the cylinder becomes a circle in a plane. The
        // remaining direction is shorter than one unit when the ray slants, so qa has to stay in
        // the quadratic.
        const glm::vec3 d_perp = direction - u * glm::dot(direction, u);
        const glm::vec3 m_perp = m - u * glm::dot(m, u);
        const float qa = glm::dot(d_perp, d_perp);
        const float qb = glm::dot(m_perp, d_perp);
        const float qc = glm::dot(m_perp, m_perp) - r * r;
        const float disc = qb * qb - qa * qc;
        // When qa is almost zero the ray runs along the axis, and only the caps can be hit.
        if (qa > 1e-12f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / qa;
            const float along = glm::dot(m + direction * t, u);
            if (t >= 0.0f && along >= 0.0f && along <= axis_len) best = t;
        }
    }
    // Whole spheres are safe to test here: they lie within the capsule, so their inner halves
    // cannot give a hit earlier than the true surface.
    for (const glm::vec3& cap : {a, b}) {
        if (auto t = ray_sphere_distance(cap, r, origin, direction)) best = std::min(best, *t);
    }
    if (!(best <= max_distance)) return std::nullopt;
    const glm::vec3 point = origin + direction * best;
    // The direction from the nearest axis point is the right normal on both the side and the caps.
    return ShapeHit{best, glm::normalize(point - closest_on_segment(a, b, point))};
}

}  // namespace

std::optional<ShapeHit> intersect_ray(const WorldShape& shape, const glm::vec3& origin,
                                      const glm::vec3& direction, float max_distance) {
    switch (shape.kind) {
        case WorldShape::Kind::box:
            return ray_box(shape, origin, direction, max_distance);
        case WorldShape::Kind::sphere: {
            auto t = ray_sphere_distance(shape.center, shape.radius, origin, direction);
            if (!t || *t > max_distance) return std::nullopt;
            const glm::vec3 point = origin + direction * *t;
            return ShapeHit{*t, glm::normalize(point - shape.center)};
        }
        case WorldShape::Kind::capsule:
            return ray_capsule(shape, origin, direction, max_distance);
    }
    return std::nullopt;
}

bool overlaps_sphere(const WorldShape& shape, const glm::vec3& center, float radius) {
    switch (shape.kind) {
        case WorldShape::Kind::box: {
            const glm::vec3 local = glm::inverse(shape.rotation) * (center - shape.center);
            // Clamping gives the box point nearest the sphere's centre. A centre inside the box is
            // its own nearest point, so the gap is zero and they overlap. Exact touching counts
            // too.
            const glm::vec3 nearest = glm::clamp(local, -shape.half_extents, shape.half_extents);
            const glm::vec3 gap = local - nearest;
            return glm::dot(gap, gap) <= radius * radius;
        }
        case WorldShape::Kind::sphere: {
            const glm::vec3 gap = center - shape.center;
            const float reach = radius + shape.radius;
            return glm::dot(gap, gap) <= reach * reach;
        }
        case WorldShape::Kind::capsule: {
            const glm::vec3 gap =
                center - closest_on_segment(shape.segment_a, shape.segment_b, center);
            const float reach = radius + shape.radius;
            return glm::dot(gap, gap) <= reach * reach;
        }
    }
    return false;
}

glm::vec3 closest_point(const WorldShape& shape, const glm::vec3& point) {
    switch (shape.kind) {
        case WorldShape::Kind::box: {
            const glm::vec3 local = glm::inverse(shape.rotation) * (point - shape.center);
            return shape.center +
                   shape.rotation * glm::clamp(local, -shape.half_extents, shape.half_extents);
        }
        case WorldShape::Kind::sphere:
        case WorldShape::Kind::capsule: {
            // A sphere is handled as a capsule whose axis has shrunk to its centre.
            glm::vec3 axis_point = shape.center;
            if (shape.kind == WorldShape::Kind::capsule) {
                const glm::vec3 along = shape.segment_b - shape.segment_a;
                const float length_squared = glm::dot(along, along);
                const float t =
                    length_squared > 0.0f
                        ? std::clamp(glm::dot(point - shape.segment_a, along) / length_squared,
                                     0.0f, 1.0f)
                        : 0.0f;
                axis_point = shape.segment_a + along * t;
            }
            const glm::vec3 out = point - axis_point;
            const float distance = glm::length(out);
            if (distance <= shape.radius) return point;
            // The distance exceeds the radius here, so with a radius that is not negative it
            // cannot be zero. With radius 1, a point 4 away is scaled by 1/4 onto the surface.
            return axis_point + out * (shape.radius / distance);
        }
    }
    return point;
}

}  // namespace lf
