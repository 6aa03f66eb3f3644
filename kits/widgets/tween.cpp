/*
 * Advances a tween's factor between 0 and 1 in update(), eases it through the curve and hands the
 * result to apply(), where each concrete tween writes its own value. The factor itself stays
 * uneased, so a play that turns back midway starts from the same eased value without a jump. The
 * curve's codec loads and saves through one shared name table.
 */
#include "kits/widgets/tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "kits/widgets/display.h"

namespace lf::widgets {

namespace {

constexpr std::array<std::pair<const char*, CurveKind>, 4> curve_names = {{
    {"linear", CurveKind::linear},
    {"ease_in", CurveKind::ease_in},
    {"ease_out", CurveKind::ease_out},
    {"ease_in_out", CurveKind::ease_in_out},
}};

// Overwrites the alpha of the whole subtree, so differences between children's own alphas are
// lost.
void set_alpha(GameObject& object, float alpha) {
    for (auto* c : object.get_components<Label>()) c->color.a = alpha;
    for (auto* c : object.get_components<Sprite>()) c->color.a = alpha;
    for (auto* c : object.get_components<ProgressBar>()) c->color.a = alpha;
    for (auto* c : object.get_components<Image>()) c->color.a = alpha;
    for (auto* c : object.get_components<Text>()) c->color.a = alpha;
    for (const auto& child : object.children()) set_alpha(*child, alpha);
}

}  // namespace

float Curve::at(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case CurveKind::linear:
            return t;
        case CurveKind::ease_in:
            return t * t;
        case CurveKind::ease_out:
            // Fast first: t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
            return 1.0f - (1.0f - t) * (1.0f - t);
        case CurveKind::ease_in_out:
            // Slow at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

void Tween::play(bool forward) {
    forward_ = forward;
    // Never below 0 here, since update() reads a negative value as a delay not yet counted.
    delay_left_ = std::max(start_delay, 0.0f);
    set_enabled(true);
}

// Direction, remaining delay and enabled state stay as they are.
void Tween::reset_to_beginning() {
    factor_ = 0.0f;
    apply(curve.at(0.0f));
}

void Tween::update() {
    float step = static_cast<float>(world().delta_time());
    if (delay_left_ < 0.0f) delay_left_ = std::max(start_delay, 0.0f);
    if (delay_left_ > 0.0f) {
        delay_left_ -= step;
        if (delay_left_ > 0.0f) return;
        // The part of the frame after the delay ran out still moves the tween.
        step = -delay_left_;
        // With 0.01 s of delay left and a 0.016 s frame, 0.006 s goes into the movement below.
        delay_left_ = 0.0f;
    }
    const float target = forward_ ? 1.0f : 0.0f;
    // Jumps straight to the end, which also keeps the division below away from zero.
    if (duration <= 0.0f) {
        factor_ = target;
    } else {
        factor_ = std::clamp(factor_ + (forward_ ? step : -step) / duration, 0.0f, 1.0f);
        // Sums of float frame steps fall a hair short of a whole duration; that is the end.
        if (std::abs(factor_ - target) < 1e-5f) factor_ = target;
    }
    apply(curve.at(factor_));
    // Exact comparison works because the factor was set, clamped or snapped to the target; the end
    // value has been applied by now.
    if (factor_ == target) set_enabled(false);
}

void PositionTween::apply(float eased) {
    transform().local_position = glm::mix(from, to, eased);
}

void ScaleTween::apply(float eased) {
    transform().local_scale = glm::mix(from, to, eased);
}

void AlphaTween::apply(float eased) {
    alpha_ = from + (to - from) * eased;
    set_alpha(game_object(), alpha_);
}

}  // namespace lf::widgets

namespace lf {

void Codec<widgets::Curve>::load(widgets::Curve& out, const json& in, LoadContext& ctx,
                                 const std::string& path) {
    if (in.is_string()) {
        for (const auto& [name, kind] : widgets::curve_names) {
            if (in.get<std::string>() == name) {
                out.kind = kind;
                return;
            }
        }
    }
    // An unknown name or a non-string ends here, with `out` left as it was.
    ctx.error(path, "expected \"linear\", \"ease_in\", \"ease_out\" or \"ease_in_out\", got " +
                        (in.is_string() ? quote(in.get<std::string>()) : describe_json(in)));
}

json Codec<widgets::Curve>::save(const widgets::Curve& v) {
    for (const auto& [name, kind] : widgets::curve_names) {
        if (kind == v.kind) return name;
    }
    return "linear";
}

}  // namespace lf
