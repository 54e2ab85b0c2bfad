/*
 * Gives the test types their reflected names, through which clip curves, clip events and scene
 * files reach fields and methods. A string here has to match the one in the test data, or the
 * lookup by name fails.
 */
#include "AnimTestTypes.h"

#include <stdexcept>

#include "platform/core/TypeBuilder.h"

void animtest::TestMaterial::Reflect(platform::Reflector<TestMaterial>& r) {
    r.Field("color", &TestMaterial::color);
}
void animtest::TestRenderer::Reflect(platform::Reflector<TestRenderer>& r) {
    r.Field("material", &TestRenderer::material);
}
// The log is left out: the tests read it directly and nothing looks it up by name.
void animtest::Receiver::Reflect(platform::Reflector<Receiver>& r) {
    r.Field("alpha", &Receiver::alpha)
        .Field("count", &Receiver::count)
        .Field("flag", &Receiver::flag)
        .Field("tint", &Receiver::tint)
        .Method("Mark", &Receiver::Mark)
        .Method("Count", &Receiver::Count)
        .Method("Off", &Receiver::Off)
        .Method("Throw", &Receiver::Throw);
}
void animtest::Echo::Reflect(platform::Reflector<Echo>& r) {
    r.Method("Mark", &Echo::Mark);
}

void animtest::FakeCamera::Reflect(platform::Reflector<FakeCamera>& r) {
    r.Field("fieldOfView", &FakeCamera::fieldOfView);
}

// Registration lets scene files and curves name these types as text.
PLATFORM_REGISTER_TYPE(animtest::FakeCamera)
PLATFORM_REGISTER_TYPE(animtest::TestMaterial)
PLATFORM_REGISTER_TYPE(animtest::TestRenderer)
PLATFORM_REGISTER_TYPE(animtest::Receiver)
PLATFORM_REGISTER_TYPE(animtest::Echo)
