// register_type<T>: adds a component type to a registry from its own description:
//   template <class V> static void fields(V& v)      v("name", &T::member) for instance fields,
//                                                     v("name", &T::class_wide) for class-wide ones
//   template <class V> static void operations(V& v)  v.op("Name", &T::method),
//                                                     v.class_op("Name", &T::static_method)
//   static void reset_class_fields()                 class-wide fields back to their start values
// Operations take nothing or one int, float, bool or text. Registering a type into a world also
// resets its class-wide fields: each world is a fresh run of the app.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/scene/codec.h"

namespace lf {

namespace detail {

// Picks the parameter kind from the C++ type with const and references stripped, so const
// std::string& counts as text. The final assertion depends on D, so it stops the build only for an
// operation whose parameter has an unsupported type.
template <class A>
constexpr ValueKind kind_for() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ValueKind::integer;
    else if constexpr (std::is_same_v<D, float>)
        return ValueKind::number;
    else if constexpr (std::is_same_v<D, bool>)
        return ValueKind::boolean;
    else if constexpr (std::is_same_v<D, std::string>)
        return ValueKind::text;
    else
        static_assert(sizeof(D) == 0, "operations take nothing or one int, float, bool or text");
}

// Converts the passed value to the kind that A needs and returns it by value. If coerce finds no
// conversion, it throws std::invalid_argument naming the operation, the expected kind and the
// given kind.
template <class A>
std::decay_t<A> argument(const Value& arg, std::string_view op_name) {
    auto converted = coerce(arg, kind_for<A>());
    if (!converted) {
        throw std::invalid_argument("operation " + std::string(op_name) + " takes " +
                                    kind_name(kind_for<A>()) + ", not " + kind_name(kind_of(arg)));
    }
    // Relies on coerce yielding the alternative that belongs to kind_for<A>; std::get throws on
    // another one.
    return std::get<std::decay_t<A>>(*converted);
}

// A void call has no result to wrap, so it runs and std::monostate stands for "nothing returned".
template <class R, class F>
Value result_of(F&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return std::monostate{};
    } else {
        return Value(call());
    }
}

// The visitor passed to T::operations: each op or class_op call there appends one Operation to
// `out`. The vector is held by reference and must outlive the collector.
template <class T>
struct OperationCollector {
    std::vector<Operation>& out;

    // R and A are given explicitly while M is deduced, so const and non-const methods share this
    // body. For a method void(int), R is void, A is int, and the parameter kind becomes integer;
    // without a parameter it stays none.
    template <class R, class... A, class M>
    void add(const char* name, M method) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        Operation op{name, ValueKind::none, false, {}};
        if constexpr (sizeof...(A) == 1) op.parameter = kind_for<A...>();
        // The callable outlives this registration call, so it keeps its own copy of the name for
        // argument's error message.
        op.call = [method, op_name = std::string(name)](Component* self,
                                                        const Value& arg) -> Value {
            // Unchecked cast: the caller has to pass a non-null component that really is a T.
            T& target = static_cast<T&>(*self);
            // Stays alive until the method has returned, so argument conversion and the call both
            // run inside the scope.
            const HookScope running(target.world());
            if constexpr (sizeof...(A) == 0) {
                return result_of<R>([&] { return (target.*method)(); });
            } else {
                auto value = argument<A...>(arg, op_name);
                return result_of<R>([&] { return (target.*method)(value); });
            }
        };
        out.push_back(std::move(op));
    }

    // Takes R and A from the method pointer. Constness is part of that pointer's type, which is
    // why a second overload exists for const methods.
    template <class C, class R, class... A>
    void op(const char* name, R (C::*method)(A...)) {
        add<R, A...>(name, method);
    }
    template <class C, class R, class... A>
    void op(const char* name, R (C::*method)(A...) const) {
        add<R, A...>(name, method);
    }

    // The class-wide counterpart of add, marked by the true in the Operation. Its callable ignores
    // the component pointer, and with no component to take a world from, it opens no HookScope.
    template <class R, class... A>
    void class_op(const char* name, R (*function)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        Operation op{name, ValueKind::none, true, {}};
        if constexpr (sizeof...(A) == 1) op.parameter = kind_for<A...>();
        op.call = [function, op_name = std::string(name)](Component*, const Value& arg) -> Value {
            if constexpr (sizeof...(A) == 0) {
                return result_of<R>([&] { return function(); });
            } else {
                auto value = argument<A...>(arg, op_name);
                return result_of<R>([&] { return function(value); });
            }
        };
        out.push_back(std::move(op));
    }
};

// Tested with the FieldNames visitor. A type that does not satisfy it is still registered, but its
// load, read, write and save hooks stay empty, so code using them has to test them first.
template <class T>
concept DescribesFields = requires(FieldNames& v) {
    T::fields(v);
};
template <class T>
concept DescribesOperations = requires(OperationCollector<T>& v) {
    T::operations(v);
};
template <class T>
concept ResetsClassFields = requires {
    T::reset_class_fields();
};

}  // namespace detail

// Gathers everything the registry needs to know about T into one TypeInfo. T's optional
// descriptions are detected at compile time, so a type supplies only those it has. The record is
// moved into the registry last, once it is complete.
template <class T>
void register_type(TypeRegistry& registry, std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    // Abstract types and those without a default constructor get no create hook. They can still be
    // looked up, but the scene builder refuses to place them.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    info.passes = passes_of<T>();
    // The dynamic_cast makes objects of classes derived from T count as instances too.
    info.is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };

    if constexpr (detail::DescribesOperations<T>) {
        detail::OperationCollector<T> collector{info.operations};
        T::operations(collector);
    }
    // The same T::fields description is run with a different visitor for each job: listing names,
    // loading, finding one field, and saving. A field added there therefore reaches all of the
    // hooks.
    if constexpr (detail::DescribesFields<T>) {
        detail::FieldNames names;
        T::fields(names);
        info.field_names = std::move(names.instance);
        info.class_field_names = std::move(names.class_wide);
        // Captures a copy of the type name, because `info` is moved away below and the loader
        // holds a pointer into the string.
        info.load_fields = [type_name = info.name](Component& c, const json& in, LoadContext& ctx,
                                                   const std::string& path) {
            std::vector<std::string> seen;
            detail::FieldLoader<T> loader{static_cast<T&>(c), in, ctx, path, seen,
                                          type_name.c_str()};
            T::fields(loader);
            // Runs after the loader has noted the keys it knows in `seen`; whatever else the
            // record holds is reported, so a misspelt field name does not pass silently.
            for (auto it = in.begin(); it != in.end(); ++it) {
                if (std::find(seen.begin(), seen.end(), it.key()) == seen.end()) {
                    ctx.error(path + "." + it.key(),
                              "unknown field " + quote(it.key()) + " of " + type_name);
                }
            }
        };
        // The finder gets an output string but no JSON value, so it reads. The result stays empty
        // when no field has that name.
        info.read_field = [](Component* c, std::string_view field) -> std::optional<std::string> {
            std::optional<std::string> shown;
            detail::FieldFinder<T> finder{static_cast<T*>(c), field, &shown, nullptr, nullptr};
            T::fields(finder);
            return shown;
        };
        // The same finder with a value and a context instead of an output string, so it writes.
        // `found` tells an unknown name apart from a rejected value, which is reported through
        // ctx.
        info.write_field = [](Component* c, std::string_view field, const json& value,
                              LoadContext& ctx) {
            detail::FieldFinder<T> finder{static_cast<T*>(c), field, nullptr, &value, &ctx};
            T::fields(finder);
            return finder.found;
        };
        info.save_fields = [](const Component& c, json& out) {
            detail::FieldSaver<T> saver{static_cast<const T&>(c), out};
            T::fields(saver);
        };
    }
    if constexpr (detail::ResetsClassFields<T>) T::reset_class_fields();
    registry.add(std::move(info));
}

}  // namespace lf
