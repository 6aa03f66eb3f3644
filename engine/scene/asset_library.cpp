/*
 * Finds scenes, templates and models by name in an assets folder, and reads each file through a
 * cache. A build call checks the name and the file, gets the parsed JSON from `document`, and
 * hands it to the builders of scene_json.h together with this library. Failures come back as text
 * in the result, and a failed read is cached like a good one, so it is not tried again. The caches
 * live in `files_`, which share_files can replace with a set that other libraries also use.
 */
#include "engine/scene/asset_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/scene/codec.h"

namespace lf {

namespace fs = std::filesystem;

bool is_asset_name(std::string_view name) {
    if (name.empty()) return false;
    std::size_t start = 0;
    // `<=` lets a trailing slash be seen: in "a/" the second round starts at 2, the size, finds an
    // empty part and refuses the name.
    while (start <= name.size()) {
        const auto cut = name.find('/', start);
        const std::string_view part =
            name.substr(start, cut == std::string_view::npos ? cut : cut - start);
        if (part.empty() || part == "." || part == "..") return false;
        // Spelled-out ranges do not depend on the locale, and they refuse backslashes, colons and
        // the bytes of non-ASCII letters.
        for (char c : part) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ' || c == '.';
            if (!ok) return false;
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return true;
}

AssetLibrary::AssetLibrary(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    // Made absolute and normal so that "." or "assets/" still yields the folder's own name. Both
    // normalise to a path ending in a slash, which has no filename, so the parent path supplies
    // it.
    const fs::path absolute = fs::absolute(root_, ec).lexically_normal();
    shown_root_ =
        (absolute.has_filename() ? absolute : absolute.parent_path()).filename().generic_string();
    files_ = std::make_shared<Files>();
    files_->root = root_;
}

// Roots are compared as written, without asking the file system. On a mismatch this library keeps
// the cache it had.
void AssetLibrary::share_files(const std::shared_ptr<Files>& files) {
    if (!files) return;
    // Only a set with no root and nothing read may be claimed for this folder; the next library to
    // share it then has to match that root.
    if (files->root.empty() && files->scenes.empty() && files->templates.empty() &&
        files->models.empty())
        files->root = root_;
    if (files->root != root_) return;
    files_ = files;
}

std::string AssetLibrary::scene_file(std::string_view name) const {
    return shown_root_ + "/scenes/" + std::string(name) + ".json";
}

std::string AssetLibrary::template_file(std::string_view name) const {
    return shown_root_ + "/templates/" + std::string(name) + ".json";
}

fs::path AssetLibrary::scene_path(std::string_view name) const {
    return root_ / "scenes" / (std::string(name) + ".json");
}

fs::path AssetLibrary::template_path(std::string_view name) const {
    return root_ / "templates" / (std::string(name) + ".json");
}

bool AssetLibrary::has_scene(std::string_view name) const {
    std::error_code ec;
    // The name is checked first, so one with a ".." part never reaches the file system. The
    // error-code form makes an unreadable path count as absent instead of throwing.
    return is_asset_name(name) && fs::is_regular_file(scene_path(name), ec);
}

bool AssetLibrary::has_template(std::string_view name) const {
    std::error_code ec;
    return is_asset_name(name) && fs::is_regular_file(template_path(name), ec);
}

// The returned reference stays good while more documents are added, because a std::map does not
// move its entries. Building a template may read others while the outer JSON is still in use, so a
// container that relocates its entries would not do here.
const AssetLibrary::Document& AssetLibrary::document(const fs::path& path, const std::string& shown,
                                                     std::map<std::string, Document>& cache) const {
    const std::string key = path.string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Document doc;
    doc.file = shown;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        doc.error = doc.file + ": $: cannot read the file";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        doc.json = parse_asset_json(text.str(), doc.file, doc.error);
    }
    // Stored even when reading failed: `json` is then null, and callers report the kept `error`.
    return cache.emplace(key, std::move(doc)).first->second;
}

SceneSource::Built AssetLibrary::build_scene(World& world, std::string_view name) {
    Built built;
    if (!has_scene(name)) {
        built.errors.push_back("no scene " + quote(name) + " in " + (root_ / "scenes").string());
        return built;
    }
    const Document& doc = document(scene_path(name), scene_file(name), files_->scenes);
    if (!doc.json) {
        built.errors.push_back(doc.error);
        return built;
    }
    return build_scene_json(world, *doc.json, doc.file, this);
}

SceneSource::Built AssetLibrary::build_template(World& world, std::string_view name) {
    // The chain starts with the template itself, since build_instance expects the named one last.
    std::vector<std::string> expanding{std::string(name)};
    return build_instance(world, name, expanding);
}

SceneSource::Built AssetLibrary::build_instance(World& world, std::string_view name,
                                                std::vector<std::string>& expanding) const {
    Built built;
    if (!has_template(name)) {
        built.errors.push_back("no template " + quote(name) + " in " +
                               (root_ / "templates").string());
        return built;
    }
    const Document& doc = document(template_path(name), template_file(name), files_->templates);
    if (!doc.json) {
        built.errors.push_back(doc.error);
        return built;
    }
    // The last part of the name, so "enemies/Boss" gives "Boss".
    const std::string default_name = fs::path(std::string(name)).filename().string();
    return build_template_json(world, *doc.json, doc.file, default_name, this, expanding);
}

namespace {

// Names are relative to `folder`, without ".json" and with '/' on every platform: "ui/Menu.json"
// gives "ui/Menu". A missing folder gives an empty list.
std::vector<std::string> names_under(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    // Error-code forms throughout: an unreadable folder lists fewer names rather than throwing.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Kept apart from `ec`, which ends the walk when set; an entry whose kind cannot be read
        // is just skipped.
        std::error_code kind_ec;
        if (it->is_regular_file(kind_ec) && it->path().extension() == ".json") {
            names.push_back(
                it->path().lexically_relative(folder).replace_extension().generic_string());
        }
    }
    // Directory order is unspecified, so sorting makes the list the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> AssetLibrary::scene_names() const {
    return names_under(root_ / "scenes");
}

std::vector<std::string> AssetLibrary::template_names() const {
    return names_under(root_ / "templates");
}

std::string AssetLibrary::model_file(std::string_view name) const {
    return shown_root_ + "/models/" + std::string(name) + ".glb";
}

std::shared_ptr<const ModelAsset> AssetLibrary::model(std::string_view name, ModelParts parts,
                                                      std::string& error) const {
    // `parts` belongs to the key: the same model read for a headless run and for drawing is two
    // entries, each with its own error.
    auto key = std::make_pair(std::string(name), parts);
    auto& models = files_->models;
    auto it = models.find(key);
    if (it == models.end()) {
        LoadedModel loaded;
        if (!is_asset_name(name)) {
            loaded.error = "expected an asset name as the model, got " + quote(name);
        } else {
            loaded.model = ModelAsset::load(root_ / "models" / (std::string(name) + ".glb"),
                                            model_file(name), parts, loaded.error);
        }
        it = models.emplace(std::move(key), std::move(loaded)).first;
    }
    // Overwritten on every call, so a cached failure reports the same words as the first attempt.
    error = it->second.error;
    return it->second.model;
}

}  // namespace lf
