// Ref<T>: the handle game code keeps across frames instead of a pointer.
// alive() asks the world whether the object is still there; assigned() only says whether the
// handle was ever set. Dereferencing a dead Ref throws DeadReference instead of dangling.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace lf {

class DeadReference : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Looks a handle up in the current world; null when the object is gone.
Object* resolve_handle(Handle handle);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : Handle{}) {}
    Ref(T& object) : handle_(static_cast<const Object&>(object).handle()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : handle_(other.handle()) {}

    // For an object still under construction, whose T part does not exist yet.
    static Ref from_handle(Handle handle) {
        Ref ref;
        ref.handle_ = handle;
        return ref;
    }

    bool assigned() const { return handle_.index != 0; }
    bool alive() const { return resolve_handle(handle_) != nullptr; }

    // The object, or null when it is gone.
    T* get() const { return static_cast<T*>(resolve_handle(handle_)); }

    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }

    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

    bool operator==(const Ref& other) const { return handle_ == other.handle_; }

  private:
    T& checked() const {
        T* object = get();
        if (!object) {
            throw DeadReference(assigned() ? "reference to a destroyed object"
                                           : "reference that was never assigned");
        }
        return *object;
    }

    Handle handle_;
};

// Narrows a reference to a derived type when the object is one; an empty Ref otherwise.
template <class T, class U>
Ref<T> ref_cast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.get()));
}

}  // namespace lf
