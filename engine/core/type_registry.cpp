/*
 * Looks up component types by name or by C++ type and calls their published operations with a
 * converted argument. A lookup by type first finds the name and then the entry, so by_name_ holds
 * the only TypeInfo. Failed lookups and conversions come back as null or nullopt, not as
 * exceptions.
 */
#include "engine/core/type_registry.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/component.h"

namespace lf {

const Operation* TypeInfo::find_operation(std::string_view op_name) const {
    auto it = std::find_if(operations.begin(), operations.end(),
                           [&](const Operation& op) { return op.name == op_name; });
    return it == operations.end() ? nullptr : &*it;
}

bool TypeInfo::has_field(std::string_view field) const {
    return std::find(field_names.begin(), field_names.end(), field) != field_names.end();
}

bool TypeInfo::has_class_field(std::string_view field) const {
    return std::find(class_field_names.begin(), class_field_names.end(), field) !=
           class_field_names.end();
}

void TypeRegistry::add(TypeInfo info) {
    names_by_type_[info.type] = info.name;
    // Copied first because info is moved from in the same call that needs the name as key. Adding
    // a name again replaces its entry.
    std::string name = info.name;
    by_name_.insert_or_assign(std::move(name), std::move(info));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = names_by_type_.find(type);
    return it == names_by_type_.end() ? nullptr : find(it->second);
}

const TypeInfo* TypeRegistry::type_of(const Component& component) const {
    return find(std::type_index(typeid(component)));
}

// An operation without a result still returns a Value, holding monostate, so nullopt means that
// nothing was called. Exceptions from the operation pass through to the caller.
std::optional<Value> TypeRegistry::call(Component& component, std::string_view op_name,
                                        const Value& arg) const {
    const TypeInfo* info = type_of(component);
    const Operation* op = info ? info->find_operation(op_name) : nullptr;
    if (!op) return std::nullopt;
    auto converted = coerce(arg, op->parameter);
    if (!converted) return std::nullopt;
    return op->call(&component, *converted);
}

std::optional<Value> coerce(const Value& arg, ValueKind wanted) {
    const ValueKind have = kind_of(arg);
    if (have == wanted) return arg;
    // The one conversion: integer 3 becomes 3.0, but 3.0 is refused where an integer is wanted.
    if (wanted == ValueKind::number && have == ValueKind::integer) {
        return Value(static_cast<float>(std::get<int>(arg)));
    }
    return std::nullopt;
}

}  // namespace lf
