/*
 * Draws developer windows over the game with ImGui: scene tree, inspector, timing and empty
 * references. The constructor sets ready_ only once ImGui and both backends run, and draw() does
 * nothing but record frame times without it. A click in the tree sets the selection that the
 * inspector reads later in the same frame. Edits go straight into the live objects, so they take
 * effect while the game runs.
 */
#include "engine/render/DevOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace zn {
namespace {

// True only for a list of exactly n numbers, which is what the vector and colour widgets need.
bool isNumberList(const Value& v, size_t n) {
    if (!v.isList() || v.asList().size() != n) return false;
    for (const Value& x : v.asList())
        if (!x.isNumber()) return false;
    return true;
}

// Read-only text for values that have no widget. Lists go through it again item by item and stop
// after six: one of eight items ends in ", ...]".
std::string brief(const Value& v) {
    if (v.isNull()) return "none";
    if (v.isBool()) return v.asBool() ? "true" : "false";
    if (v.isNumber()) return std::to_string(v.asNumber());
    if (v.isString()) return "\"" + v.asString() + "\"";
    if (v.isObject()) return v.asObject() ? v.asObject()->name : "none";
    if (v.isList()) {
        std::string s = "[";
        for (size_t i = 0; i < v.asList().size() && i < 6; ++i) s += (i ? ", " : "") + brief(v.asList()[i]);
        return s + (v.asList().size() > 6 ? ", ...]" : "]");
    }
    return "{...}";
}

// One field as a widget; a changed value goes back through the field's reader.
void fieldWidget(Component& c, const FieldInfo& f) {
    // write() turns the field into a Value, and the lambda below sends an edited one back by field
    // name. The first matching test picks the widget, so whole numbers are caught before numbers
    // in general.
    Value v = f.write(c);
    const char* label = f.name.c_str();
    auto store = [&](const Value& nv) { c.set(f.name, nv); };
    if (v.isBool()) {
        bool b = v.asBool();
        if (ImGui::Checkbox(label, &b)) store(Value(b));
    } else if (v.isInt()) {
        int i = int(v.asInt());
        if (ImGui::DragInt(label, &i)) store(Value(i));
    } else if (v.isNumber()) {
        float x = float(v.asNumber());
        if (ImGui::DragFloat(label, &x, 0.01f)) store(Value(x));
    } else if (v.isString()) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s", v.asString().c_str());
        // Stores only on Enter, not on each key. ImGui keeps the text being typed while the box is
        // active, so refilling the buffer from the field each frame does not disturb it.
        if (ImGui::InputText(label, buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) store(Value(std::string(buf)));
    } else if (isNumberList(v, 2) || isNumberList(v, 3) || isNumberList(v, 4)) {
        size_t n = v.asList().size();
        float x[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < n; ++i) x[i] = float(v.asList()[i].asNumber());
        bool changed = false;
        // Leaving out the first letter matches both "color" and "clearColor". Four numbers under
        // another name, such as a rotation, get plain drag boxes.
        if (n == 4 && f.name.find("olor") != std::string::npos) changed = ImGui::ColorEdit4(label, x);
        else if (n == 4) changed = ImGui::DragFloat4(label, x, 0.01f);
        else if (n == 3) changed = ImGui::DragFloat3(label, x, 0.01f);
        else changed = ImGui::DragFloat2(label, x, 0.01f);
        if (changed) {
            // The whole list is rebuilt and stored even when a single component changed.
            ValueList l;
            for (size_t i = 0; i < n; ++i) l.push_back(Value(x[i]));
            store(Value(l));
        }
    } else {
        ImGui::Text("%s: %s", label, brief(v).c_str());
    }
}

}  // namespace

DevOverlay::DevOverlay(Window& window) : window_(window) {
    // Leaves with ready_ unset and no event hook, so the overlay stays off and F1 does not reach
    // it.
    if (window.isGles()) {
        logInfo("developer overlay: off on GL ES (the installed ImGui backend is desktop GL only)");
        return;
    }
    IMGUI_CHECKVERSION();
    // The context has to exist before the settings, the style and the backends below can use it.
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    // The OpenGL backend is tried only if the SDL one started.
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext()) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        logWarn("developer overlay: ImGui does not start on this context");
        ImGui::DestroyContext();
        return;
    }
    ready_ = true;
    // Comes last, so events arrive only when ImGui can take them. The window gets a raw pointer to
    // this object, which the destructor has to clear.
    window.setEventHook(&DevOverlay::onEvent, this);
}

DevOverlay::~DevOverlay() {
    // Done first and in any case, so the window no longer points at an object that is going away.
    window_.setEventHook(nullptr, nullptr);
    if (!ready_) return;
    // The backends keep their data in the ImGui context, so they shut down before it is destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Static because the hook is a plain function; the object comes back through the second argument.
bool DevOverlay::onEvent(const void* sdlEvent, void* selfPtr) {
    auto* self = static_cast<DevOverlay*>(selfPtr);
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // Ignoring key repeat makes a held F1 toggle once instead of flickering.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && !e.key.repeat) {
        self->toggle();
        return true;
    }
    if (!self->ready_) return false;
    // Runs while the overlay is hidden too, so ImGui's picture of keys and mouse buttons stays
    // current for when it opens.
    ImGui_ImplSDL2_ProcessEvent(&e);
    return self->visible_ && (ImGui::GetIO().WantCaptureMouse || ImGui::GetIO().WantCaptureKeyboard);
}

// Looks for the selection among the objects of the scenes and compares addresses, without
// following selected_, since the object may already be gone. Objects marked destroyed do not
// count.
bool DevOverlay::selectionAlive() const {
    if (!selected_ || !Engine::exists()) return false;
    bool found = false;
    Engine::current().scenes().forEachScene([&](Scene& s) {
        for (const auto& o : s.objects())
            if (uintptr_t(o.get()) == selectedId_ && !o->destroyed()) found = true;
    });
    return found;
}

void DevOverlay::draw() {
    lastVertices_ = 0;
    if (Engine::exists()) {
        // Recorded before the early return, so the graph already has a history when the overlay
        // opens. The time is unscaled, so pausing does not flatten it; 120 samples are two seconds
        // at 60 fps.
        frameTimes_.push_back(Engine::current().time().unscaledDeltaTime * 1000.0f);
        if (frameTimes_.size() > 120) frameTimes_.pop_front();
    }
    if (!ready_ || !visible_) return;
    // Must come before the windows, because the inspector reads through this pointer.
    if (!selectionAlive()) selected_ = nullptr;
    // ImGui wants this order: both backends, then its own frame, then the windows, and Render()
    // before the draw data is fetched.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    drawSceneTree();
    drawInspector();
    drawTiming();
    drawMissingReferences();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    lastVertices_ = data ? data->TotalVtxCount : 0;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void DevOverlay::drawSceneTree() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(280, 420), ImGuiCond_FirstUseEver);
    ImGui::Begin("Scene");
    if (Engine::exists()) {
        // A std::function, because the lambda calls itself for the children and an auto variable
        // cannot be used in its own initializer.
        std::function<void(Object&)> node = [&](Object& o) {
            ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
            if (o.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
            if (&o == selected_) flags |= ImGuiTreeNodeFlags_Selected;
            if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.5f, 0.5f, 0.5f, 1));
            // The object's address is the widget id, so siblings with the same name open and close
            // separately.
            bool open = ImGui::TreeNodeEx(static_cast<void*>(&o), flags, "%s", o.name.c_str());
            if (!o.activeInHierarchy()) ImGui::PopStyleColor();
            // Refers to the last item drawn, so it has to stay ahead of the children.
            if (ImGui::IsItemClicked()) select(&o);
            if (open) {
                for (Transform* c : o.transform().children()) node(c->object());
                // Needed only when the node is open; an extra pop would upset ImGui's stack.
                ImGui::TreePop();
            }
        };
        Engine::current().scenes().forEachScene([&](Scene& s) {
            if (ImGui::CollapsingHeader(s.name().empty() ? "(kept objects)" : s.name().c_str(),
                                        ImGuiTreeNodeFlags_DefaultOpen))
                for (Object* root : s.roots()) node(*root);
        });
    }
    // Begin needs its End even when the window is collapsed.
    ImGui::End();
}

void DevOverlay::drawInspector() {
    ImGui::SetNextWindowPos(ImVec2(300, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(340, 420), ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector");
    if (Object* o = selected_) {
        ImGui::Text("%s  (tag %s, layer %d)", o->name.c_str(), o->tag.c_str(), o->layer);
        bool active = o->activeSelf();
        if (ImGui::Checkbox("active", &active)) o->SetActive(active);
        Transform& t = o->transform();
        // Edits the transform in place, handing ImGui the three floats that start at x.
        ImGui::DragFloat3("position", &t.localPosition.x, 0.05f);
        Vec3 euler = t.localEulerAngles();
        // The angles are derived from the stored rotation, so they go back only after an edit;
        // writing them each frame would keep converting the rotation back and forth.
        if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) t.setLocalEulerAngles(euler);
        ImGui::DragFloat3("scale", &t.localScale.x, 0.01f);
        for (const auto& c : o->components()) {
            // Keeps two components of the same type apart, along with the "enabled" box that each
            // one has.
            ImGui::PushID(c.get());
            if (ImGui::CollapsingHeader(c->typeName().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                bool on = c->enabled();
                if (ImGui::Checkbox("enabled", &on)) c->setEnabled(on);
                // A component without type information shows just its enabled box.
                if (const TypeInfo* type = c->type())
                    for (const FieldInfo& f : type->fields) {
                        ImGui::PushID(f.name.c_str());
                        fieldWidget(*c, f);
                        ImGui::PopID();
                    }
            }
            ImGui::PopID();
        }
    } else {
        ImGui::TextUnformatted("Select an object in the scene tree.");
    }
    ImGui::End();
}

void DevOverlay::drawMissingReferences() {
    Scene* scene = Engine::exists() ? Engine::current().scenes().active() : nullptr;
    // Returns before Begin, so no empty window appears when nothing is missing.
    if (!scene || scene->missingReferences().empty()) return;
    ImGui::SetNextWindowPos(ImVec2(10, 440), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(640, 160), ImGuiCond_FirstUseEver);
    ImGui::Begin("Missing references");
    ImGui::TextColored(ImVec4(1, 0.6f, 0.3f, 1), "%d required reference(s) left empty by the scene:",
                       int(scene->missingReferences().size()));
    // Printed through "%s", so a percent sign in the text is not taken as a format.
    for (const std::string& line : scene->missingReferences()) ImGui::TextWrapped("%s", line.c_str());
    ImGui::End();
}

void DevOverlay::drawTiming() {
    ImGui::SetNextWindowPos(ImVec2(650, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 200), ImGuiCond_FirstUseEver);
    ImGui::Begin("Time");
    if (Engine::exists()) {
        Time& t = Engine::current().time();
        // Works on the engine's own time object, so the slider and both buttons change the game's
        // speed at once.
        ImGui::SliderFloat("time scale", &t.timeScale, 0.0f, 4.0f);
        if (ImGui::Button("pause")) t.timeScale = 0;
        ImGui::SameLine();
        if (ImGui::Button("1x")) t.timeScale = 1;
    }
    // PlotLines needs one continuous array, so the samples are copied out of the queue.
    std::vector<float> times(frameTimes_.begin(), frameTimes_.end());
    float last = times.empty() ? 0 : times.back();
    // Frames per second come from the last frame alone: 20 ms reads as 50 fps. No samples, or a
    // time of zero, reads as 0.
    ImGui::Text("frame %.2f ms (%.0f fps)", last, last > 0 ? 1000.0f / last : 0.0f);
    // The fixed scale of 0 to 50 ms keeps heights comparable from frame to frame; "##" hides the
    // label.
    if (!times.empty()) ImGui::PlotLines("##frames", times.data(), int(times.size()), 0, nullptr, 0, 50, ImVec2(0, 50));
    if (RenderSystem* r = RenderSystem::current()) {
        const auto& s = r->stats();
        ImGui::Text("meshes %d (culled %d), shadow casters %d", s.drawCalls, s.culled, s.shadowCasters);
        ImGui::Text("lamps in view %d, effect vertices %d", s.lightsInView, s.effectVertices);
        Vec2 rs = r->window().renderSize();
        ImGui::Text("render %dx%d", int(rs.x), int(rs.y));
    }
    ImGui::End();
}

}  // namespace zn
