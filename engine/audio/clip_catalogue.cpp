/*
 * Checks a parsed JSON document and turns it into a catalogue of clip lengths and voice-over
 * names. parse() goes on past a bad clip, so one pass can report the faults of several; only a
 * document or `clips` value of the wrong shape ends it early. length() then answers lookups by
 * name.
 */
#include "engine/audio/clip_catalogue.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/asset_ref.h"
#include "engine/scene/codec.h"

namespace lf {

ClipCatalogue ClipCatalogue::parse(const json& doc, const std::string& file,
                                   std::vector<std::string>& errors) {
    ClipCatalogue out;
    auto error = [&](const std::string& path, const std::string& what) {
        errors.push_back(file + ": " + path + ": " + what);
    };
    if (!doc.is_object()) {
        error("$", "expected a catalogue record, got " + describe_json(doc));
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // An unknown key at this level is only reported; the clips are still read.
        if (it.key() != "clips")
            error("$." + it.key(), "unknown key " + quote(it.key()) + " of a clip catalogue");
    }
    auto clips = doc.find("clips");
    if (clips == doc.end() || !clips->is_object()) {
        error("$.clips", "expected a record of clips");
        return out;
    }
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        const std::string path = "$.clips." + it.key();
        if (!is_asset_name(it.key())) {
            error(path, "expected an asset name as the clip's name");
            continue;
        }
        const json& entry = it.value();
        if (!entry.is_object()) {
            error(path, "expected a record with a \"length\", got " + describe_json(entry));
            continue;
        }
        // Faults are gathered before the clip is dropped: a length of 0 with an unknown key beside
        // it gives two errors and no clip.
        bool ok = true;
        for (auto key = entry.begin(); key != entry.end(); ++key) {
            if (key.key() != "length" && key.key() != "voice_over") {
                error(path + "." + key.key(), "unknown key " + quote(key.key()) + " of a clip");
                ok = false;
            }
        }
        auto length = entry.find("length");
        // The order matters: the iterator is tested before it is dereferenced, and the type before
        // the value is read as a double, which throws for a string.
        if (length == entry.end() || !length->is_number() ||
            !std::isfinite(length->get<double>()) || length->get<double>() <= 0.0) {
            error(path + ".length", "expected a length in seconds above 0");
            ok = false;
        }
        auto voice_over = entry.find("voice_over");
        if (voice_over != entry.end() && !voice_over->is_boolean()) {
            error(path + ".voice_over", "expected true or false");
            ok = false;
        }
        // `ok` guarantees a usable length here; an absent voice_over counts as false.
        if (ok)
            out.add(it.key(), length->get<double>(),
                    voice_over != entry.end() && voice_over->get<bool>());
    }
    return out;
}

std::optional<double> ClipCatalogue::length(std::string_view name) const {
    auto it = lengths_.find(name);
    return it == lengths_.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace lf
