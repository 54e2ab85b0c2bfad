/*
 * Gives the loader tests their reflected types. Each Reflect lists the names by which data can set
 * a field or, for Mover, call a method, and the macros at the end register the types and the enum.
 * Recorder's hooks append to two function-local statics that outlive a test, so the DataTest
 * constructor clears both at the start of each one.
 */
#include "DataTestTypes.h"

#include "platform/runtime/Engine.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace datatest {

void Waypoint::Reflect(Reflector<Waypoint>& r) {
    r.Field("at", &Waypoint::at).Field("wait", &Waypoint::wait);
}

// loadedCalls stays out, so data cannot set it and its value comes from OnLoaded alone.
void Settings::Reflect(Reflector<Settings>& r) {
    r.Field("counter", &Settings::counter)
        .Field("speed", &Settings::speed)
        .Field("tint", &Settings::tint)
        .Field("label", &Settings::label)
        .Field("other", &Settings::other);
}

// Scene and template files use these strings as keys, so a renamed one no longer matches existing
// data. pings and said are not listed: tests read them directly to see that Ping and Say were
// called.
void Mover::Reflect(Reflector<Mover>& r) {
    r.Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("small", &Mover::small)
        .Field("flag", &Mover::flag)
        .Field("label", &Mover::label)
        .Field("v2", &Mover::v2)
        .Field("v3", &Mover::v3)
        .Field("v4", &Mover::v4)
        .Field("spin", &Mover::spin)
        .Field("color", &Mover::color)
        .Field("area", &Mover::area)
        .Field("mode", &Mover::mode)
        .Field("numbers", &Mover::numbers)
        .Field("pair", &Mover::pair)
        .Field("point", &Mover::point)
        .Field("route", &Mover::route)
        .Field("target", &Mover::target)
        .Field("anchor", &Mover::anchor)
        .Field("peer", &Mover::peer)
        .Field("settings", &Mover::settings)
        .Field("spawn", &Mover::spawn)
        .Field("onDone", &Mover::onDone)
        .Method("Ping", &Mover::Ping)
        .Method("SetCount", &Mover::SetCount)
        .Method("Say", &Mover::Say)
        .Method("Scale", &Mover::Scale);
}

void Marker::Reflect(Reflector<Marker>& r) {
    r.Field("note", &Marker::note).Field("mover", &Marker::mover);
}

void Recorder::Reflect(Reflector<Recorder>& r) {
    r.Field("label", &Recorder::label).Field("settings", &Recorder::settings);
}

// Built on first use and returned by reference, so the fixture can clear it and a test can compare
// the whole sequence.
std::vector<std::string>& Recorder::Log() {
    static std::vector<std::string> log;
    return log;
}

std::vector<size_t>& Recorder::RootsAtCreate() {
    static std::vector<size_t> roots;
    return roots;
}

// Adds one entry to each list, so entry i of RootsAtCreate belongs to the i-th "create" line of
// Log. The label already holds its loaded value here: LoaderTest expects "create panel".
void Recorder::OnCreate() {
    Log().push_back("create " + label);
    RootsAtCreate().push_back(Engine::Current().ActiveScene().RootCount());
}
void Recorder::OnEnable() {
    Log().push_back("enable " + label);
}
void Recorder::OnStart() {
    Log().push_back("start " + label);
}
void Recorder::OnDisable() {
    Log().push_back("disable " + label);
}
void Recorder::OnDestroy() {
    Log().push_back("destroy " + label);
}

}  // namespace datatest

// Data names a type with its namespace, as in "datatest::Mover". Enum entries pair a text with a
// value, which need not be its position: SLOW is third but stands for 5.
PLATFORM_REGISTER_TYPE(datatest::Waypoint)
PLATFORM_REGISTER_TYPE(datatest::Settings)
PLATFORM_REGISTER_TYPE(datatest::Mover)
PLATFORM_REGISTER_TYPE(datatest::Marker)
PLATFORM_REGISTER_TYPE(datatest::Recorder)
PLATFORM_REGISTER_ENUM(datatest::Mode, {"NONE", datatest::Mode::NONE},
                       {"FAST", datatest::Mode::FAST}, {"SLOW", datatest::Mode::SLOW})
