// World: the running game. It owns the scene tree, drives the frame (time, physics steps,
// updates, routines, scheduled calls, destruction, scene switches, the save's frame commit) and
// holds the services every behaviour reaches: log, random numbers, types, save, platform.
// There is one current world; code reaches it through lf::world() (a component through its
// world()).
//
// One frame, step(real_seconds):
//   1. advance the clocks (scaled time follows the time scale)
//   2. start() for behaviours that became active-and-enabled since the last frame
//   3. the physics steps that fit (0.02 s of scaled time each; none at time scale 0)
//   4. the before-update hooks (input delivers taps), then update()
//   5. resume due routines, then due scheduled calls
//   6. destroy what is due, then finish a scene load that is due
//   7. commit the frame's writes to the save (and checkpoint its log when a scene was switched
//      in or the game paused during the frame), then the frame-end hooks (input clears the
//      frame's presses)
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_lists.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/lookup_time.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_load.h"
#include "engine/core/type_registry.h"
#include "engine/core/value.h"
#include "engine/platform/services.h"

namespace lf {

class Prefs;
class World;

namespace detail {
// The running world or null, for engine code that may run with none (handles, codecs).
World* current_world();

// Marks game code as running (a hook, an operation, a frame): what it asks for that would
// destroy it, a scene switch, waits for the end of the frame.
class HookScope {
  public:
    explicit HookScope(World& world);
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

  private:
    World& world_;
};
}  // namespace detail

// A back end that lives as long as its world (physics, navigation, audio, input). Made on first
// use by World::service<T>(); services go after every object, so components can still
// unregister from them while they are destroyed.
class WorldService {
  public:
    virtual ~WorldService() = default;
};

// Builds object trees from scene and template files; the world never reads files itself.
class SceneSource {
  public:
    struct Built {
        std::vector<std::unique_ptr<GameObject>> roots;
        std::vector<std::string> errors;  // "FILE: JSON-PATH: what was expected"
    };
    virtual ~SceneSource() = default;
    virtual bool has_scene(std::string_view name) const = 0;
    virtual Built build_scene(World& world, std::string_view name) = 0;
    virtual Built build_template(World& world, std::string_view name) = 0;
};

class World {
  public:
    static constexpr double fixed_step = 0.02;

    explicit World(std::uint64_t seed = 5489u);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Services.
    Log& log() { return log_; }
    // Gameplay draws (waves, timers, spread). Draws that only change how something looks take
    // cosmetic_random(), so a decorated object never shifts a seeded run's gameplay.
    Random& random() { return random_; }
    Random& cosmetic_random() { return cosmetic_random_; }
    // Both streams from one seed, as the constructor does.
    void seed_random(std::uint64_t seed);
    TypeRegistry& types() { return types_; }
    const TypeRegistry& types() const { return types_; }
    Prefs& prefs() { return *prefs_; }
    void set_prefs(std::unique_ptr<Prefs> prefs);
    Platform& platform() { return platform_; }
    void set_scene_source(std::unique_ptr<SceneSource> source) { scenes_ = std::move(source); }
    SceneSource* scene_source() const { return scenes_.get(); }

    // Objects. A created object is active at once; its behaviours wake as they are added.
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // An object tree from a template, named template + "(Clone)"; null (and an error line)
    // when the template does not load.
    GameObject* instantiate(std::string_view template_name, GameObject* parent = nullptr);
    // Every error of a template that failed to load while the world ran, in order: a scene
    // that runs on without what it meant to create must not pass for a sound one.
    const std::vector<std::string>& template_errors() const { return template_errors_; }
    GameObject* instantiate(std::string_view template_name, const glm::vec3& position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    // Puts a built tree into the running world: it wakes in hierarchy order.
    GameObject& adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);
    // Removal happens at the end of the frame in which the delay (scaled time) has passed.
    void destroy(GameObject& object, double delay = 0.0);
    void destroy(Component& component, double delay = 0.0);
    // Marks a top-level object (or the top of the given object's tree) to survive scene loads.
    void keep_across_loads(GameObject& object);

    // By name, or by path "A/B/C" from the top: active objects only, first in hierarchy order.
    // An answer is kept until an object joins, leaves, is renamed or changes activity, so a
    // name asked for every frame walks the scene only when the scene changed.
    GameObject* find(std::string_view name) const;
    // By path from the top, inactive objects included unless asked otherwise.
    GameObject* find_path(std::string_view path, bool include_inactive = true) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // By type, in hierarchy order, from lists the world keeps (what they cost is what they return).
    template <class T>
    T* find_first(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Sums the time of every find into `into` from now on (null: stops), for benchmarks.
    void time_lookups(LookupTime* into) { lookup_time_ = into; }
    // Every object in hierarchy order, inactive ones included.
    void each_object(const std::function<void(GameObject&)>& visit) const;

    // Messages by name: calls every component of `object` that publishes `name`. With
    // require_receiver, logs the missing-receiver line when none does.
    bool send_message(GameObject& object, std::string_view name, const Value& arg = {},
                      bool require_receiver = true);

    // Frames and time.
    void step(double real_seconds);
    double time() const { return time_; }
    // Inside a physics step, the step's length.
    double delta_time() const { return in_fixed_step_ ? fixed_step : delta_time_; }
    double unscaled_time() const { return unscaled_time_; }
    double unscaled_delta_time() const { return unscaled_delta_; }
    double fixed_time() const { return static_cast<double>(fixed_steps_) * fixed_step; }
    float time_scale() const { return time_scale_; }
    // Pausing (a scale of 0) also has the save checkpoint at the end of the frame.
    void set_time_scale(float scale);
    std::uint64_t frame_count() const { return frame_; }
    // Engine back ends (physics) run here once per physics step, after fixed_update.
    void add_physics_step(std::function<void()> step) { physics_steps_.push_back(std::move(step)); }
    // Engine back ends (input) run here once per frame: just before update(), and last of all.
    void add_before_update(std::function<void()> hook) {
        before_update_.push_back(std::move(hook));
    }
    void add_frame_end(std::function<void()> hook) { frame_end_.push_back(std::move(hook)); }
    // Called with the scene's name each time a scene has been switched in and woken.
    void add_scene_opened(std::function<void(std::string_view)> hook) {
        scene_opened_.push_back(std::move(hook));
    }
    // The immediate-mode overlay pass: on_overlay() of every active-and-enabled behaviour that
    // has one, in creation order. The front end runs it as it draws; tests call it directly.
    void run_overlay();

    // The world's back end of type T (T derives from WorldService and takes World& to build).
    template <class T>
    T& service();
    template <class T>
    T* find_service() const;

    // Scenes. load_scene switches at the end of this frame; load_scene_async builds the scene
    // over the next frames and switches once built, reporting progress 0..1.
    void load_scene(std::string name);
    AsyncLoad load_scene_async(std::string name);
    // Switches now when called from outside the world's code (start-up, tools, tests); from a
    // hook, routine, operation or scheduled call it waits for the end of the frame, like
    // load_scene. Errors leave the world as it was.
    bool open_scene(std::string_view name, std::vector<std::string>* errors = nullptr);
    const std::string& scene_name() const { return scene_name_; }

    // Routines and scheduled calls, as tools and tests inspect them.
    bool routine_running(RoutineId id) const;
    std::size_t routine_count() const;
    // The names of an owner's scheduled calls, soonest first.
    std::vector<std::string> scheduled_calls(const Behaviour& owner) const;

  private:
    friend class Object;
    friend class GameObject;
    friend class Behaviour;
    friend World& world();
    friend World* detail::current_world();
    friend Object* resolve_handle(Handle handle);
    friend class detail::HookScope;

    static World* current_;

    // Routines and scheduled calls (used through Behaviour).
    RoutineId start_routine(Behaviour& owner, Routine routine);
    void stop_routine(RoutineId id);
    void stop_routines(const Behaviour& owner);
    void schedule_call(Behaviour& owner, std::string name, double delay, double interval,
                       std::function<void()> call);
    bool has_scheduled_call(const Behaviour& owner, std::string_view name) const;
    void cancel_calls(const Behaviour& owner, std::string_view name);
    void cancel_calls(const Behaviour& owner);

    // Object slots behind Ref.
    Handle register_object(Object& object);
    void release_object(const Handle& handle);
    Object* resolve(const Handle& handle) const;

    // Per-frame lists and start queue (used through Behaviour and GameObject).
    void track(Behaviour& behaviour);
    void untrack(Behaviour& behaviour);
    // On or off the per-frame lists its type takes part in (active, enabled and started).
    void set_ticking(Behaviour& behaviour, bool ticking);
    void queue_start(Behaviour& behaviour);

    // Frame times are sums of 1/60 s steps; a target reached up to this margin counts as reached.
    static constexpr double time_epsilon = 1e-9;

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct RoutineEntry {
        detail::RoutineState state;
        Handle owner;
        Routine::Handle root;
        bool running = false;
        bool finished = false;

        ~RoutineEntry() {
            if (root) root.destroy();
        }
    };
    struct ScheduledCall {
        Handle owner;
        std::string name;
        double due = 0.0;
        double interval = -1.0;
        std::uint64_t since_frame = 0;
        std::uint64_t order = 0;
        std::function<void()> call;
    };
    struct PendingDestroy {
        Handle target;
        double due = 0.0;
    };
    struct PendingLoad {
        std::shared_ptr<SceneLoad> state;
        bool async = false;
        SceneSource::Built built;
        bool is_built = false;
    };

    // Templates whose awake() creates further instances nest at most this deep.
    static constexpr int max_instantiate_depth = 32;

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    std::unique_ptr<GameObject> build_clone(std::string_view template_name);
    GameObject* instantiate_at(std::string_view template_name, const Pose* pose,
                               GameObject* parent);
    // Puts a tree in place and marks it active without waking anything yet.
    GameObject& attach(std::unique_ptr<GameObject> root, GameObject* parent,
                       std::vector<Behaviour*>& touched);
    // Whether `object` comes last in hierarchy order, so its tree can join the lists at their ends.
    bool ends_hierarchy(const GameObject& object) const;
    void component_added(Component& component);
    template <class T>
    const std::vector<Component*>& listed() const {
        static_assert(std::is_base_of_v<Component, T>);
        return lists_.of(std::type_index(typeid(T)), &ComponentLists::matches<T>, roots_);
    }
    void run_starts();
    // The behaviours of one pass that tick now, in creation order once tidied.
    struct TickList {
        std::vector<Behaviour*> entries;
        std::uint64_t last_order = 0;
        bool has_gaps = false;
        bool unsorted = false;

        void join(Behaviour& b, std::uint32_t Behaviour::*slot);
        void leave(Behaviour& b, std::uint32_t Behaviour::*slot);
        void tidy(std::uint32_t Behaviour::*slot);
    };

    template <class Hook>
    void run_pass(TickList& list, std::uint32_t Behaviour::*slot, const char* hook_name, Hook hook);
    // By index, on a copy: a hook may make a service that adds hooks of its own.
    template <class... Args>
    void run_hooks(const std::vector<std::function<void(Args...)>>& hooks, Args... args) {
        for (std::size_t i = 0; i < hooks.size(); ++i) {
            auto hook = hooks[i];
            try {
                hook(args...);
            } catch (...) {
                report_failure("a world hook", std::current_exception());
            }
        }
    }
    void resume_routines();
    void run_scheduled_calls();
    void run_destroys();
    void destroy_now(GameObject& object);
    void destroy_component_now(Component& component);
    void finish_loads();
    void switch_scene(std::string_view name, SceneSource::Built built);
    void resume(RoutineEntry& entry);
    void report_failure(std::string_view where, std::exception_ptr error);

    static std::uint32_t next_serial_;

    std::uint32_t serial_;
    World* previous_;
    void note_template_error(const std::string& error);

    Log log_;
    std::vector<std::string> template_errors_;
    Random random_;
    Random cosmetic_random_;
    TypeRegistry types_;
    std::unique_ptr<Prefs> prefs_;
    Platform platform_;
    std::unique_ptr<SceneSource> scenes_;

    std::vector<Slot> slots_{1};
    std::vector<std::uint32_t> free_slots_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Filled on first query, hence mutable: the finds are const.
    mutable ComponentLists lists_;
    LookupTime* lookup_time_ = nullptr;
    // Counts changes to what find() sees: objects joining or leaving, names, activity.
    std::uint64_t tree_changes_ = 0;
    struct FoundByName {
        GameObject* object = nullptr;
        std::uint64_t tree_changes = 0;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    mutable std::unordered_map<std::string, FoundByName, NameHash, std::equal_to<>> found_by_name_;
    TickList updaters_;
    TickList fixed_updaters_;
    std::uint64_t next_order_ = 1;
    std::vector<Handle> pending_starts_;
    std::vector<std::function<void()>> physics_steps_;
    std::vector<std::function<void()>> before_update_;
    std::vector<std::function<void()>> frame_end_;
    std::vector<std::function<void(std::string_view)>> scene_opened_;
    TickList overlays_;
    std::map<std::type_index, std::unique_ptr<WorldService>> services_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId next_routine_ = 1;
    std::vector<ScheduledCall> calls_;
    std::uint64_t next_call_order_ = 0;
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingLoad> loads_;
    std::string scene_name_;

    double time_ = 0.0;
    double delta_time_ = 0.0;
    double unscaled_time_ = 0.0;
    double unscaled_delta_ = 0.0;
    float time_scale_ = 1.0f;
    std::uint64_t fixed_steps_ = 0;
    std::uint64_t frame_ = 0;
    bool in_fixed_step_ = false;
    bool checkpoint_due_ = false;
    int hook_depth_ = 0;
    int instantiate_depth_ = 0;
};

// The running world; throws std::logic_error when none is.
World& world();
inline void debug_log(std::string_view text) {
    world().log().debug(text);
}
inline void error_log(std::string_view text) {
    world().log().error(text);
}

template <class T>
T& World::service() {
    static_assert(std::is_base_of_v<WorldService, T>);
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>(*this);
    return static_cast<T&>(*slot);
}

template <class T>
T* World::find_service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T* World::find_first(bool include_inactive) const {
    const LookupTimer timer(lookup_time_);
    for (Component* c : listed<T>()) {
        if (include_inactive || c->game_object().active_in_hierarchy()) return static_cast<T*>(c);
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::find_all(bool include_inactive) const {
    const LookupTimer timer(lookup_time_);
    const std::vector<Component*>& members = listed<T>();
    std::vector<T*> found;
    found.reserve(members.size());
    for (Component* c : members) {
        if (include_inactive || c->game_object().active_in_hierarchy())
            found.push_back(static_cast<T*>(c));
    }
    return found;
}

}  // namespace lf
