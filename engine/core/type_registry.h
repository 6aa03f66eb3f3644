// TypeRegistry: every component type the world can create by name, with the operations it
// publishes by name (button bindings, scheduled calls, messages, scenario calls) and the field
// description that the scene loader, the checker and the scenario runner share.
// Types are added by engine/scene/register.h (register_type<T>), never by static initialisers.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/value.h"

namespace lf {

class Component;
class LoadContext;

struct Operation {
    std::string name;
    ValueKind parameter = ValueKind::none;
    bool class_wide = false;  // callable without an instance
    std::function<Value(Component*, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::uint8_t passes = 0;
    std::function<bool(const Component&)> is_instance;
    std::vector<Operation> operations;
    std::vector<std::string> field_names;
    std::vector<std::string> class_field_names;

    // Field machinery, filled in by register_type. `path` is the JSON path of the fields record.
    std::function<void(Component&, const nlohmann::json&, LoadContext&, const std::string& path)>
        load_fields;
    std::function<void(const Component&, nlohmann::json&)> save_fields;
    // A field shown as text (instance given: instance or class-wide field; null: class-wide only);
    // nullopt when there is no such field.
    std::function<std::optional<std::string>(Component*, std::string_view)> read_field;
    // Sets a field from JSON; false when there is no such field. Errors go to the context.
    std::function<bool(Component*, std::string_view, const nlohmann::json&, LoadContext&)>
        write_field;

    const Operation* find_operation(std::string_view op_name) const;
    bool has_field(std::string_view field) const;
    bool has_class_field(std::string_view field) const;
};

class TypeRegistry {
  public:
    void add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered type of a component (its exact type; subclasses register themselves).
    const TypeInfo* type_of(const Component& component) const;
    const std::map<std::string, TypeInfo, std::less<>>& all() const { return by_name_; }

    // Calls an operation that the component publishes; nullopt when it publishes none by that name.
    std::optional<Value> call(Component& component, std::string_view op_name,
                              const Value& arg) const;

  private:
    std::map<std::string, TypeInfo, std::less<>> by_name_;
    std::map<std::type_index, std::string> names_by_type_;
};

// Converts an argument to the kind an operation takes (an integer is a fine number);
// nullopt when it cannot.
std::optional<Value> coerce(const Value& arg, ValueKind wanted);

}  // namespace lf
