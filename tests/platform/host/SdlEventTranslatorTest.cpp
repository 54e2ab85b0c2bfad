/*
 * Feeds hand-made SDL events to a translator and checks the host events that come out. The
 * translator keeps state between calls, such as a held button or finger and whether the app is
 * paused, so the same SDL event can give a different result later. The rows of each table
 * therefore form one sequence and depend on their order.
 */
#include <gtest/gtest.h>

#include "platform/host/SdlEventTranslator.h"

namespace {

using platform::HostEvent;
using platform::PointerAction;
using platform::SdlEventTranslator;

// SDL_Event is a union, so the fields have to be set through the member that belongs to the event
// type: motion for moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in points as for the
// mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    return e;
}

SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

TEST(SdlEventTranslator, MouseIsFlippedAndScaledToDrawablePixels) {
    SdlEventTranslator t;
    // A high-DPI window: 540x960 points, 1080x1920 pixels.
    t.SetSizes(540, 960, 1080, 1920);
    // Each axis is scaled by 2 and y is counted from the bottom: (10, 20) gives x = 10 * 2 = 20
    // and y = 1920 - 20 * 2 = 1880. The last two rows come after the release, so they are dropped
    // for their button or source and not because a press is held. SDL_TOUCH_MOUSEID marks mouse
    // events that SDL makes out of touches, which would otherwise count twice.
    const struct {
        SDL_Event event;
        HostEvent::Kind kind;
        PointerAction action;
        float x, y;
    } cases[] = {
        {Mouse(SDL_MOUSEMOTION, 10, 20), HostEvent::Kind::Pointer, PointerAction::Move, 20, 1880},
        {Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), HostEvent::Kind::Pointer, PointerAction::Down, 0, 1920},
        {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), HostEvent::Kind::None, {}, 0, 0},  // already down
        {Mouse(SDL_MOUSEMOTION, 270, 480), HostEvent::Kind::Pointer, PointerAction::Move, 540, 960},
        {Mouse(SDL_MOUSEBUTTONUP, 540, 960), HostEvent::Kind::Pointer, PointerAction::Up, 1080, 0},
        {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), HostEvent::Kind::None, {}, 0, 0},
        {Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         HostEvent::Kind::None,
         {},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "event type " << c.event.type);
        const HostEvent e = t.Translate(c.event);
        ASSERT_EQ(e.kind, c.kind);
        // Rows without a pointer event hold filler for the action and position, so there is
        // nothing more to compare.
        if (c.kind != HostEvent::Kind::Pointer) continue;
        EXPECT_EQ(e.pointer.action, c.action);
        EXPECT_FLOAT_EQ(e.pointer.position.x, c.x);
        EXPECT_FLOAT_EQ(e.pointer.position.y, c.y);
    }
}

TEST(SdlEventTranslator, FirstFingerIsThePointerOthersAreIgnored) {
    SdlEventTranslator t;
    t.SetSizes(540, 960, 540, 960);
    // Sizes are equal here, so only the fractions matter: x = 0.25 * 540 = 135 and y = 960 - 0.25
    // * 960 = 720.
    HostEvent e = t.Translate(Finger(SDL_FINGERDOWN, 0.25f, 0.25f, 7));
    ASSERT_EQ(e.kind, HostEvent::Kind::Pointer);
    EXPECT_EQ(e.pointer.action, PointerAction::Down);
    EXPECT_FLOAT_EQ(e.pointer.position.x, 135.0f);
    EXPECT_FLOAT_EQ(e.pointer.position.y, 720.0f);
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8)).kind, HostEvent::Kind::None);
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERMOTION, 0.9f, 0.9f, 8)).kind, HostEvent::Kind::None);
    EXPECT_EQ(t.Translate(Mouse(SDL_MOUSEMOTION, 3, 3)).kind, HostEvent::Kind::None)
        << "the mouse does not fight a held finger";
    e = t.Translate(Finger(SDL_FINGERMOTION, 0.5f, 1.0f, 7));
    EXPECT_EQ(e.pointer.action, PointerAction::Move);
    EXPECT_FLOAT_EQ(e.pointer.position.y, 0.0f);
    // Lifting a finger that is not the pointer must not end the press held by finger 7.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERUP, 0.9f, 0.9f, 8)).kind, HostEvent::Kind::None);
    e = t.Translate(Finger(SDL_FINGERUP, 0.5f, 0.5f, 7));
    EXPECT_EQ(e.pointer.action, PointerAction::Up);
    // The next touch, whichever finger, is primary again.
    EXPECT_EQ(t.Translate(Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 8)).kind, HostEvent::Kind::Pointer);
}

TEST(SdlEventTranslator, FocusAndMinimisePauseOnceResumeOnce) {
    SdlEventTranslator t;
    // Losing focus and being minimised share one paused state. The first of them pauses and the
    // second gives nothing; likewise the first sign of return resumes, whichever it is. The fifth
    // and sixth rows show a minimise undone by focus alone.
    const struct {
        SDL_Event event;
        HostEvent::Kind kind;
    } cases[] = {
        {Window(SDL_WINDOWEVENT_FOCUS_LOST), HostEvent::Kind::Pause},
        {Window(SDL_WINDOWEVENT_MINIMIZED), HostEvent::Kind::None},
        {Window(SDL_WINDOWEVENT_RESTORED), HostEvent::Kind::Resume},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), HostEvent::Kind::None},
        {Window(SDL_WINDOWEVENT_MINIMIZED), HostEvent::Kind::Pause},
        {Window(SDL_WINDOWEVENT_FOCUS_GAINED), HostEvent::Kind::Resume},
        {Window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 800), HostEvent::Kind::Resize},
        {Window(SDL_WINDOWEVENT_CLOSE), HostEvent::Kind::Quit},
        {Window(SDL_WINDOWEVENT_MOVED), HostEvent::Kind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "window event " << int(c.event.window.event));
        EXPECT_EQ(t.Translate(c.event).kind, c.kind);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(t.Translate(quit).kind, HostEvent::Kind::Quit);
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    // The table left the translator running, which is why this gives a Pause; one already paused
    // would have nothing to report.
    EXPECT_EQ(t.Translate(bg).kind, HostEvent::Kind::Pause);
    EXPECT_TRUE(t.Paused());
}

}  // namespace
