/*
 * Converts live objects and components back into scene-file JSON, and writes single fields from
 * such JSON. For output, scene_file_of walks the world's roots, object_record recurses through
 * each tree, and fields_of asks the registry's save_fields hook for every registered component.
 * For input, edit_field sets up a LoadContext over the whole world, runs the type's write_field
 * hook, then the deferred fixups, and returns the problems they left in the context.
 */
#include "engine/scene/field_edit.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/load_context.h"

namespace lf {

namespace {

using nlohmann::json;

json vec3(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

json object_record(const World& world, const GameObject& object) {
    json record = {{"name", object.name()},
                   {"tag", object.tag()},
                   {"layer", object.layer()},
                   {"active", object.active_self()}};
    const Transform& t = object.transform();
    // Rotation goes out as Euler angles in degrees, not as the stored quaternion, because the
    // scene builder reads it back through set_local_euler_angles.
    record["transform"] = {{"position", vec3(t.local_position)},
                           {"rotation", vec3(euler_degrees_from_quat(t.local_rotation))},
                           {"scale", vec3(t.local_scale)}};
    json components = json::array();
    for (const auto& component : object.components()) {
        const TypeInfo* info = world.types().type_of(*component);
        // A component whose type is not registered has no name the loader could look up, so it is
        // left out of the record.
        if (!info) continue;
        json entry = {{"type", info->name}, {"fields", fields_of(world, *component)}};
        // Only a Behaviour has an on/off state, and the builder refuses "enabled": false on other
        // components.
        if (const auto* b = dynamic_cast<const Behaviour*>(component.get()))
            entry["enabled"] = b->enabled();
        components.push_back(std::move(entry));
    }
    if (!components.empty()) record["components"] = std::move(components);
    json children = json::array();
    for (const auto& child : object.children()) children.push_back(object_record(world, *child));
    if (!children.empty()) record["children"] = std::move(children);
    return record;
}

}  // namespace

json fields_of(const World& world, const Component& component) {
    json fields = json::object();
    if (const TypeInfo* info = world.types().type_of(component); info && info->save_fields)
        info->save_fields(component, fields);
    return fields;
}

std::vector<std::string> edit_field(World& world, Component& component, std::string_view field,
                                    const json& value) {
    const TypeInfo* info = world.types().type_of(component);
    if (!info || !info->write_field) return {"a component of no registered type"};
    // References name exactly one object from the top, as in a scene file.
    LoadContext ctx(
        info->name, world.types(),
        [&world](std::string_view path) { return objects_at(world.roots(), path); },
        [&world](std::string_view name) {
            const auto* library = dynamic_cast<const AssetLibrary*>(world.scene_source());
            return library && library->has_template(name);
        });
    // False means that no field matched the name. A matching field with a bad value still gives
    // true, and its problem waits in the context.
    if (!info->write_field(&component, field, value, ctx))
        return {info->name + " has no field " + std::string(field)};
    // The objects already exist, so references can be resolved right away. This has to come before
    // take_errors, since fixups may add errors.
    ctx.run_fixups();
    return ctx.take_errors();
}

json scene_file_of(const World& world) {
    json objects = json::array();
    for (const auto& root : world.roots()) objects.push_back(object_record(world, *root));
    return {{"objects", std::move(objects)}};
}

}  // namespace lf
