/*
 * Runs an object's state machine over controller data that is loaded once per world and shared.
 * awake() fetches the named controller from the library, set_controller() sizes the parameter
 * values and builds the behaviours, and then each update() advances the state's clock and lets
 * take_transition() pick the next state. Setters only write values_, which conditions read at the
 * next update. values_, behaviours_ and current_ hold or use positions in data_, so they must be
 * reset whenever it changes. Every state is entered through enter(), which also holds back a
 * controller change asked for by a running state behaviour.
 */
#include "engine/animation/animator.h"

#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/scene/asset_library.h"

namespace lf {

namespace fs = std::filesystem;

namespace {

// Frame times added up can land a hair below an exit time, such as 0.9999999999 for 1; this slack
// lets the transition go that frame instead of the next.
constexpr double time_epsilon = 1e-9;

const char* kind_word(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::trigger:
            return "trigger";
        case ParameterKind::boolean:
            return "bool";
        case ParameterKind::integer:
            return "int";
        case ParameterKind::number:
            return "float";
    }
    return "?";
}

// The folder's own name, then the path inside it, as the scene loader names its files.
std::string shown_root(const fs::path& root) {
    // The error code overload reports failure without throwing. A root with a trailing slash, like
    // "/game/assets/", has an empty file name, so the parent path supplies "assets".
    std::error_code ec;
    const fs::path absolute = fs::absolute(root, ec).lexically_normal();
    return (absolute.has_filename() ? absolute : absolute.parent_path())
        .filename()
        .generic_string();
}

}  // namespace

// A failed load is cached like a good one, so the file isn't read again for this library, and each
// call adds the kept errors to the caller's list without clearing it. An entry made by add() is
// found first and needs neither a valid asset name nor a folder.
std::shared_ptr<const AnimatorController> AnimatorLibrary::find(std::string_view name,
                                                                std::vector<std::string>& errors) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry entry;
        // Gives null both when the world has no scene source and when its source isn't an asset
        // library.
        const auto* assets = dynamic_cast<const AssetLibrary*>(world_.scene_source());
        if (!is_asset_name(name)) {
            entry.errors.push_back("expected an asset name as the controller, got " + quote(name));
        } else if (!assets) {
            entry.errors.push_back("no assets folder to read animator controller " + quote(name) +
                                   " from");
        } else {
            const fs::path path = assets->root() / "animators" / (std::string(name) + ".json");
            const std::string file =
                shown_root(assets->root()) + "/animators/" + std::string(name) + ".json";
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                entry.errors.push_back(file + ": no such animator controller");
            } else {
                // With exceptions turned off, bad JSON comes back as a discarded value, which the
                // next check turns into an error line.
                json doc = json::parse(in, nullptr, false);
                if (doc.is_discarded()) {
                    entry.errors.push_back(file + ": $: expected valid JSON");
                } else {
                    entry.controller =
                        AnimatorController::parse(doc, file, world_.types(), entry.errors);
                }
            }
        }
        it = entries_.emplace(std::string(name), std::move(entry)).first;
    }
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.controller;
}

// Replaces any entry of that name along with its errors. Animators already running the old
// controller keep it through their own shared pointer.
void AnimatorLibrary::add(std::string name, std::shared_ptr<const AnimatorController> controller) {
    entries_[std::move(name)] = Entry{std::move(controller), {}};
}

// Loads the controller just to check it, which also leaves it cached for awake(). On any error
// `out` keeps its former value. An empty name is accepted without needing a world.
void Codec<AnimatorControllerName>::load(AnimatorControllerName& out, const json& in,
                                         LoadContext& ctx, const std::string& path) {
    if (!in.is_string()) {
        ctx.error(path, "expected the name of an animator controller, got " + describe_json(in));
        return;
    }
    const std::string name = in.get<std::string>();
    if (!name.empty()) {
        World* world = detail::current_world();
        if (!world) {
            ctx.error(path, "no world to read animator controller " + quote(name) + " into");
            return;
        }
        std::vector<std::string> errors;
        if (!world->service<AnimatorLibrary>().find(name, errors)) {
            for (const auto& e : errors) ctx.error(path, "animator controller: " + e);
            return;
        }
    }
    out.name = name;
}

void Animator::set_controller(std::shared_ptr<const AnimatorController> data) {
    // The last request made during the calls wins. The optional around the pointer tells "nothing
    // waiting" from "change to no controller", since null is a valid request.
    if (in_state_calls_) {
        pending_controller_ = std::move(data);
        return;
    }
    data_ = std::move(data);
    // Forgetting the state here means enter() below sees no old state, so the replaced
    // controller's behaviours get no on_state_exit.
    current_.reset();
    state_time_ = 0.0;
    values_.assign(data_ ? data_->parameters().size() : 0, ParameterValue{});
    behaviours_.clear();
    if (!data_) return;
    behaviours_.resize(data_->states().size());
    for (std::size_t s = 0; s < data_->states().size(); ++s) {
        for (std::size_t b = 0; b < data_->states()[s].behaviours.size(); ++b) {
            std::vector<std::string> errors;
            auto made = make_state_behaviour(*data_, s, b, world().types(), errors);
            for (const auto& e : errors) error_log(e);
            // A behaviour that can't be made is logged and left out; the state still works with
            // the rest.
            if (made) behaviours_[s].push_back(std::move(made));
        }
    }
    if (is_active_and_enabled()) enter(data_->default_state());
}

void Animator::awake() {
    // A controller set from code before awake() wins over the name in the field.
    if (data_ || controller.name.empty()) return;
    std::vector<std::string> errors;
    auto found = world().service<AnimatorLibrary>().find(controller.name, errors);
    for (const auto& e : errors) error_log("animator " + game_object().path() + ": " + e);
    if (found) set_controller(std::move(found));
}

void Animator::on_enable() {
    // Enabling again keeps the current state and its time, and doesn't repeat the on_state_enter
    // calls.
    if (data_ && !current_) enter(data_->default_state());
}

void Animator::update() {
    if (!data_ || !current_) return;
    const double delta = unscaled_time ? world().unscaled_delta_time() : world().delta_time();
    // Both speeds multiply: a delta of 0.02 with speed 2 and state speed 0.5 adds 0.02. The time
    // isn't wrapped at the clip's length, so exit times above 1 can be reached.
    state_time_ += delta * speed * data_->states()[*current_].speed;
    take_transition();
}

std::string_view Animator::current_state_name() const {
    return current_ ? std::string_view(data_->states()[*current_].name) : std::string_view();
}

float Animator::normalized_time() const {
    if (!current_) return 0.0f;
    return static_cast<float>(state_time_ / data_->states()[*current_].length);
}

// Playing the state that is already current restarts it, with its exit and enter calls.
void Animator::play(const std::string& state) {
    const auto index = data_ ? data_->find_state(state) : std::nullopt;
    if (!index) {
        // The prefix keeps a state's key apart from a parameter of the same name in reported_.
        report_once("state " + state,
                    "animator " + game_object().path() + " has no state " + quote(state));
        return;
    }
    enter(*index);
}

// The set outlives a controller change, so a name reported once stays quiet under the next
// controller too. It is mutable so that const getters can report.
void Animator::report_once(const std::string& key, const std::string& line) const {
    if (reported_.insert(key).second) error_log(line);
}

// The result points into values_, which set_controller() refills, so use it at once and don't keep
// it.
const Animator::ParameterValue* Animator::parameter(std::string_view name, ParameterKind kind,
                                                    const char* use) const {
    if (!data_) {
        report_once("", "animator " + game_object().path() + " has no controller");
        return nullptr;
    }
    const auto index = data_->find_parameter(name);
    if (!index) {
        report_once(std::string(name), "animator " + game_object().path() + ": " + use +
                                           " of unknown parameter " + quote(name));
        return nullptr;
    }
    const ParameterKind actual = data_->parameters()[*index].kind;
    if (actual != kind) {
        report_once(std::string(name), "animator " + game_object().path() + ": " + use + " of " +
                                           quote(name) + ", which is a " + kind_word(actual) +
                                           ", not a " + kind_word(kind));
        return nullptr;
    }
    return &values_[*index];
}

Animator::ParameterValue* Animator::parameter(std::string_view name, ParameterKind kind,
                                              const char* use) {
    // as_const picks the const overload; without it this would call itself forever. Casting const
    // away is valid because this object isn't const here.
    return const_cast<ParameterValue*>(std::as_const(*this).parameter(name, kind, use));
}

void Animator::set_trigger(const std::string& name) {
    if (auto* p = parameter(name, ParameterKind::trigger, "set_trigger")) p->flag = true;
}

void Animator::reset_trigger(const std::string& name) {
    if (auto* p = parameter(name, ParameterKind::trigger, "reset_trigger")) p->flag = false;
}

void Animator::set_bool(std::string_view name, bool value) {
    if (auto* p = parameter(name, ParameterKind::boolean, "set_bool")) p->flag = value;
}

bool Animator::get_bool(std::string_view name) const {
    const auto* p = parameter(name, ParameterKind::boolean, "get_bool");
    return p && p->flag;
}

void Animator::set_integer(std::string_view name, int value) {
    if (auto* p = parameter(name, ParameterKind::integer, "set_integer")) p->integer = value;
}

int Animator::get_integer(std::string_view name) const {
    const auto* p = parameter(name, ParameterKind::integer, "get_integer");
    return p ? p->integer : 0;
}

void Animator::set_float(std::string_view name, float value) {
    if (auto* p = parameter(name, ParameterKind::number, "set_float")) p->number = value;
}

float Animator::get_float(std::string_view name) const {
    const auto* p = parameter(name, ParameterKind::number, "get_float");
    return p ? p->number : 0.0f;
}

// Greater and less compare as float, also for integers. The equality tests cut the threshold to a
// whole number, so 3.0 compares as 3.
bool Animator::holds(const TransitionCondition& condition) const {
    const ParameterValue& v = values_[condition.parameter];
    const bool integer = data_->parameters()[condition.parameter].kind == ParameterKind::integer;
    const float value = integer ? static_cast<float>(v.integer) : v.number;
    switch (condition.test) {
        case ConditionTest::trigger_set:
        case ConditionTest::is_true:
            return v.flag;
        case ConditionTest::is_false:
            return !v.flag;
        case ConditionTest::greater:
            return value > condition.threshold;
        case ConditionTest::less:
            return value < condition.threshold;
        case ConditionTest::equals:
            return v.integer == static_cast<int>(condition.threshold);
        case ConditionTest::not_equals:
            return v.integer != static_cast<int>(condition.threshold);
    }
    return false;
}

void Animator::take_transition() {
    const double played = state_time_ / data_->states()[*current_].length;
    // Transitions from any state come first, as they usually mean an interruption (death).
    for (const bool from_any : {true, false}) {
        for (const AnimatorTransition& t : data_->transitions()) {
            // The first pass keeps transitions without a source, the second those whose source is
            // the current state. An empty `from` never equals current_, which is set here, so the
            // second pass skips the first kind.
            if (from_any ? t.from.has_value() : t.from != current_) continue;
            // Without this, a condition that stays true would enter the same state afresh every
            // frame.
            if (from_any && t.to == *current_ && !t.to_self) continue;
            // With a length of 2 and a state time of 1.5, played is 0.75, so an exit time of 0.9
            // still waits. No exit time means no wait, and an empty condition list counts as met.
            if (t.exit_time && played + time_epsilon < *t.exit_time) continue;
            bool all = true;
            for (const auto& c : t.conditions) all = all && holds(c);
            if (!all) continue;
            // Triggers are used up only by the transition taken, and before enter(), so one set
            // again by a state behaviour lasts until the next update.
            for (const auto& c : t.conditions) {
                if (c.test == ConditionTest::trigger_set) values_[c.parameter].flag = false;
            }
            enter(t.to);
            // Leave at once: enter() may have swapped the controller and freed the list this loop
            // walks.
            return;
        }
    }
}

void Animator::enter(std::size_t state) {
    // While state behaviours run, a controller change waits (it would destroy them mid-call);
    // a state they play runs at once, and the calls of this change still finish.
    const bool outermost = !in_state_calls_;
    in_state_calls_ = true;
    const auto call_each = [&](std::size_t of, const char* hook, auto&& call) {
        // A behaviour may attach another to this state during its call, which can move the
        // vector's storage. The copied pointers stay good because the objects themselves don't
        // move; the newcomer waits for the state's next exit or entry.
        std::vector<StateBehaviour*> listed;
        for (auto& b : behaviours_[of]) listed.push_back(b.get());
        for (StateBehaviour* b : listed) call_safely(hook, [&] { call(*b); });
    };
    if (current_) {
        call_each(*current_, "on_state_exit", [&](StateBehaviour& b) { b.on_state_exit(*this); });
    }
    // Changed between the two rounds, so exit calls still see the old state and its time, and
    // enter calls see the new one at time 0. If an enter call for B plays C, B's exit and C's
    // enter calls run inside it, then B's remaining enter calls finish with C current.
    current_ = state;
    state_time_ = 0.0;
    call_each(state, "on_state_enter", [&](StateBehaviour& b) { b.on_state_enter(*this); });
    if (!outermost) return;
    // Must be cleared before set_controller() below, which would otherwise put the change back in
    // the queue.
    in_state_calls_ = false;
    if (pending_controller_) {
        // Taken out and reset first, because set_controller() can come back into enter(), which
        // would find the same request again.
        auto next = std::move(*pending_controller_);
        pending_controller_.reset();
        set_controller(std::move(next));
    }
}

// Throws where play() only logs, as there is no behaviour to return a reference to. Attaching to
// the current state doesn't call on_state_enter; that comes with the next entry.
StateBehaviour& Animator::attach(std::string_view state,
                                 std::unique_ptr<StateBehaviour> behaviour) {
    const auto index = data_ ? data_->find_state(state) : std::nullopt;
    if (!index) {
        throw std::invalid_argument("animator " + game_object().path() + " has no state " +
                                    quote(state) + " to attach a behaviour to");
    }
    behaviours_[*index].push_back(std::move(behaviour));
    return *behaviours_[*index].back();
}

}  // namespace lf
