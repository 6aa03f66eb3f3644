/*
 * Turns JSON text into scene and template object trees, collecting problems as messages with a
 * JSON path. parse_asset_json makes the document; build_scene_json and build_template_json each
 * set up a LoadContext and let a Builder recurse through objects, components and children. A
 * placed template goes out through the AssetLibrary, with the shared `expanding` list recording
 * which templates are under way. Fixups run only after the whole tree stands, because references
 * may point to objects further down. A single error empties the resulting roots, so a caller gets
 * a complete tree or none.
 */
#include "engine/scene/scene_json.h"

#include <algorithm>

#include "engine/scene/asset_library.h"
#include "engine/scene/codec.h"

namespace lf {

namespace {

// These lists have to match the keys that Builder reads. A key that is read but not listed would
// be reported as unknown, and that error discards the whole build.
const std::vector<std::string> object_keys = {"name",      "tag",        "layer",   "active",
                                              "transform", "components", "children"};
// "components" is absent on purpose here: an instance changes its template's components through
// "overrides".
const std::vector<std::string> instance_keys = {"instance", "name",      "tag",       "layer",
                                                "active",   "transform", "overrides", "children"};
const std::vector<std::string> override_keys = {"object", "active", "transform", "components"};

// Deeper trees are surely a broken file, and building them would recurse without bound.
constexpr int max_depth = 64;

// Reports each key outside `known` at its own path and carries on, so one load shows all the
// misspelt keys of a record.
void unknown_keys(LoadContext& ctx, const json& in, const std::vector<std::string>& known,
                  const std::string& path, const char* what) {
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            ctx.error(path + "." + it.key(), "unknown key " + quote(it.key()) + " of " + what);
    }
}

// Builds one file's objects. Its methods mostly report a problem to the context and go on with the
// next part, so a single pass finds many errors; the build functions below discard the result if
// there were any. It holds only references and a pointer, so the world, the context and the
// expanding list must outlive it.
class Builder {
  public:
    // `expanding`: the templates whose instances are being built around this file, innermost
    // last, so that one holding an instance of itself is refused instead of built without end.
    Builder(World& world, LoadContext& ctx, const AssetLibrary* templates,
            std::vector<std::string>& expanding)
        : world_(world), ctx_(ctx), templates_(templates), expanding_(expanding) {}

    // `file_name`: a template's root, whose name is the template's own.
    std::unique_ptr<GameObject> object(const json& in, const std::string& path,
                                       const std::string* file_name, int depth = 0) {
        // A null result means the problem has been reported already; callers just skip the object.
        if (!in.is_object()) {
            ctx_.error(path, "expected an object record, got " + describe_json(in));
            return nullptr;
        }
        // The root has depth 0 and each level of children adds one, so 64 levels (0 to 63) are
        // accepted and the 65th is refused.
        if (depth >= max_depth) {
            ctx_.error(path,
                       "expected objects nested at most " + std::to_string(max_depth) + " deep");
            return nullptr;
        }
        // Decided before the key check, because an instance allows other keys than a plain object.
        if (in.contains("instance")) return instance(in, path, file_name, depth);
        unknown_keys(ctx_, in, object_keys, path, "an object");
        // Only a template's root starts with a name, that of its file. There "name" may be left
        // out; elsewhere its absence is an error.
        std::string name = file_name ? *file_name : std::string();
        if (auto n = in.find("name"); n != in.end()) {
            load_name(name, *n, path + ".name", file_name);
        } else if (!file_name) {
            ctx_.error(path, "expected a \"name\"");
        }
        auto object = std::make_unique<GameObject>(world_, name);
        attributes(*object, in, path);
        if (auto c = in.find("components"); c != in.end())
            components(*object, *c, path + ".components");
        // Passes on this object's own depth; children adds the one for the next level.
        children(*object, in, path, depth);
        return object;
    }

  private:
    // A placed template: its tree as the template builds it, named as the template (or as the
    // record says), then the record's settings, overrides and extra children on top. At a
    // template's root (`file_name` set) it makes that template a variant of the other, named
    // after its own file.
    std::unique_ptr<GameObject> instance(const json& in, const std::string& path,
                                         const std::string* file_name, int depth) {
        unknown_keys(ctx_, in, instance_keys, path, "an instance");
        const json& which = in["instance"];
        // The is_string test must come first, since get<std::string> throws on any other JSON
        // type.
        if (!which.is_string() || !is_asset_name(which.get<std::string>())) {
            ctx_.error(path + ".instance", "expected a template name, got " + describe_json(which));
            return nullptr;
        }
        const std::string name = which.get<std::string>();
        // Without a library no template exists, so a null pointer gives the same error as an
        // unknown name.
        if (!templates_ || !templates_->has_template(name)) {
            ctx_.error(path + ".instance", "no template " + quote(name));
            return nullptr;
        }
        // Catches indirect loops as well. While A is built the list is {A}; its instance of B
        // makes it {A, B}; an instance of A inside B is then found in the list and refused.
        if (std::find(expanding_.begin(), expanding_.end(), name) != expanding_.end()) {
            ctx_.error(
                path + ".instance",
                "expected a template that does not hold an instance of itself, got " + quote(name));
            return nullptr;
        }
        // The name is listed only while its template is being built, so two instances side by side
        // are fine and only nesting is refused.
        expanding_.push_back(name);
        SceneSource::Built built = templates_->build_instance(world_, name, expanding_);
        expanding_.pop_back();
        // The template's own messages are repeated at the record that placed it. They count as
        // errors of this file too, so the outer build also yields no roots.
        for (const auto& e : built.errors)
            ctx_.error(path + ".instance", "the template " + quote(name) + " failed: " + e);
        if (built.roots.empty()) return nullptr;
        std::unique_ptr<GameObject> object = std::move(built.roots.front());
        // Set before "name" is read, so a variant's root carries its own file's name even if the
        // record gives none.
        if (file_name) object->set_name(*file_name);
        if (auto n = in.find("name"); n != in.end()) {
            // Starts from the current name because load_name leaves it untouched when the given
            // one is rejected.
            std::string given = object->name();
            load_name(given, *n, path + ".name", file_name);
            object->set_name(given);
        }
        // Applied after the template is built, so the record's tag, layer, activity and transform
        // win over the template's.
        attributes(*object, in, path);
        if (auto o = in.find("overrides"); o != in.end()) {
            if (!o->is_array()) {
                ctx_.error(path + ".overrides",
                           "expected a list of overrides, got " + describe_json(*o));
            } else {
                for (std::size_t i = 0; i < o->size(); ++i)
                    override_one(*object, (*o)[i], path + ".overrides[" + std::to_string(i) + "]");
            }
        }
        // Extra children come after the overrides, so an override path sees only what the template
        // itself built and cannot become ambiguous through a child added here.
        children(*object, in, path, depth);
        return object;
    }

    // {"object": "Child/Path" (inside the instance; none: its root), "active": ..., "transform":
    //  {...}, "components": [{"type": "Text", "enabled": ..., "fields": {...}}]}: fields named
    // are set on the object's first component of that type, the others keep the template's.
    void override_one(GameObject& root, const json& in, const std::string& path) {
        if (!in.is_object()) {
            ctx_.error(path, "expected an override record, got " + describe_json(in));
            return;
        }
        unknown_keys(ctx_, in, override_keys, path, "an override");
        // Without an "object" key the override applies to the instance's root.
        GameObject* target = &root;
        if (auto o = in.find("object"); o != in.end()) {
            std::string inner;
            Codec<std::string>::load(inner, *o, ctx_, path + ".object");
            std::vector<GameObject*> found;
            // An empty path matches nothing and ends in the error below; the root is chosen by
            // leaving the key out.
            if (!inner.empty()) collect_under(root, inner, found);
            // Names may repeat among siblings, so a path can match several objects. The override
            // is refused then, rather than applied to the first.
            if (found.size() != 1) {
                ctx_.error(path + ".object",
                           (found.empty() ? std::string("no object at ")
                                          : std::string("more than one object at ")) +
                               quote(inner) + " in the instance");
                return;
            }
            target = found.front();
        }
        if (auto a = in.find("active"); a != in.end()) {
            bool active = true;
            Codec<bool>::load(active, *a, ctx_, path + ".active");
            target->set_active(active);
        }
        if (auto t = in.find("transform"); t != in.end())
            transform(*target, *t, path + ".transform");
        auto c = in.find("components");
        if (c == in.end()) return;
        if (!c->is_array()) {
            ctx_.error(path + ".components",
                       "expected a list of components, got " + describe_json(*c));
            return;
        }
        for (std::size_t i = 0; i < c->size(); ++i)
            override_component(*target, (*c)[i], path + ".components[" + std::to_string(i) + "]");
    }

    // Shared by placed and overridden components. It writes type_name only on success; on false
    // the error has been reported.
    bool component_type(const json& in, const std::string& path, std::string& type_name) {
        if (!in.is_object() || !in.contains("type") || !in["type"].is_string()) {
            ctx_.error(path,
                       "expected a component record with a \"type\", got " + describe_json(in));
            return false;
        }
        type_name = in["type"].get<std::string>();
        return true;
    }

    // Looks for the first component whose registered type is the named one, then applies the
    // record as for a newly placed component. Fields not named keep the values the template gave
    // them.
    void override_component(GameObject& object, const json& in, const std::string& path) {
        std::string type_name;
        if (!component_type(in, path, type_name)) return;
        const TypeInfo* info = world_.types().find(type_name);
        Component* found = nullptr;
        for (const auto& c : object.components()) {
            if (info && world_.types().type_of(*c) == info) {
                found = c.get();
                break;
            }
        }
        // An unregistered type name also ends here, since a null info matches no component.
        if (!found) {
            ctx_.error(path + ".type", "no component " + quote(type_name) + " on " +
                                           quote(object.name()) + " to override");
            return;
        }
        // Loading fields may throw. Catching it here ties the message to this component's path and
        // lets the other overrides still be checked.
        try {
            set_up(*found, *info, in, path);
        } catch (const std::exception& e) {
            ctx_.error(path, "component " + quote(type_name) + " failed to load: " + e.what());
        }
    }

    // Adds every object at `path` below root, not counting root itself. For "Panel/Label" the cut
    // is at 5: each child named Panel is searched again with "Label", and there, with no '/' left,
    // matching children are added. All branches of the same name are followed, which is how the
    // caller notices ambiguity.
    static void collect_under(GameObject& root, std::string_view path,
                              std::vector<GameObject*>& found) {
        if (path.starts_with('/')) path.remove_prefix(1);
        const auto cut = path.find('/');
        const std::string_view head = path.substr(0, cut);
        for (const auto& child : root.children()) {
            if (child->name() != head) continue;
            if (cut == std::string_view::npos) {
                found.push_back(child.get());
            } else {
                collect_under(*child, path.substr(cut + 1), found);
            }
        }
    }

    // Adds the listed children in file order, one level deeper than `object`. A missing key means
    // no children; a value that is not a list is an error.
    void children(GameObject& object, const json& in, const std::string& path, int depth) {
        auto c = in.find("children");
        if (c == in.end()) return;
        if (!c->is_array()) {
            ctx_.error(path + ".children", "expected a list of objects, got " + describe_json(*c));
            return;
        }
        for (std::size_t i = 0; i < c->size(); ++i)
            object_child(object, (*c)[i], path + ".children[" + std::to_string(i) + "]", depth + 1);
    }

    // The settings common to plain objects and instances. Only keys present in the record are
    // touched, so an instance keeps the template's values for the others.
    void attributes(GameObject& object, const json& in, const std::string& path) {
        if (auto t = in.find("tag"); t != in.end()) {
            std::string tag;
            Codec<std::string>::load(tag, *t, ctx_, path + ".tag");
            object.set_tag(tag);
        }
        if (auto l = in.find("layer"); l != in.end()) {
            int layer = 0;
            Codec<int>::load(layer, *l, ctx_, path + ".layer");
            // Both ends are allowed: 0 and 31 pass, 32 is reported.
            if (layer < 0 || layer > 31)
                ctx_.error(path + ".layer", "expected a layer from 0 to 31");
            object.set_layer(layer);
        }
        if (auto a = in.find("active"); a != in.end()) {
            bool active = true;
            Codec<bool>::load(active, *a, ctx_, path + ".active");
            object.set_active(active);
        }
        if (auto t = in.find("transform"); t != in.end())
            transform(object, *t, path + ".transform");
    }

    // Ownership of the child passes to the parent. If the child could not be built, nothing is
    // added and its siblings are still read.
    void object_child(GameObject& parent, const json& in, const std::string& path, int depth) {
        if (auto child = object(in, path, nullptr, depth)) parent.add_child(std::move(child));
    }

    // References name objects by path, so a name holds no '/' and is not empty. A template's
    // root is named after its file: instances are "NAME(Clone)" whatever the file says.
    void load_name(std::string& name, const json& in, const std::string& path,
                   const std::string* file_name) {
        std::string given;
        // The codec reports a bad value only through the context here, so a grown error count is
        // the sign of failure. Returning then avoids a second message about the same value.
        const std::size_t errors_before = ctx_.errors().size();
        Codec<std::string>::load(given, in, ctx_, path);
        if (ctx_.errors().size() != errors_before) return;
        if (given.empty() || given.find('/') != std::string::npos) {
            ctx_.error(path,
                       "expected a name that is not empty and holds no '/', got " + quote(given));
        } else if (file_name && given != *file_name) {
            ctx_.error(path, "expected the template's file name " + quote(*file_name) + ", got " +
                                 quote(given));
        } else {
            name = std::move(given);
        }
    }

    // Changes only the parts that are present. On an instance or override, {"position": [1, 2, 3]}
    // moves the object and keeps the template's rotation and scale.
    void transform(GameObject& object, const json& in, const std::string& path) {
        if (!in.is_object()) {
            ctx_.error(path, "expected a transform record, got " + describe_json(in));
            return;
        }
        Transform& t = object.transform();
        for (auto it = in.begin(); it != in.end(); ++it) {
            const std::string key_path = path + "." + it.key();
            if (it.key() == "position") {
                Codec<glm::vec3>::load(t.local_position, *it, ctx_, key_path);
            } else if (it.key() == "rotation") {
                // Files hold rotation as Euler angles in degrees while the transform stores a
                // quaternion, so the value goes through a temporary instead of being loaded in
                // place.
                glm::vec3 degrees{0.0f};
                Codec<glm::vec3>::load(degrees, *it, ctx_, key_path);
                t.set_local_euler_angles(degrees);
            } else if (it.key() == "scale") {
                Codec<glm::vec3>::load(t.local_scale, *it, ctx_, key_path);
            } else {
                ctx_.error(key_path, "unknown key " + quote(it.key()) + " of a transform");
            }
        }
    }

    void components(GameObject& object, const json& in, const std::string& path) {
        if (!in.is_array()) {
            ctx_.error(path, "expected a list of components, got " + describe_json(in));
            return;
        }
        for (std::size_t i = 0; i < in.size(); ++i)
            component(object, in[i], path + "[" + std::to_string(i) + "]");
    }

    // Checks the record and its type before anything is created, so a component of an unknown or
    // unplaceable type never reaches the object.
    void component(GameObject& object, const json& in, const std::string& path) {
        std::string type_name;
        if (!component_type(in, path, type_name)) return;
        const TypeInfo* info = world_.types().find(type_name);
        if (!info) {
            ctx_.error(path + ".type", "unknown component type " + quote(type_name));
            return;
        }
        // create is empty for types that register_type could not default-construct.
        if (!info->create) {
            ctx_.error(path + ".type",
                       "component type " + quote(type_name) + " cannot be placed in a file");
            return;
        }
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                ctx_.error(path + "." + it.key(),
                           "unknown key " + quote(it.key()) + " of a component");
            }
        }
        try {
            fill(object, *info, in, path);
        } catch (const std::exception& e) {
            // A component's own constructor or codec may throw; the file is broken, not the game.
            ctx_.error(path, "component " + quote(type_name) + " failed to load: " + e.what());
        }
    }

    // The component is attached to its object first and loaded afterwards, so the field codecs
    // work on a component that already has its place in the tree.
    void fill(GameObject& object, const TypeInfo& info, const json& in, const std::string& path) {
        set_up(object.add_component(info.create(), info.passes), info, in, path);
    }

    // A component record's "enabled" and "fields" onto a component, added or placed.
    void set_up(Component& added, const TypeInfo& info, const json& in, const std::string& path) {
        if (auto e = in.find("enabled"); e != in.end()) {
            bool enabled = true;
            Codec<bool>::load(enabled, *e, ctx_, path + ".enabled");
            // "enabled": true is accepted on any component, as it changes nothing for one that is
            // not a Behaviour; only false is an error there.
            if (auto* b = dynamic_cast<Behaviour*>(&added)) {
                b->set_enabled(enabled);
            } else if (!enabled) {
                ctx_.error(path + ".enabled",
                           "component type " + quote(info.name) + " cannot be disabled");
            }
        }
        if (auto f = in.find("fields"); f != in.end()) {
            if (!f->is_object()) {
                ctx_.error(path + ".fields",
                           "expected a record of fields, got " + describe_json(*f));
            } else if (info.load_fields) {
                // A type without field descriptions has no load_fields hook. An empty "fields"
                // record is still accepted for it, but one with content is reported.
                info.load_fields(added, *f, ctx_, path + ".fields");
            } else if (!f->empty()) {
                ctx_.error(path + ".fields",
                           "component type " + quote(info.name) + " has no fields");
            }
        }
    }

    World& world_;
    LoadContext& ctx_;
    // May be null; then each instance record is an error.
    const AssetLibrary* templates_;
    // Shared by reference and passed on to build_instance, so nested template builds see the whole
    // chain of names.
    std::vector<std::string>& expanding_;
};

// Finds every object at a path that starts in `list` itself. "Menu/Play" takes each entry named
// Menu and searches its children for "Play". Matches are added in list order, which gives the
// hierarchy order that LoadContext::Resolver promises.
void collect_at(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path,
                std::vector<GameObject*>& found) {
    const auto cut = path.find('/');
    const std::string_view head = path.substr(0, cut);
    for (const auto& o : list) {
        if (o->name() != head) continue;
        if (cut == std::string_view::npos) {
            found.push_back(o.get());
        } else {
            collect_at(o->children(), path.substr(cut + 1), found);
        }
    }
}

// The resolver keeps a reference to `roots`, which is still empty at this point, and searches it
// as it stands when a reference is resolved. The list must therefore outlive the context and stay
// in place.
LoadContext make_context(World& world, const std::string& file,
                         const std::vector<std::unique_ptr<GameObject>>& roots,
                         const AssetLibrary* templates) {
    return LoadContext(
        file, world.types(), [&roots](std::string_view path) { return objects_at(roots, path); },
        [templates](std::string_view name) { return templates && templates->has_template(name); });
}

// Errors go to the context: whatever a file holds, building it does not throw.
template <class Build>
void guarded(LoadContext& ctx, Build&& build) {
    // A throw skips the rest of `build`, including its run_fixups call, and becomes an error at
    // "$", which makes the caller drop the roots.
    try {
        build();
    } catch (const std::exception& e) {
        ctx.error("$", std::string("the file failed to load: ") + e.what());
    }
}

// Thrown out of the parser callback to stop at the first repeated key. It does not derive from
// json::exception, so it gets its own handler and message.
struct RepeatedKey {
    std::string key;
};

}  // namespace

std::shared_ptr<const json> parse_asset_json(std::string_view text, const std::string& file,
                                             std::string& error) {
    // Keys seen so far in each record being read; a repeat would silently lose a value.
    std::vector<std::vector<std::string>> open_records;
    // Keeps one key list per open record, innermost last. {"a": {"a": 1}} passes because the inner
    // record has its own list, while {"a": 1, "a": 2} throws at the second "a".
    const json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open_records.emplace_back();
        } else if (event == json::parse_event_t::object_end && !open_records.empty()) {
            open_records.pop_back();
        } else if (event == json::parse_event_t::key && !open_records.empty()) {
            auto& keys = open_records.back();
            const auto& key = parsed.get_ref<const std::string&>();
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) throw RepeatedKey{key};
            keys.push_back(key);
        }
        // Returning false would make the parser drop the value; this callback only watches.
        return true;
    };
    try {
        return std::make_shared<const json>(json::parse(text, check));
    } catch (const RepeatedKey& repeated) {
        error =
            file + ": $: expected each key once in a record, got " + quote(repeated.key) + " twice";
    } catch (const json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range, not parse_error).
        std::string what = e.what();
        // Strips the library's "[json.exception.NAME.ID] " prefix, so the message starts with the
        // actual problem. The text is then cut for length.
        if (what.starts_with("[json.exception.")) what.erase(0, what.find("] ") + 2);
        error = file + ": $: expected valid JSON (" + std::string(cut_for_message(what, 200)) + ")";
    }
    // Null is returned only with `error` filled in.
    return nullptr;
}

// Returns all matches instead of choosing one; LoadContext::resolve turns none or several into an
// error.
std::vector<GameObject*> objects_at(const std::vector<std::unique_ptr<GameObject>>& roots,
                                    std::string_view path) {
    // A leading '/' means "from the top", as it does for World::find_path.
    if (path.starts_with('/')) path.remove_prefix(1);
    std::vector<GameObject*> found;
    collect_at(roots, path, found);
    return found;
}

// Builds a scene's root objects in file order. The document's shape is checked first, and building
// starts only if "objects" is a list. Problems come back in `errors`, and then `roots` is empty.
SceneSource::Built build_scene_json(World& world, const json& doc, const std::string& file,
                                    const AssetLibrary* templates) {
    SceneSource::Built built;
    LoadContext ctx = make_context(world, file, built.roots, templates);
    if (!doc.is_object()) {
        ctx.error("$", "expected a scene record {\"objects\": [...]}, got " + describe_json(doc));
    } else if (!doc.contains("objects") || !doc["objects"].is_array()) {
        // The error points at "$.objects" when the key holds something other than a list, and at
        // the record itself when the key is missing.
        ctx.error(doc.contains("objects") ? "$.objects" : "$",
                  "expected a list of objects under \"objects\"" +
                      (doc.contains("objects") ? ", got " + describe_json(doc["objects"])
                                               : std::string()));
    } else {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() != "objects")
                ctx.error("$." + it.key(), "unknown key " + quote(it.key()) + " of a scene");
        }
        guarded(ctx, [&] {
            const json& objects = doc["objects"];
            // A scene is not a template, so no template is under way at the start.
            std::vector<std::string> expanding;
            Builder builder(world, ctx, templates, expanding);
            for (std::size_t i = 0; i < objects.size(); ++i) {
                if (auto object = builder.object(objects[i], "$.objects[" + std::to_string(i) + "]",
                                                 nullptr)) {
                    // Each finished root joins the list that the context's resolver searches.
                    built.roots.push_back(std::move(object));
                }
            }
            // Deferred until all roots are in the list, so the first object may refer to the last
            // one.
            ctx.run_fixups();
        });
    }
    built.errors = ctx.take_errors();
    // Errors from fixups count as well. Clearing destroys the objects built so far, so no
    // half-loaded scene gets out.
    if (!built.errors.empty()) built.roots.clear();
    return built;
}

// The entry point for a template that is not nested in another. The list starts with its own name,
// so an instance of itself is refused at the first level.
SceneSource::Built build_template_json(World& world, const json& doc, const std::string& file,
                                       const std::string& file_name,
                                       const AssetLibrary* templates) {
    std::vector<std::string> expanding{file_name};
    return build_template_json(world, doc, file, file_name, templates, expanding);
}

// Also serves nested builds. The caller must have put this template's name in `expanding` already,
// as the overload above and Builder::instance do; it is not added here.
SceneSource::Built build_template_json(World& world, const json& doc, const std::string& file,
                                       const std::string& file_name, const AssetLibrary* templates,
                                       std::vector<std::string>& expanding) {
    SceneSource::Built built;
    LoadContext ctx = make_context(world, file, built.roots, templates);
    guarded(ctx, [&] {
        Builder builder(world, ctx, templates, expanding);
        // Passing file_name marks the object as a template's root, which takes the file's name.
        // Depth starts again at 0 for this document.
        if (auto object = builder.object(doc, "$", &file_name))
            built.roots.push_back(std::move(object));
        // References resolve against this template's own root, before the tree is placed anywhere,
        // so they cannot reach objects of the scene around it.
        ctx.run_fixups();
    });
    built.errors = ctx.take_errors();
    if (!built.errors.empty()) built.roots.clear();
    return built;
}

}  // namespace lf
