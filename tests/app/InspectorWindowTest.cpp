/*
 * Exercises live field editing at two levels: FieldEdit called directly on components, then the
 * inspector panel in a real SDL window. The first test writes through the reflection table and
 * compares what was asked with what is stored. The second pushes synthetic events into SDL's
 * queue, runs the window host for a frame or two to consume them, and watches the panel's
 * visibility, the pointer downs that reach the host's handler, and one component's field. An event
 * has an effect only once the host has run, so pushes and runs alternate.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/crewrun/FieldEdit.h"
#include "app/crewrun/Inspector.h"
#include "game/objects/FlockManager.h"
#include "game/objects/Moving.h"
#include "platform/core/SceneObject.h"
#include "platform/host/WindowHost.h"
#include "platform/render/DirectionalLight.h"
#include "platform/testing/World.h"
#include "support/PrivateDisplay.h"

namespace {

using crewrun::FieldEdit;
using platform::HostEvent;
using platform::WindowHost;

// The lookup's result is dereferenced at once, so the name must be one the object's type has in
// its table.
const platform::FieldInfo& Field(const platform::Object& object, const char* name) {
    return *object.Type().FindField(name);
}

// Edits go through the reflection table and stay inside what data may set.
TEST(FieldEdit, NumbersKeepToTheFieldsRangeAndColoursToTheirChannels) {
    platform::testing::World world;
    // Inactive: the components only hold values here, none of their hooks run.
    auto& object = platform::SceneObject::Create("Tuned");
    object.SetActive(false);
    auto& moving = object.AddComponent<Korvane::Moving>();
    auto& flock = object.AddComponent<FlockManager>();
    auto& light = object.AddComponent<platform::DirectionalLight>();
    const struct {
        platform::Object* object;
        const char* field;
        double value;
        double stored;
    } rows[] = {
        {&moving, "delay", 4.25, 4.25},
        {&moving, "delay", -1, 0},                          // Range(0, ...)
        {&moving, "speed", 0, std::nextafter(0.0f, 1.0f)},  // Above(0, ...)
        {&moving, "speed", 2e6, 1e6},
        {&flock, "BoidCount", 2.6, 3},  // ints round
        {&flock, "BoidCount", 5000, 1000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " = " + std::to_string(row.value));
        const platform::FieldInfo& field = Field(*row.object, row.field);
        // A number out of range is not refused: the call succeeds and the nearest permitted value
        // is stored, so -1 becomes 0 and 5000 becomes 1000. Above(0) excludes its bound, which
        // makes the smallest positive float the nearest value to 0.
        ASSERT_TRUE(FieldEdit::SetNumber(*row.object, field, row.value));
        EXPECT_DOUBLE_EQ(*FieldEdit::Number(*row.object, field), row.stored);
    }
    // NaN has no nearest value in a range, so it is refused. The field still holds the 0 left by
    // the -1 row, which the next check relies on.
    EXPECT_FALSE(FieldEdit::SetNumber(moving, Field(moving, "delay"),
                                      std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FLOAT_EQ(moving.delay, 0.0f) << "a NaN changes nothing";
    EXPECT_FALSE(FieldEdit::SetNumber(moving, Field(moving, "rotate"), 1)) << "a bool";
    EXPECT_FALSE(FieldEdit::Editable(Field(moving, "rotate")));

    // Red 2 is kept, green -1 is raised to 0, and alpha 3 is cut to 1: only alpha shows an upper
    // limit here.
    ASSERT_TRUE(FieldEdit::SetColor(light, Field(light, "color"), {2.0f, -1.0f, 0.25f, 3.0f}));
    EXPECT_EQ(light.color.r, 2.0f) << "bright colours stay bright";
    EXPECT_EQ(light.color.g, 0.0f);
    EXPECT_EQ(light.color.a, 1.0f);
    EXPECT_FALSE(FieldEdit::SetColor(moving, Field(moving, "delay"), {}));
}

// SDL_PushEvent takes a non-const pointer and copies the event into its queue, so a local copy is
// enough and callers may pass temporaries.
void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

// SDL_Event is a union, so only the member that belongs to the type may be filled: motion for a
// move, button for a press or release.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST(InspectorWindow, F1ShowsItItsClicksStayThereAndADragEditsAField) {
    // Declared first so that it is destroyed last, after the window and the world that run on it.
    platform::testing::PrivateDisplay display;
    if (!display.Ok()) GTEST_SKIP() << "no display and no Xvfb to start one";
    platform::testing::World world;
    // Inactive, so only the inspector changes it.
    auto& tuned = platform::SceneObject::Create("Tuned");
    tuned.SetActive(false);
    auto& moving = tuned.AddComponent<Korvane::Moving>();
    WindowHost::Options options;
    options.width = 400;
    options.height = 1000;
    options.vsync = false;
    std::string error;
    std::unique_ptr<WindowHost> host;
    // A window that cannot be opened yet is tried again every 0.1 s, at most 30 times, so about 3
    // s pass before the last error is reported.
    for (int attempt = 0; !host && attempt < 30; ++attempt) {
        host = WindowHost::Create(world.GetEngine(), options, error);
        if (!host) usleep(100000);
    }
    ASSERT_NE(host, nullptr) << error;
    int downs = 0;
    host->OnEvent([&](const HostEvent& e) {
        downs +=
            e.kind == HostEvent::Kind::Pointer && e.pointer.action == platform::PointerAction::Down;
    });
    // Declared after the host, so an early return from a failed ASSERT still destroys the
    // inspector before the window it was given.
    auto inspector = std::make_unique<crewrun::Inspector>(world.GetEngine(), *host);

    host->Run(2);
    EXPECT_FALSE(inspector->Visible());
    EXPECT_EQ(inspector->LastDrawCommands(), 0);
    Push(Key(SDL_KEYDOWN, SDLK_F1));
    host->Run(2);
    EXPECT_TRUE(inspector->Visible());
    EXPECT_GT(inspector->LastDrawCommands(), 0) << "drawn after the frame";

    // A click on its panel stays there; one beside it reaches the game.
    Push(Mouse(SDL_MOUSEMOTION, 40, 40));
    host->Run(2);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 40, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, 40, 40));
    host->Run(2);
    EXPECT_EQ(downs, 0);
    // This point is 10 pixels in from the window's lower right corner, clear of the panel. The
    // count it raises to 1 is the baseline for the drag below.
    Push(Mouse(SDL_MOUSEMOTION, 390, 990));
    host->Run(2);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 390, 990));
    host->Run(1);
    EXPECT_EQ(downs, 1);
    Push(Mouse(SDL_MOUSEBUTTONUP, 390, 990));
    host->Run(1);

    // A drag on a number field edits the live component, within the field's range.
    inspector->Panel().Select(tuned.Id());
    host->Run(2);
    const auto rect = inspector->Panel().FieldRect("delay");
    ASSERT_TRUE(rect.has_value()) << "the selected object's fields are drawn";
    // 20 pixels in from the field's left edge and halfway between its top and bottom.
    const int x = int((*rect)[0] + 20);
    const int y = int(((*rect)[1] + (*rect)[3]) / 2);
    moving.delay = 1.0f;
    Push(Mouse(SDL_MOUSEMOTION, x, y));
    host->Run(1);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    host->Run(1);
    // Press, move and release get a frame each, so the movement is seen while the button is held.
    // The 60 pixels must add more than 0.2 to the starting 1.0.
    Push(Mouse(SDL_MOUSEMOTION, x + 60, y));
    host->Run(1);
    Push(Mouse(SDL_MOUSEBUTTONUP, x + 60, y));
    host->Run(1);
    EXPECT_GT(moving.delay, 1.2f) << "dragged right: larger";
    EXPECT_EQ(downs, 1) << "the drag stayed in the panel";
    // Pressed a little aside: the same spot at once would be a double click (text entry).
    Push(Mouse(SDL_MOUSEMOTION, x + 12, y));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, x + 12, y));
    host->Run(1);
    // 402 pixels left of the press, far more than the value needs to reach 0, where the range
    // stops it.
    Push(Mouse(SDL_MOUSEMOTION, x - 390, y));
    host->Run(1);
    Push(Mouse(SDL_MOUSEBUTTONUP, x - 390, y));
    host->Run(1);
    EXPECT_EQ(moving.delay, 0.0f) << "dragged far left: held at the range's low end";

    Push(Key(SDL_KEYDOWN, SDLK_F1));
    host->Run(2);
    EXPECT_FALSE(inspector->Visible());
    EXPECT_EQ(inspector->LastDrawCommands(), 0);
    inspector.reset();
}

}  // namespace
