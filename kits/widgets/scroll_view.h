// The scroll view of the widget toolkit and its spring-to-target component.
//
// ScrollView marks an object whose local position is the scrolled page; drag() moves it along
// the axes it allows and stops a spring under way. SpringToTarget glides its object's local
// position towards `target` while it is enabled, in real (unscaled) time, so it moves at time
// scale 0 too; on arrival it sits exactly on the target and disables itself. Game code pages
// the view by setting `target` and enabling the spring.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace lf::widgets {

class ScrollView : public Behaviour {
  public:
    bool horizontal = true;
    bool vertical = false;

    void drag(const glm::vec2& delta);

    template <class V>
    static void fields(V& v) {
        v("horizontal", &ScrollView::horizontal);
        v("vertical", &ScrollView::vertical);
    }
};

class SpringToTarget : public Behaviour {
  public:
    static constexpr float arrival_distance = 0.01f;

    glm::vec3 target{0.0f};
    // Per second: the share of the remaining way covered is 1 - e^(-strength * seconds).
    float strength = 8.0f;

    void update() override;

    template <class V>
    static void fields(V& v) {
        v("target", &SpringToTarget::target);
        v("strength", &SpringToTarget::strength);
    }
};

}  // namespace lf::widgets
