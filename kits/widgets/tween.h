// Tweens of the widget toolkit: a position, alpha or scale that moves between `from` and `to`
// over `duration` seconds of game time, eased by `curve`.
//
// A tween plays while it is enabled and stops (disabling itself) at either end. play_forward()
// heads for `to`, play_reverse() for `from`, each from wherever the tween stands now, so a
// reverse in the middle of a forward play turns back from that point. Every play waits
// `start_delay` seconds first. A tween that is enabled when its scene loads plays forward from
// `from`. Tweens may be added and removed at run time; removing one mid-play leaves the object
// where it was.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/scene/codec.h"

namespace lf::widgets {

enum class CurveKind { linear, ease_in, ease_out, ease_in_out };

struct Curve {
    CurveKind kind = CurveKind::linear;
    // The eased fraction for a time fraction t in 0..1.
    float at(float t) const;
};

class Tween : public Behaviour {
  public:
    float duration = 1.0f;
    float start_delay = 0.0f;
    Curve curve;

    void play_forward() { play(true); }
    void play_reverse() { play(false); }
    // Back to `from` at once, without playing.
    void reset_to_beginning();

    // How far along from `from` (0) to `to` (1) the tween stands.
    float factor() const { return factor_; }
    bool plays_forward() const { return forward_; }

    void update() override;

    template <class V>
    static void tween_fields(V& v) {
        v("duration", &Tween::duration);
        v("start_delay", &Tween::start_delay);
        v("curve", &Tween::curve);
        v("factor", &Tween::factor_);
        v("forward", &Tween::forward_);
    }

  protected:
    // Puts the value at the eased fraction `eased` between from and to on the object.
    virtual void apply(float eased) = 0;

  private:
    void play(bool forward);

    float factor_ = 0.0f;
    bool forward_ = true;
    float delay_left_ = -1.0f;  // below 0: the first play has not counted its delay yet
};

class PositionTween : public Tween {
  public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};

    template <class V>
    static void fields(V& v) {
        v("from", &PositionTween::from);
        v("to", &PositionTween::to);
        tween_fields(v);
    }
    template <class V>
    static void operations(V& v) {
        v.op("PlayForward", &PositionTween::play_forward);
        v.op("PlayReverse", &PositionTween::play_reverse);
    }

  protected:
    void apply(float eased) override;
};

class ScaleTween : public Tween {
  public:
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};

    template <class V>
    static void fields(V& v) {
        v("from", &ScaleTween::from);
        v("to", &ScaleTween::to);
        tween_fields(v);
    }
    template <class V>
    static void operations(V& v) {
        v.op("PlayForward", &ScaleTween::play_forward);
        v.op("PlayReverse", &ScaleTween::play_reverse);
    }

  protected:
    void apply(float eased) override;
};

// Sets the alpha of every widget and canvas image and text on its object and below.
class AlphaTween : public Tween {
  public:
    float from = 0.0f;
    float to = 1.0f;

    float alpha() const { return alpha_; }

    template <class V>
    static void fields(V& v) {
        v("from", &AlphaTween::from);
        v("to", &AlphaTween::to);
        v("alpha", &AlphaTween::alpha_);
        tween_fields(v);
    }
    template <class V>
    static void operations(V& v) {
        v.op("PlayForward", &AlphaTween::play_forward);
        v.op("PlayReverse", &AlphaTween::play_reverse);
    }

  protected:
    void apply(float eased) override;

  private:
    float alpha_ = 1.0f;
};

}  // namespace lf::widgets

namespace lf {

// A curve is written by name: "linear", "ease_in", "ease_out" or "ease_in_out".
template <>
struct Codec<widgets::Curve> {
    static void load(widgets::Curve& out, const json& in, LoadContext& ctx,
                     const std::string& path);
    static json save(const widgets::Curve& v);
    static std::string inspect(const widgets::Curve& v) {
        return quote(save(v).get<std::string>());
    }
};

}  // namespace lf
