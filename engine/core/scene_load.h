// SceneLoad: the state of an asynchronous scene load, and AsyncLoad, the handle a caller keeps to
// read its progress (0 to 1) or to await it from a routine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace lf {

class SceneLoad {
  public:
    explicit SceneLoad(std::string scene) : scene_(std::move(scene)) {}

    const std::string& scene() const { return scene_; }
    float progress() const { return progress_; }
    bool done() const { return done_; }
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    friend class World;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<std::string> errors_;
};

class AsyncLoad {
  public:
    AsyncLoad() = default;
    explicit AsyncLoad(std::shared_ptr<SceneLoad> load) : load_(std::move(load)) {}

    bool valid() const { return load_ != nullptr; }
    float progress() const { return load_ ? load_->progress() : 0.0f; }
    bool is_done() const { return load_ && load_->done(); }
    const SceneLoad* state() const { return load_.get(); }

    bool await_ready() const noexcept { return !load_ || load_->done(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().state->resume_at = h;
        detail::wait_scene_load(*h.promise().state, load_);
    }
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<SceneLoad> load_;
};

}  // namespace lf
