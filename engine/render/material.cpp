/*
 * Reads and writes a texture reference as JSON, checking the name on the way in.
 */
#include "engine/render/material.h"

#include "engine/scene/asset_ref.h"

namespace lf {

void Codec<TextureRef>::load(TextureRef& out, const json& in, LoadContext& ctx,
                             const std::string& path) {
    // Null clears the reference, while each error return leaves the former value in place.
    if (in.is_null()) {
        out = {};
        return;
    }
    std::string name;
    if (in.is_string()) {
        name = in.get<std::string>();
    } else if (in.is_object() && in.size() == 1 && in.contains("texture") &&
               in["texture"].is_string()) {
        name = in["texture"].get<std::string>();
    } else {
        ctx.error(path, "expected {\"texture\": \"name\"}, got " + describe_json(in));
        return;
    }
    // The name becomes a file path when the front end loads the picture.
    if (!is_asset_name(name)) {
        ctx.error(path,
                  "expected a texture name of letters, digits, '_', '-', ' ', '.' and '/' "
                  "between parts, got " +
                      quote(name));
        return;
    }
    out.name = std::move(name);
}

json Codec<TextureRef>::save(const TextureRef& v) {
    return v.empty() ? json(nullptr) : json{{"texture", v.name}};
}

}  // namespace lf
