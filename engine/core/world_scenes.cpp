// The world's scene switches: loads asked for by name, opened now or at the end of the frame.
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace lf {

void World::load_scene(std::string name) {
    loads_.push_back({std::make_shared<SceneLoad>(std::move(name)), false, {}, false});
}

AsyncLoad World::load_scene_async(std::string name) {
    auto state = std::make_shared<SceneLoad>(std::move(name));
    loads_.push_back({state, true, {}, false});
    return AsyncLoad(state);
}

bool World::open_scene(std::string_view name, std::vector<std::string>* errors) {
    if (!scenes_) {
        if (errors) errors->push_back("no scene source to open scene " + std::string(name));
        return false;
    }
    SceneSource::Built built = scenes_->build_scene(*this, name);
    if (!built.errors.empty()) {
        if (errors) *errors = std::move(built.errors);
        return false;
    }
    if (hook_depth_ > 0) {
        // Asked for by code the world is running: its caller must outlive the call.
        auto state = std::make_shared<SceneLoad>(std::string(name));
        loads_.push_back({std::move(state), false, std::move(built), true});
        return true;
    }
    switch_scene(name, std::move(built));
    return true;
}

void World::finish_loads() {
    std::vector<PendingLoad> pending;
    pending.swap(loads_);
    for (auto& load : pending) {
        SceneLoad& state = *load.state;
        if (!load.is_built) {
            if (scenes_) {
                load.built = scenes_->build_scene(*this, state.scene());
            } else {
                load.built.errors.push_back("no scene source to load scene " + state.scene());
            }
            load.is_built = true;
            if (!load.built.errors.empty()) {
                for (const auto& e : load.built.errors) log_.error(e);
                state.errors_ = std::move(load.built.errors);
                state.done_ = true;
                continue;
            }
            if (load.async) {
                // Built this frame; the switch comes at the end of the next one.
                state.progress_ = 0.9f;
                loads_.push_back(std::move(load));
                continue;
            }
        }
        switch_scene(state.scene(), std::move(load.built));
        state.progress_ = 1.0f;
        state.done_ = true;
    }
}

void World::switch_scene(std::string_view name, SceneSource::Built built) {
    // Objects made by an on_destroy of the old scene belong to it too; a hook that keeps
    // making more is cut off after a bounded number of rounds.
    constexpr int max_teardown_rounds = 16;
    for (int round = 0;; ++round) {
        std::vector<Handle> leaving;
        for (const auto& root : roots_) {
            if (!root->survives_loads_) leaving.push_back(root->handle());
        }
        if (leaving.empty()) break;
        if (round == max_teardown_rounds) {
            log_.error("scene " + std::string(name) + ": objects kept being created while the " +
                       "old scene was destroyed; the rest are dropped");
            for (const auto& root : roots_) {
                if (!root->survives_loads_) lists_.remove(*root);
            }
            ++tree_changes_;
            std::erase_if(roots_, [](const auto& root) { return !root->survives_loads_; });
            break;
        }
        for (const Handle& h : leaving) {
            if (auto* root = dynamic_cast<GameObject*>(resolve(h))) destroy_now(*root);
        }
    }
    scene_name_ = std::string(name);
    checkpoint_due_ = true;
    // Every object is in place before the first awake(), so any hook sees the whole scene.
    std::vector<Behaviour*> touched;
    for (auto& root : built.roots) attach(std::move(root), nullptr, touched);
    std::vector<Handle> waking;
    for (Behaviour* b : touched) waking.push_back(b->handle());
    for (const Handle& h : waking) {
        if (auto* b = dynamic_cast<Behaviour*>(resolve(h))) b->sync_state();
    }
    run_hooks(scene_opened_, std::string_view(scene_name_));
}

}  // namespace lf
