// Model benchmark: reading every model a mission scene shows (its own, and those of the templates
// it names, the soldiers the waves bring among them) into a fresh asset library, as a process
// starting on that scene does: whole, as the window needs them, and as the skeletons and clips
// headless runs keep. The heaviest scene's figure is the one with a goal.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/median_figures.h"
#include "engine/scene/asset_library.h"

namespace {

// The scene and template JSON and the model library are all read from this one root, so the file
// names collected from the JSON are looked up in the same tree.
const std::filesystem::path assets = LASTFUSE_ASSETS;

// The position here is the benchmark's argument: the DenseRange(0, 6) registrations and the loops
// in main count on seven entries and must change with the list.
constexpr const char* mission_scenes[] = {
    "GamePlayRegion01",    "GamePlayRegion02",    "GamePlayRegion03",   "GamePlayRegion04new",
    "GamePlayRegion05new", "GamePlayRegion06new", "GamePlayRegion07new"};

// Declared ahead because collect and collect_template call each other.
void collect(const nlohmann::json& in, std::set<std::string>& models, std::set<std::string>& seen);

void collect_template(const std::string& name, std::set<std::string>& models,
                      std::set<std::string>& seen) {
    // Marked as seen before its file is read, so templates that name each other in a circle end
    // the recursion, and a shared one is parsed once.
    if (!seen.insert(name).second) return;
    std::ifstream file(assets / "templates" / (name + ".json"));
    // With exceptions off, a missing or malformed file gives a discarded value, and that template
    // adds no models.
    const auto doc = nlohmann::json::parse(file, nullptr, false);
    if (!doc.is_discarded()) collect(doc, models, seen);
}

void collect(const nlohmann::json& in, std::set<std::string>& models, std::set<std::string>& seen) {
    if (in.is_object()) {
        if (in.value("type", "") == "Model" && in.contains("fields") &&
            in["fields"].value("file", "") != "")
            models.insert(in["fields"]["file"].get<std::string>());
        // A reference is followed by name only when it is a string; an object under the same key
        // is searched by the loop below.
        for (const char* key : {"template", "instance"})
            if (in.contains(key) && in[key].is_string()) collect_template(in[key], models, seen);
        for (const auto& item : in) collect(item, models, seen);
    } else if (in.is_array()) {
        for (const auto& item : in) collect(item, models, seen);
    }
}

std::vector<std::string> models_of(const char* scene) {
    std::set<std::string> models;
    std::set<std::string> seen;
    std::ifstream file(assets / "scenes" / (std::string(scene) + ".json"));
    // Unlike a template, a scene that is missing or malformed throws here.
    collect(nlohmann::json::parse(file), models, seen);
    // The waves' soldiers come from the mission's own variants of the enemy templates.
    for (const char* enemy : {"Rifleman", "Police_Rocket_Gunner"}) {
        // For GamePlayRegion01 this reads templates/GamePlayRegion01/Rifleman.json; the shared
        // Rifleman is a separate entry in seen, so both are collected.
        collect_template(std::string(scene) + "/" + enemy, models, seen);
        collect_template(enemy, models, seen);
    }
    return {models.begin(), models.end()};
}

void model_load(benchmark::State& state, lf::ModelParts parts) {
    // Gathered before the timed loop, which keeps the JSON parsing out of the figure.
    const auto names = models_of(mission_scenes[state.range(0)]);
    for (auto _ : state) {
        // Built anew in each iteration, so no model is still held from the one before; its
        // construction and destruction are timed too.
        const lf::AssetLibrary library(assets);
        for (const auto& name : names) {
            std::string error;
            if (!library.model(name, parts, error)) state.SkipWithError(error.c_str());
        }
    }
    state.counters["models"] = static_cast<double>(names.size());
}

void model_load_whole(benchmark::State& state) {
    model_load(state, lf::ModelParts::everything);
}
void model_load_skeleton(benchmark::State& state) {
    model_load(state, lf::ModelParts::skeleton);
}
BENCHMARK(model_load_whole)
    ->DenseRange(0, 6)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(model_load_skeleton)
    ->DenseRange(0, 6)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    auto s = lf::bench::run_for_medians(argc, argv);
    double heaviest = 0.0;
    double heaviest_skeleton = 0.0;
    for (int i = 0; i < 7; ++i) {
        const std::string at = "(" + std::to_string(i) + ")";
        // Argument 3 has the key "model_load_whole(3)", which is GamePlayRegion04new. Each maximum
        // is taken on its own, so the two may come from different scenes.
        heaviest = std::max(heaviest, s["model_load_whole" + at]);
        heaviest_skeleton = std::max(heaviest_skeleton, s["model_load_skeleton" + at]);
    }
    lf::bench::print_figure("model_load_ms", heaviest * 1e3,
                            "every model of the heaviest mission scene read whole into a fresh "
                            "asset library, in ms; goal 50 or less");
    lf::bench::print_figure("model_load_skeleton_ms", heaviest_skeleton * 1e3,
                            "the same models' skeletons and clips alone, as headless runs read "
                            "them, in ms");
    // Medians are in seconds: 0.0423 prints as 42.30.
    for (int i = 0; i < 7; ++i)
        std::printf("model_load_ms.%s: %.2f\n", mission_scenes[i],
                    s["model_load_whole(" + std::to_string(i) + ")"] * 1e3);
    return 0;
}
