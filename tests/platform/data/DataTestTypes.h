#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/WiredEvent.h"
#include "platform/data/ObjectTemplate.h"

// Small reflected types exercising every kind of field the loader handles.
namespace datatest {

using namespace platform;

enum class Mode : int32_t { NONE = 0, FAST = 1, SLOW = 5 };

struct Waypoint {
    PLATFORM_STRUCT(Waypoint)
    Vector3 at;
    float wait = 0.0f;
};

class Settings : public Asset {
    PLATFORM_OBJECT(Settings, Asset)
    int32_t counter = 0;
    float speed = 1.0f;
    Color tint;
    std::string label;
    Ref<Settings> other;
    int loadedCalls = 0;  // not reflected: state kept while scenes change

    void OnLoaded() override { ++loadedCalls; }
};

class Mover : public Component {
    PLATFORM_OBJECT(Mover, Component)
    float speed = 1.0f;
    int32_t count = 0;
    int8_t small = 0;
    bool flag = false;
    std::string label;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion spin;
    Color color;
    Rect area;
    Mode mode = Mode::NONE;
    std::vector<int32_t> numbers;
    std::array<float, 2> pair{};
    Waypoint point;
    std::vector<Waypoint> route;
    Ref<SceneObject> target;
    Ref<Transform> anchor;
    Ref<Mover> peer;
    Ref<Settings> settings;
    Ref<ObjectTemplate> spawn;
    WiredEvent onDone;

    int pings = 0;
    std::string said;
    void Ping() { ++pings; }
    void SetCount(int32_t v) { count = v; }
    void Say(std::string s) { said = std::move(s); }
    void Scale(float f) { speed *= f; }
};

/// A second component type, for references by type and overrides of children.
class Marker : public Component {
    PLATFORM_OBJECT(Marker, Component)
    std::string note;
    Ref<Mover> mover;
};

/// Records its hooks into a log shared by the tests.
class Recorder : public Component {
    PLATFORM_OBJECT(Recorder, Component)
    std::string label;
    Ref<Settings> settings;

    static std::vector<std::string>& Log();
    /// Roots of the active scene as each OnCreate saw them.
    static std::vector<size_t>& RootsAtCreate();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace datatest
