// Object: the base of everything the world can hand out a handle to (game objects, components).
// Each object takes a slot in the current world when it is constructed and frees it when it dies,
// so a handle can tell a live object from a destroyed one without dangling.
#pragma once

#include <cstdint>

namespace lf {

struct Handle {
    std::uint32_t index = 0;  // 0: refers to nothing
    std::uint32_t generation = 0;
    std::uint32_t world = 0;

    bool operator==(const Handle&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    Handle handle() const { return handle_; }

  private:
    Handle handle_;
};

}  // namespace lf
