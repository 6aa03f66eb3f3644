// Event<Args...>: an ordered list of subscribers, each a (receiver, operation) pair. Raising it
// calls them in subscription order; unsubscribing removes the entry with the same receiver and
// operation. A receiver that has been destroyed is skipped, never called.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace lf {

template <class... Args>
class Event {
  public:
    template <class T>
    void subscribe(T& receiver, void (T::*op)(Args...)) {
        Entry entry{receiver.handle(), typeid(T), key_of(op), [op](Object* target, Args... args) {
                        (static_cast<T*>(target)->*op)(args...);
                    }};
        entries_.push_back(std::move(entry));
    }

    template <class T>
    void unsubscribe(T& receiver, void (T::*op)(Args...)) {
        const auto key = key_of(op);
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.receiver == receiver.handle() && e.type == typeid(T) && e.op == key;
        });
        if (it != entries_.end()) entries_.erase(it);
    }

    void raise(Args... args) const {
        // Subscribers may change the list while it is raised; this raise sees the list as it was.
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (Object* target = resolve_handle(e.receiver)) e.call(target, args...);
        }
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

  private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        Handle receiver;
        std::type_index type;
        Key op;
        std::function<void(Object*, Args...)> call;
    };

    template <class M>
    static Key key_of(M op) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &op, sizeof(M));
        return key;
    }

    std::vector<Entry> entries_;
};

}  // namespace lf
