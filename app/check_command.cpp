#include "app/check_command.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/bake_command.h"
#include "app/session.h"
#include "engine/animation/animator.h"
#include "engine/animation/legacy_animation.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/clip_file.h"
#include "engine/render/effect_tuning.h"
#include "engine/render/model.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/codec.h"
#include "kits/shooter/hit_volumes.h"
#include "kits/shooter/weapons.h"

namespace lf {

namespace {

std::vector<std::string> json_names_under(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            names.push_back(
                it->path().lexically_relative(folder).replace_extension().generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every {"template": NAME} and placed {"instance": NAME, ...} in a parsed file, with its JSON
// path: an instance brings its template's references along.
void template_refs(const nlohmann::json& in, const std::string& path,
                   std::vector<std::pair<std::string, std::string>>& found) {
    if (in.is_object()) {
        if (in.size() == 1 && in.contains("template") && in["template"].is_string()) {
            found.emplace_back(in["template"].get<std::string>(), path);
            return;
        }
        if (auto placed = in.find("instance"); placed != in.end() && placed->is_string())
            found.emplace_back(placed->get<std::string>(), path + ".instance");
        for (auto it = in.begin(); it != in.end(); ++it)
            template_refs(*it, path + "." + it.key(), found);
    } else if (in.is_array()) {
        for (std::size_t i = 0; i < in.size(); ++i)
            template_refs(in[i], path + "[" + std::to_string(i) + "]", found);
    }
}

// A template that names itself, directly or through others, would create itself without end
// once one of those names is instantiated as it wakes. One line per template on a cycle, at
// its reference that leads back to it.
std::vector<std::string> template_cycles(const AssetLibrary& library) {
    struct Edge {
        std::string to;
        std::string path;
    };
    std::map<std::string, std::vector<Edge>> edges;
    for (const auto& name : library.template_names()) {
        std::ifstream in(library.root() / "templates" / (name + ".json"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        const auto doc = parse_asset_json(text.str(), name, error);
        if (!doc) continue;  // reported by the load itself
        std::vector<std::pair<std::string, std::string>> refs;
        template_refs(*doc, "$", refs);
        for (auto& [to, path] : refs) edges[name].push_back({to, path});
    }
    std::vector<std::string> found;
    for (const auto& [start, out] : edges) {
        // Breadth-first from each reference of `start`, to the shortest way back.
        for (const Edge& first : out) {
            std::map<std::string, std::string> came_from{{first.to, start}};
            std::vector<std::string> frontier{first.to};
            bool closed = first.to == start;
            while (!closed && !frontier.empty()) {
                std::vector<std::string> next;
                for (const auto& at : frontier) {
                    auto it = edges.find(at);
                    if (it == edges.end()) continue;
                    for (const Edge& e : it->second) {
                        if (came_from.contains(e.to)) continue;
                        came_from[e.to] = at;
                        if (e.to == start) closed = true;
                        next.push_back(e.to);
                    }
                }
                frontier.swap(next);
            }
            if (!closed) continue;
            std::vector<std::string> chain{start};
            for (std::string at = first.to == start ? start : came_from.at(start); at != start;
                 at = came_from.at(at)) {
                chain.insert(chain.begin() + 1, at);
            }
            std::string shown;
            for (const auto& n : chain) shown += n + " -> ";
            found.push_back(library.template_file(start) + ": " + first.path +
                            ": expected a template that does not create itself, got " + shown +
                            start);
            break;
        }
    }
    return found;
}

// The first folder at or under `folder` that cannot be listed, as an error line. Symbolic links
// are not followed, as the asset listing does not follow them.
std::optional<std::string> unreadable_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::filesystem::path> inside;
    for (std::filesystem::directory_iterator it(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec) && !ec && it->is_directory(ec)) inside.push_back(it->path());
        if (ec) break;
    }
    if (ec) return folder.string() + ": expected a readable folder (" + ec.message() + ")";
    for (const auto& sub : inside) {
        if (auto found = unreadable_folder(sub)) return found;
    }
    return std::nullopt;
}

// Every clip an animator's states name that the model it drives lacks, at the model's file
// field, every clip of a legacy animation the model follows (a target dummy's fall), and every
// bone a hit box beside the model names that is not one of its skin's joints. The
// animator and the legacy animation are the ones on the model's object or the nearest above it,
// as it plays.
// A template placed in several files is reported once, at its own file.
void missing_clips(World& world, const AssetLibrary& library, const GameObject& object,
                   std::set<std::string>& seen, std::vector<std::string>& found) {
    for (const Model* model : object.get_components<Model>()) {
        if (model->file.name.empty()) continue;
        const Animator* animator = nullptr;
        for (const GameObject* o = &object; o && !animator; o = o->parent())
            animator = o->get_component<Animator>();
        std::string error;
        const auto asset = library.model(model->file.name, ModelParts::skeleton, error);
        const LegacyAnimation* legacy = nullptr;
        for (const GameObject* o = &object; o && !legacy; o = o->parent())
            legacy = o->get_component<LegacyAnimation>();
        if (legacy && asset) {
            for (const AnimationClipInfo& clip : legacy->clips) {
                if (asset->find_clip(clip.name)) continue;
                std::string line = model->file.origin + ": expected model " +
                                   quote(model->file.name) + " to have clip " + quote(clip.name) +
                                   ", which the legacy animation of " +
                                   legacy->game_object().path() + " plays";
                if (seen.insert(line).second) found.push_back(std::move(line));
            }
        }
        if (const auto* volumes = object.get_component<shooter::HitVolumes>(); volumes && asset) {
            for (const shooter::HitBox& box : volumes->boxes) {
                const auto node = asset->find_node(box.bone);
                const bool joint =
                    node && !asset->skins.empty() &&
                    std::find(asset->skins[0].joints.begin(), asset->skins[0].joints.end(),
                              *node) != asset->skins[0].joints.end();
                if (joint) continue;
                std::string line = model->file.origin + ": expected model " +
                                   quote(model->file.name) + " to have a skinned bone " +
                                   quote(box.bone) + ", which a hit box of " + object.path() +
                                   " rides";
                if (seen.insert(line).second) found.push_back(std::move(line));
            }
        }
        if (!animator || animator->controller.name.empty()) continue;
        std::vector<std::string> errors;
        const auto controller =
            world.service<AnimatorLibrary>().find(animator->controller.name, errors);
        if (!asset || !controller) continue;  // reported by the load itself
        for (const AnimatorState& state : controller->states()) {
            if (state.clip.empty() || asset->find_clip(state.clip)) continue;
            std::string line = model->file.origin + ": expected model " + quote(model->file.name) +
                               " to have clip " + quote(state.clip) + ", which state " +
                               quote(state.name) + " of animator controller " +
                               quote(animator->controller.name) + " plays";
            if (seen.insert(line).second) found.push_back(std::move(line));
        }
    }
    for (const auto& child : object.children()) missing_clips(world, library, *child, seen, found);
}

// Every clip the hands of a weapon lack that the window plays, and a missing muzzle, at the
// weapon's viewmodel field. Reported once, like the animators' clips.
void incomplete_viewmodels(const AssetLibrary& library, const GameObject& object,
                           std::set<std::string>& seen, std::vector<std::string>& found) {
    for (const shooter::Weapon* weapon : object.get_components<shooter::Weapon>()) {
        const ModelName& file = weapon->viewmodel;
        if (file.name.empty()) continue;
        std::string error;
        const auto asset = library.model(file.name, ModelParts::skeleton, error);
        if (!asset) continue;  // reported by the load itself
        std::vector<std::string> lines;
        for (std::string_view clip : shooter::Weapon::viewmodel_clips) {
            if (!asset->find_clip(clip))
                lines.push_back(file.origin + ": expected model " + quote(file.name) +
                                " to have clip " + quote(std::string(clip)) +
                                ", which the weapon in hand plays");
        }
        if (!asset->find_node(shooter::Weapon::muzzle_node))
            lines.push_back(file.origin + ": expected model " + quote(file.name) +
                            " to have a node " + quote(std::string(shooter::Weapon::muzzle_node)) +
                            ", where the weapon's shots and flash start");
        for (auto& line : lines) {
            if (seen.insert(line).second) found.push_back(std::move(line));
        }
    }
    for (const auto& child : object.children()) incomplete_viewmodels(library, *child, seen, found);
}

// Every {"clip": NAME} in a parsed file, with its JSON path.
void clip_refs(const nlohmann::json& in, const std::string& path,
               std::vector<std::pair<std::string, std::string>>& found) {
    if (in.is_object()) {
        if (in.size() == 1 && in.contains("clip") && in["clip"].is_string()) {
            found.emplace_back(in["clip"].get<std::string>(), path);
            return;
        }
        for (auto it = in.begin(); it != in.end(); ++it)
            clip_refs(*it, path + "." + it.key(), found);
    } else if (in.is_array()) {
        for (std::size_t i = 0; i < in.size(); ++i)
            clip_refs(in[i], path + "[" + std::to_string(i) + "]", found);
    }
}

// The clips a scene or template file names that the catalogue lacks.
std::vector<std::string> unknown_clips(const std::filesystem::path& file, const std::string& shown,
                                       const ClipCatalogue& clips, const std::string& catalogue) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto doc = parse_asset_json(text.str(), shown, error);
    if (!doc) return {};  // reported by the load itself
    std::vector<std::pair<std::string, std::string>> refs;
    clip_refs(*doc, "$", refs);
    std::vector<std::string> found;
    for (const auto& [clip, path] : refs) {
        if (!clips.length(clip))
            found.push_back(shown + ": " + path + ": expected a clip of " + catalogue + ", got " +
                            quote(clip));
    }
    return found;
}

// Every clip's file: there, readable, and holding sound.
std::vector<std::string> clip_file_errors(const std::filesystem::path& assets,
                                          const ClipCatalogue& clips,
                                          const std::string& catalogue) {
    std::vector<std::string> found;
    const std::string folder = std::filesystem::path(catalogue).parent_path().generic_string();
    for (const auto& [name, length] : clips.all()) {
        std::string why;
        if (decode_clip_file(clip_file(assets / "sounds", name), why)) continue;
        found.push_back(catalogue + ": $.clips." + name + ": expected a readable sound file " +
                        folder + "/" + name + ".ogg, got " + why);
    }
    return found;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int run_check(const std::filesystem::path& assets, std::ostream& out) {
    std::error_code ec;
    // A folder that cannot be read would look absent, or hold fewer files than it does.
    if (std::filesystem::is_directory(assets, ec)) {
        if (const auto unreadable = unreadable_folder(assets)) {
            out << *unreadable << "\n";
            return 1;
        }
    }
    if (!std::filesystem::is_directory(assets / "scenes", ec) &&
        !std::filesystem::is_directory(assets / "templates", ec)) {
        out << assets.string() << ": no scenes/ or templates/ folder here\n";
        return 1;
    }
    std::size_t files = 0;
    std::size_t failed = 0;
    std::size_t errors = 0;
    auto report = [&](const std::vector<std::string>& found) {
        ++files;
        if (found.empty()) return;
        ++failed;
        errors += found.size();
        for (const auto& e : found) out << e << "\n";
    };
    auto summary = [&] {
        out << counted(files, "file", "files") << " checked, " << counted(failed, "file", "files")
            << " with errors, " << counted(errors, "error", "errors") << "\n";
        return failed == 0 ? 0 : 1;
    };
    // The shipped settings with the development profile over them, as every run reads them.
    // Every file below is checked in a world made with them, so they come first: settings that
    // do not load are the one finding, not an error in every file after them.
    if (std::filesystem::exists(assets / "config", ec)) {
        Settings settings;
        const auto found = load_settings(settings, {.assets = assets});
        report(found);  // settings.json and dev.json count as one file: one layered whole
        if (!found.empty()) return summary();
    }
    const AssetLibrary listing(assets);
    std::set<std::string> clip_lines;
    // The catalogue that scenes and templates name their clips from, when there is one.
    std::optional<ClipCatalogue> clips;
    std::vector<std::string> catalogue_errors;
    std::string catalogue_file;
    if (std::filesystem::exists(assets / "sounds" / "clips.json", ec)) {
        auto world = make_world({.assets = assets});
        auto& audio = world->service<AudioService>();
        clips = audio.clips();
        catalogue_file = audio.catalogue_file();
        for (const auto& line : world->log().lines()) {
            if (line.level == LogLevel::error) catalogue_errors.push_back(line.text);
        }
        for (auto& e : clip_file_errors(assets, *clips, catalogue_file))
            catalogue_errors.push_back(std::move(e));
    }
    // Each file in a fresh world, as the game would open it.
    auto check = [&](const std::string& name, bool scene) {
        const std::string file = scene ? listing.scene_file(name) : listing.template_file(name);
        if (!is_asset_name(name)) {
            report({file + ": $: expected a file name of letters, digits, '_', '-', ' ' and '.'"});
            return;
        }
        try {
            auto world = make_world({.assets = assets});
            auto& library = static_cast<AssetLibrary&>(*world->scene_source());
            auto built =
                scene ? library.build_scene(*world, name) : library.build_template(*world, name);
            auto found = std::move(built.errors);
            for (const auto& root : built.roots) {
                missing_clips(*world, library, *root, clip_lines, found);
                incomplete_viewmodels(library, *root, clip_lines, found);
            }
            // A scene that builds is opened as the game opens it, for its baked mesh's key.
            if (scene && found.empty()) {
                std::vector<std::string> open_errors;
                if (const auto problem = baked_mesh_problem(assets, name, open_errors)) {
                    found.push_back(file + ": $: expected a current navigation mesh beside it, " +
                                    "found " + *problem + "; run `lastfuse bake`");
                }
                for (const auto& e : open_errors)
                    found.push_back(file + ": $: the scene failed to open: " + e);
            }
            if (clips) {
                const auto path = assets / (scene ? "scenes" : "templates") / (name + ".json");
                for (auto& e : unknown_clips(path, file, *clips, catalogue_file))
                    found.push_back(std::move(e));
            }
            report(found);
        } catch (const std::exception& e) {
            report({file + ": $: the file failed to load: " + e.what()});
        }
    };
    for (const auto& name : listing.scene_names()) check(name, true);
    for (const auto& name : listing.template_names()) check(name, false);
    if (const auto cycles = template_cycles(listing); !cycles.empty()) {
        // Counted as errors of files already checked.
        ++failed;
        errors += cycles.size();
        for (const auto& e : cycles) out << e << "\n";
    }
    // Controllers that no scene names yet are still part of the assets.
    for (const auto& name : json_names_under(assets / "animators")) {
        auto world = make_world({.assets = assets});
        std::vector<std::string> found;
        world->service<AnimatorLibrary>().find(name, found);
        report(found);
    }
    if (clips) report(catalogue_errors);
    // The window's effects, read as the window reads them.
    if (const auto effects = assets / "config" / "effects.json";
        std::filesystem::exists(effects, ec)) {
        std::vector<std::string> found;
        EffectTuning::load(effects, found, "assets/config/effects.json");
        report(found);
    }
    return summary();
}

}  // namespace lf
