/*
 * Runs the Dear ImGui windows for inspecting and changing a live world: the scene tree, the picked
 * object's fields, timings, saved values and the log. Events go through handle(), which also tells
 * the caller whether the console has used them, and draw() builds and renders one ImGui frame from
 * the world's current state. The tree and the object window share `selected_path_`, which is
 * looked up again on each draw. Log lines and frame times are collected through add() and
 * add_frame() even while the console is closed.
 */
#include "frontend/debug_console.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/scene/field_edit.h"
#include "engine/store/prefs.h"

namespace lf {

namespace {

using nlohmann::json;

constexpr const char* font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The exact length matters, since the caller picks a two, three or four number editor by it.
bool is_number_list(const json& value, std::size_t size) {
    return value.is_array() && value.size() == size &&
           std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); });
}

// One field's editor; the new value when the user changed it.
std::optional<json> field_editor(const std::string& name, const json& value) {
    const char* label = name.c_str();
    if (value.is_boolean()) {
        bool on = value.get<bool>();
        if (ImGui::Checkbox(label, &on)) return json(on);
    } else if (value.is_number_integer()) {
        // Integers are tested before is_number(), which is true for them as well; the other way
        // round they would get the float editor and come back as fractions.
        int number = value.get<int>();
        if (ImGui::InputInt(label, &number)) return json(number);
    } else if (value.is_number()) {
        float number = value.get<float>();
        if (ImGui::DragFloat(label, &number, 0.05f)) return json(number);
    } else if (value.is_string()) {
        std::string text = value.get<std::string>();
        // The text is copied afresh from the value on each draw, and a change is handed back on
        // Enter, so a half-typed string does not reach the component.
        if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) return json(text);
    } else if (is_number_list(value, 2) || is_number_list(value, 3) || is_number_list(value, 4)) {
        std::array<float, 4> v{};
        for (std::size_t i = 0; i < value.size(); ++i) v[i] = value[i].get<float>();
        const bool changed = value.size() == 2   ? ImGui::DragFloat2(label, v.data(), 0.05f)
                             : value.size() == 3 ? ImGui::DragFloat3(label, v.data(), 0.05f)
                                                 : ImGui::DragFloat4(label, v.data(), 0.01f);
        // Only the slots that were filled go back, so a list of two stays a list of two although
        // `v` has room for four.
        if (changed) return json(std::vector<float>(v.begin(), v.begin() + value.size()));
    } else {
        // References, lists and records: their scene-file JSON, taken on Enter.
        std::string text = value.dump();
        if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
            // With exceptions turned off, bad JSON gives a discarded value. The edit is then
            // dropped and the field keeps what it had.
            json parsed = json::parse(text, nullptr, false);
            if (!parsed.is_discarded()) return parsed;
        }
    }
    return std::nullopt;
}

}  // namespace

// The context must exist before the IO settings and the two backends can use it, and the OpenGL
// context must already be there for the renderer backend.
DebugConsole::DebugConsole(SDL_Window* window, void* gl_context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    std::error_code error;
    // The error code overload does not throw when the path cannot be checked. Without the file,
    // ImGui falls back to its built-in font.
    if (std::filesystem::exists(font_file, error)) io.Fonts->AddFontFromFileTTF(font_file, 15.0f);
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, gl_context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Undoes the constructor in reverse: both backends need the ImGui context while they shut down.
DebugConsole::~DebugConsole() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Returns true when the event belongs to the console and the game should not act on it. While
// closed it takes nothing, not even for ImGui.
bool DebugConsole::handle(const SDL_Event& event) {
    if (!open_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // The events' own position and button, over what the system says of the mouse: the two
    // agree for a person, and events pushed by a window script move no system cursor.
    if (event.type == SDL_MOUSEMOTION) {
        mouse_ = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        mouse_ = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
        if (event.button.button == SDL_BUTTON_LEFT) {
            left_down_ = event.type == SDL_MOUSEBUTTONDOWN;
            // Remembers a press until the next draw, so a click that goes down and up between two
            // frames is still seen.
            left_pressed_ = left_pressed_ || left_down_;
        }
    }
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return true;  // the mouse is the debug console's while it is open
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            // Keys are kept from the game only while ImGui wants the keyboard, as when a text
            // field is being typed in. F1 passes through even then.
            return io.WantCaptureKeyboard && event.key.keysym.sym != SDLK_F1;
        default:
            return false;
    }
}

void DebugConsole::add(const LogLine& line) {
    lines_.push_back(line);
    if (lines_.size() > kept_lines) lines_.pop_front();
}

// Writes into a ring: `next_frame_` is the slot to fill next and, once the ring is full, the
// oldest sample. The share is a percentage, so 4 ms of engine time in a 16 ms frame stores 25; a
// frame time of zero stores 0.
void DebugConsole::add_frame(double frame_ms, double engine_ms) {
    frame_ms_[next_frame_] = static_cast<float>(frame_ms);
    engine_share_[next_frame_] =
        frame_ms > 0.0 ? static_cast<float>(100.0 * engine_ms / frame_ms) : 0.0f;
    next_frame_ = (next_frame_ + 1) % kept_frames;
}

// Keeping a path rather than a pointer means that a destroyed object leaves nothing dangling; the
// lookup is made anew.
GameObject* DebugConsole::selected(World& world) const {
    return selected_path_.empty() ? nullptr : world.find_path(selected_path_);
}

void DebugConsole::draw(World& world) {
    if (!open_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Must sit between the backend's new frame, which sets the mouse from the system, and
    // ImGui::NewFrame(), which reads it. Until a first mouse event has come, the backend's values
    // stand.
    if (mouse_) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {mouse_->x, mouse_->y};
        io.MouseDown[0] = io.MouseDown[0] || left_down_ || left_pressed_;
        // The remembered press lasts for one frame; after that `left_down_` alone tells whether
        // the button is held.
        left_pressed_ = false;
    }
    ImGui::NewFrame();
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // The positions and sizes are given once, so windows the user moves stay there for the
    // session. The tree takes the left 34%, the object 36% and the game 30% of the width, with the
    // log under the last two.
    ImGui::SetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Once);
    ImGui::SetNextWindowSize({screen.x * 0.34f, screen.y}, ImGuiCond_Once);
    if (ImGui::Begin("Scene")) draw_tree(world);
    // ImGui wants End() after each Begin(), even when Begin() returns false for a collapsed
    // window, so it stands outside the test.
    ImGui::End();
    ImGui::SetNextWindowPos({screen.x * 0.34f, 0.0f}, ImGuiCond_Once);
    ImGui::SetNextWindowSize({screen.x * 0.36f, screen.y * 0.62f}, ImGuiCond_Once);
    if (ImGui::Begin("Object")) draw_selected(world);
    ImGui::End();
    ImGui::SetNextWindowPos({screen.x * 0.70f, 0.0f}, ImGuiCond_Once);
    ImGui::SetNextWindowSize({screen.x * 0.30f, screen.y * 0.62f}, ImGuiCond_Once);
    if (ImGui::Begin("Game")) {
        draw_timing(world);
        draw_saved(world);
    }
    ImGui::End();
    ImGui::SetNextWindowPos({screen.x * 0.34f, screen.y * 0.62f}, ImGuiCond_Once);
    ImGui::SetNextWindowSize({screen.x * 0.66f, screen.y * 0.38f}, ImGuiCond_Once);
    if (ImGui::Begin("Log")) draw_log();
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugConsole::draw_tree(World& world) {
    ImGui::InputText("file", &save_path_);
    if (ImGui::Button("Save scene")) {
        // Opening the stream empties a file that is already there, so saving replaces it whole.
        std::ofstream out(save_path_);
        out << scene_file_of(world).dump(2) << "\n";
        save_result_ = out ? "written to " + save_path_ : "could not write " + save_path_;
    }
    if (!save_result_.empty()) ImGui::TextUnformatted(save_result_.c_str());
    ImGui::Separator();
    for (const auto& root : world.roots()) draw_node(*root);
}

void DebugConsole::draw_node(GameObject& object) {
    const std::string path = object.path();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (path == selected_path_) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.active_in_hierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the node's id, which keeps siblings of the same name apart. The name
    // goes through "%s" so that a percent sign in it is not read as a format.
    const bool expanded = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    if (!object.active_in_hierarchy()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the node without selecting it. A new selection also
    // drops the last edit's error, which belonged to another object.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        selected_path_ = path;
        edit_error_.clear();
    }
    if (expanded) {
        for (const auto& child : object.children()) draw_node(*child);
        // Pairs with the push that TreeNodeEx() makes when it returns true; a closed node has
        // nothing to pop.
        ImGui::TreePop();
    }
}

void DebugConsole::draw_selected(World& world) {
    GameObject* object = selected(world);
    if (!object) {
        ImGui::TextUnformatted("Pick an object in the scene tree.");
        return;
    }
    ImGui::TextUnformatted(selected_path_.c_str());
    bool active = object->active_self();
    if (ImGui::Checkbox("active", &active)) object->set_active(active);
    Transform& t = object->transform();
    // The address of x stands for three floats in a row, so the drag writes y and z straight into
    // the transform as well.
    ImGui::DragFloat3("position", &t.local_position.x, 0.05f);
    // The rotation is stored as a quaternion and turned into degrees for each draw. It is written
    // back only on a change, so merely looking at an object does not rewrite its rotation.
    glm::vec3 degrees = euler_degrees_from_quat(t.local_rotation);
    if (ImGui::DragFloat3("rotation", &degrees.x, 0.5f)) t.set_local_euler_angles(degrees);
    ImGui::DragFloat3("scale", &t.local_scale.x, 0.01f);
    if (!edit_error_.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 110, 255));
        ImGui::TextWrapped("%s", edit_error_.c_str());
        ImGui::PopStyleColor();
    }
    for (const auto& component : object->components()) {
        // A component whose type is not registered has no name or field list to show, so it is
        // passed over.
        const TypeInfo* info = world.types().type_of(*component);
        if (!info) continue;
        // Two components may have fields of the same name, and each behaviour has an "enabled"
        // box. The component's address in the id stack keeps these controls apart.
        ImGui::PushID(component.get());
        if (ImGui::CollapsingHeader(info->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                bool enabled = behaviour->enabled();
                if (ImGui::Checkbox("enabled", &enabled)) behaviour->set_enabled(enabled);
            }
            // This is a copy of the values, so edit_field() can change the component while the
            // loop runs over it.
            const json fields = fields_of(world, *component);
            for (const auto& [name, value] : fields.items()) {
                if (auto changed = field_editor(name, value)) {
                    const auto problems = edit_field(world, *component, name, *changed);
                    // Shows the first problem, led by the type and field names. An edit that
                    // succeeds clears the message of an earlier one.
                    edit_error_ =
                        problems.empty() ? "" : info->name + "." + name + ": " + problems.front();
                }
            }
        }
        ImGui::PopID();
    }
}

void DebugConsole::draw_log() {
    ImGui::Checkbox("debug", &show_debug_);
    ImGui::SameLine();
    ImGui::Checkbox("errors", &show_errors_);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##filter", "filter", &log_filter_);
    ImGui::BeginChild("lines");
    for (const LogLine& line : lines_) {
        const bool error = line.level == LogLevel::error;
        // Lines fall into two groups, errors and the rest, so the "debug" box governs whatever is
        // not an error. The text filter after it is a plain search that minds upper and lower
        // case.
        if ((error && !show_errors_) || (!error && !show_debug_)) continue;
        if (!log_filter_.empty() && line.text.find(log_filter_) == std::string::npos) continue;
        if (error) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 110, 255));
        ImGui::TextUnformatted(line.text.c_str());
        if (error) ImGui::PopStyleColor();
    }
    // Follows new lines only while the view is already at the bottom, so someone who has scrolled
    // up to read is not pulled away.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void DebugConsole::draw_timing(World& world) {
    const int offset = static_cast<int>(next_frame_);
    // Steps back one slot to the newest sample. Adding `kept_frames` first keeps the unsigned
    // index from going below zero: from slot 0 it lands on the last one. The plots start at
    // `next_frame_` instead, so they run from oldest to newest.
    const std::size_t last = (next_frame_ + kept_frames - 1) % kept_frames;
    ImGui::Text("frame %.2f ms", static_cast<double>(frame_ms_[last]));
    ImGui::PlotLines("##frame", frame_ms_.data(), static_cast<int>(kept_frames), offset, nullptr,
                     0.0f, 33.4f, {-1.0f, 50.0f});
    ImGui::Text("engine %.1f %% of the frame", static_cast<double>(engine_share_[last]));
    ImGui::PlotLines("##share", engine_share_.data(), static_cast<int>(kept_frames), offset,
                     nullptr, 0.0f, 100.0f, {-1.0f, 50.0f});
    float scale = world.time_scale();
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f)) world.set_time_scale(scale);
    // Changes just the flag; the world's time scale stays as the slider above set it.
    ImGui::Checkbox("pause", &paused_);
    ImGui::Text("game time %.2f s", world.time());
}

void DebugConsole::draw_saved(World& world) {
    if (!ImGui::CollapsingHeader("Saved values", ImGuiTreeNodeFlags_DefaultOpen)) return;
    // EndTable() may be called only when BeginTable() returned true, hence the early return; End()
    // and EndChild() do not have this condition.
    if (!ImGui::BeginTable("saved", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY)) return;
    ImGui::TableSetupColumn("key");
    ImGui::TableSetupColumn("kind");
    ImGui::TableSetupColumn("value");
    ImGui::TableHeadersRow();
    for (const auto& [key, value] : world.prefs().entries()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(key.c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(std::string(stored_kind_name(value)).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(format_value(value).c_str());
    }
    ImGui::EndTable();
}

}  // namespace lf
