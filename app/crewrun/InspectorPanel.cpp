/*
 * Builds the inspector's widgets afresh each frame from the live engine and keeps a ring of past
 * frame times for the graphs. Record stores one sample per phase and moves the ring on; Build then
 * draws the message, the graphs, the object tree and the selected object's fields. The tree and
 * the field view share only an object id, which is resolved again on each Build. Edits go straight
 * back into the object through FieldEdit, and each field's screen rectangle is noted for
 * FieldRect.
 */
#include "app/crewrun/InspectorPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/crewrun/FieldEdit.h"
#include "game/crew/CrewController.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/FrameStats.h"
#include "platform/runtime/Engine.h"

namespace crewrun {
namespace {

// One name per row of history_, in the order Record fills them. DrawProfiler also relies on the
// frame being row 5.
constexpr const char* kPhaseNames[] = {"physics", "update", "late update", "render", "UI", "frame"};

std::string FieldText(platform::Object& object, const platform::FieldInfo& field) {
    using platform::FieldKind;
    // An untyped pointer to the field's storage. The casts below hold only because each follows
    // the kind the type info gives.
    void* at = platform::FieldAddress(object, field);
    char buf[128];
    switch (field.type->kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(at) ? "true" : "false";
        case FieldKind::String:
            return "\"" + *static_cast<const std::string*>(at) + "\"";
        case FieldKind::Enum: {
            const platform::EnumInfo* info =
                field.type->enumInfo ? field.type->enumInfo() : nullptr;
            // A value without a name in the enum's table, or an enum without a table, is shown as
            // its number.
            const char* name = info ? info->NameOf(field.type->getInt(at)) : nullptr;
            return name ? name : std::to_string(field.type->getInt(at));
        }
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const platform::Vector2*>(at);
            std::snprintf(buf, sizeof buf, "(%g, %g)", v.x, v.y);
            return buf;
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const platform::Vector3*>(at);
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
            return buf;
        }
        case FieldKind::ObjectRef: {
            platform::Object* target = platform::Object::Resolve(field.type->getRef(at));
            return target ? target->Name() : "none";
        }
        case FieldKind::List:
            return std::to_string(field.type->count(at)) + " items";
        default:
            return field.type->cppName;
    }
}

}  // namespace

void InspectorPanel::Record(const platform::Engine& engine, const platform::FrameStats& stats) {
    stats_ = stats;
    const platform::FramePhaseTimes& p = engine.LastPhaseTimes();
    const double ui = stats.uiMilliseconds;
    // The UI time is taken out of endFrame to leave the render time: endFrame 5 and UI 1.5 give
    // 3.5. The max keeps the result from going below zero. The order of the values must match
    // kPhaseNames.
    const float values[] = {float(p.physics),    float(p.update),
                            float(p.lateUpdate), float(std::max(0.0, p.endFrame - ui)),
                            float(ui),           engine.UnscaledDeltaTime() * 1000.0f};
    for (size_t i = 0; i < history_.size(); ++i)
        history_[i][next_] = values[i];
    // Wraps from 239 to 0, so next_ is both the slot to write next and the oldest sample once the
    // ring is full.
    next_ = (next_ + 1) % kHistory;
}

std::optional<std::array<float, 4>> InspectorPanel::FieldRect(std::string_view name) const {
    const auto it = fieldRects_.find(name);
    if (it == fieldRects_.end()) return std::nullopt;
    return it->second;
}

void InspectorPanel::Build(platform::Engine& engine, int width, int height) {
    // Emptied first, so a field that this Build does not draw, for example in a collapsed
    // component, has no rectangle and FieldRect returns nullopt for it.
    fieldRects_.clear();
    const float w = float(width);
    ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({std::min(w - 16, 420.0f), float(height) * 0.6f},
                             ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector (F1)");
    if (!message_.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 110, 90, 255));
        // The text goes in through "%s" because a percent sign in it would otherwise be read as a
        // format.
        ImGui::TextWrapped("%s", message_.c_str());
        ImGui::PopStyleColor();
    }
    if (ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen)) DrawProfiler(engine);
    if (ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) DrawTree(engine);
    DrawSelected();
    ImGui::End();
}

void InspectorPanel::DrawProfiler(platform::Engine& engine) {
    // The newest sample lies just before next_. Adding kHistory first keeps the unsigned
    // subtraction from wrapping: next_ 0 gives 239.
    const size_t last = (next_ + kHistory - 1) % kHistory;
    const platform::FrameStats& stats = stats_;
    ImGui::Text("frame %.2f ms   draw calls %u   batches %u", history_[5][last], stats.drawCalls,
                stats.batches);
    if (const auto* crew = engine.FindFirst<Korvane::CrewController>()) {
        ImGui::Text("followers %d   tinted %d", int(crew->getCrewSize()),
                    int(crew->getColoredGuys()));
    } else {
        ImGui::TextDisabled("no crew in the scene");
    }
    for (size_t i = 0; i < history_.size(); ++i) {
        // The scale never drops below 1 ms, so a phase that takes next to nothing stays a flat
        // line instead of filling the graph.
        float peak = 1.0f;
        for (float v : history_[i])
            peak = std::max(peak, v);
        char label[64];
        std::snprintf(label, sizeof label, "%-11s %6.2f ms", kPhaseNames[i], history_[i][last]);
        // Passing next_ as the offset makes the plot begin at the oldest sample and end at the
        // newest.
        ImGui::PlotLines(label, history_[i].data(), int(kHistory), int(next_), nullptr, 0.0f, peak,
                         {0, 28});
    }
}

void InspectorPanel::DrawTree(platform::Engine& engine) {
    for (size_t s = 0; s < engine.SceneCount(); ++s) {
        platform::Scene& scene = engine.SceneAt(s);
        // The scene's address serves as the widget id, so scenes with the same name open and close
        // separately. TreePop is due only for a node that was open.
        if (!ImGui::TreeNodeEx(&scene, ImGuiTreeNodeFlags_DefaultOpen, "%s",
                               scene.Name().c_str())) {
            continue;
        }
        for (size_t r = 0; r < scene.RootCount(); ++r)
            DrawNode(scene.Root(r));
        ImGui::TreePop();
    }
}

void InspectorPanel::DrawNode(platform::SceneObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow;
    if (object.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (object.Id() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(128, 128, 128, 255));
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    // Popped before the children are drawn, so each of them chooses its own colour, and before the
    // early return, so the style stack stays balanced.
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // IsItemClicked asks about the last widget, so this must come straight after the node and
    // before any child.
    if (ImGui::IsItemClicked()) selected_ = object.Id();
    if (!open) return;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        DrawNode(object.Child(i));
    ImGui::TreePop();
}

void InspectorPanel::DrawSelected() {
    // Only the id is kept between frames. When it no longer resolves to a scene object, nothing is
    // drawn.
    auto* object = dynamic_cast<platform::SceneObject*>(platform::Object::Resolve(selected_));
    if (!object) return;
    if (!ImGui::CollapsingHeader(object->Name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::PushID(object);
    for (size_t i = 0; i < object->ComponentCount(); ++i)
        DrawFields(object->ComponentAt(i));
    ImGui::PopID();
}

void InspectorPanel::DrawFields(platform::Object& object) {
    const platform::TypeInfo& type = object.Type();
    if (!ImGui::TreeNodeEx(&object, ImGuiTreeNodeFlags_DefaultOpen, "%s", type.shortName.c_str())) {
        return;
    }
    type.ForEachField([&](const platform::FieldInfo& field) {
        // Ids come from the field's address inside the component's node, so equal labels do not
        // share widget state.
        ImGui::PushID(&field);
        const char* name = field.name.c_str();
        // Colours are tried first, then editable numbers, and everything else becomes read-only
        // text. Values are written back only when a widget reports a change, so merely showing a
        // field does not round it through float or int.
        if (auto color = FieldEdit::GetColor(object, field)) {
            float c[4] = {color->r, color->g, color->b, color->a};
            if (ImGui::ColorEdit4(name, c, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR))
                FieldEdit::SetColor(object, field, {c[0], c[1], c[2], c[3]});
        } else if (FieldEdit::Editable(field)) {
            const auto number = FieldEdit::Number(object, field);
            if (field.type->kind == platform::FieldKind::Int) {
                int v = int(*number);
                if (ImGui::DragInt(name, &v)) FieldEdit::SetNumber(object, field, v);
            } else {
                float v = float(*number);
                if (ImGui::DragFloat(name, &v, 0.01f)) FieldEdit::SetNumber(object, field, v);
            }
        } else {
            ImGui::LabelText(name, "%s", FieldText(object, field).c_str());
        }
        // Both calls refer to the widget just drawn, whichever branch drew it. try_emplace keeps
        // an existing entry, so when two components have a field of the same name, the first one's
        // rectangle stays.
        const ImVec2 lo = ImGui::GetItemRectMin();
        const ImVec2 hi = ImGui::GetItemRectMax();
        fieldRects_.try_emplace(field.name, std::array<float, 4>{lo.x, lo.y, hi.x, hi.y});
        if (!field.description.empty() && ImGui::IsItemHovered()) {
            ImGui::SetTooltip("%s%s%s", field.description.c_str(), field.unit.empty() ? "" : ", ",
                              field.unit.c_str());
        }
        ImGui::PopID();
    });
    ImGui::TreePop();
}

}  // namespace crewrun
