/*
 * Finds an object by path and clicks its Button; a missing object or Button gives false.
 */
#include "tests/support/world_fixture.h"

#include "engine/ui/ui.h"

namespace lf::test {

bool WorldTest::click(std::string_view path) {
    GameObject* target = world.find_path(path);
    if (!target) return false;
    Button* button = target->get_component<Button>();
    return button && button->click();
}

}  // namespace lf::test
