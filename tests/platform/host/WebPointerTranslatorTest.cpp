/*
 * Feeds touch and mouse events, given in CSS pixels from the top left, to a WebPointerTranslator
 * and checks the single pointer stream it returns. `T` and `M` each build one row holding an input
 * and the result expected for it. `Play` sends the rows in order to one translator, so a row's
 * result depends on which finger or button the rows before it left holding the pointer. Sizes have
 * to be set before playing, because they give both the scale and the flip to a bottom-left origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/host/web/WebPointerTranslator.h"

namespace {

using platform::HostEvent;
using platform::PointerAction;
using platform::WebPointerTranslator;
using Touch = WebPointerTranslator::Touch;
using TouchPhase = WebPointerTranslator::TouchPhase;
using MousePhase = WebPointerTranslator::MousePhase;

struct Step {
    // A touch event when `touches` is not empty, else a mouse event.
    TouchPhase touch;
    std::vector<Touch> touches;
    MousePhase mouse;
    int button;
    float mx, my;
    // What the engine should get.
    HostEvent::Kind kind;
    PointerAction action;
    float x, y;
};

// `touches` needs at least one entry, since `Play` takes an empty list for a mouse row. The
// expected action and position can be left out for `kNone` rows, where they are not compared.
Step T(TouchPhase phase, std::vector<Touch> touches, HostEvent::Kind kind,
       PointerAction action = {}, float x = 0, float y = 0) {
    return {phase, std::move(touches), {}, 0, 0, 0, kind, action, x, y};
}

Step M(MousePhase phase, int button, float mx, float my, HostEvent::Kind kind,
       PointerAction action = {}, float x = 0, float y = 0) {
    return {{}, {}, phase, button, mx, my, kind, action, x, y};
}

constexpr auto kPointer = HostEvent::Kind::Pointer;
constexpr auto kNone = HostEvent::Kind::None;

void Play(WebPointerTranslator& t, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const HostEvent e = s.touches.empty() ? t.OnMouse(s.mouse, s.button, s.mx, s.my)
                                              : t.OnTouch(s.touch, s.touches);
        // All rows fail on the same source lines, so the row index is what tells them apart in the
        // output.
        SCOPED_TRACE(i);
        // Stops at the first wrong kind, as later rows build on the state this one should have
        // left. The assertion returns from `Play` only; the calling test carries on after it.
        ASSERT_EQ(e.kind, s.kind);
        if (s.kind != kPointer) continue;
        EXPECT_EQ(e.pointer.action, s.action);
        EXPECT_FLOAT_EQ(e.pointer.position.x, s.x);
        EXPECT_FLOAT_EQ(e.pointer.position.y, s.y);
    }
}

TEST(WebPointerTranslator, FirstFingerSteersInDrawablePixelsFromTheBottomLeft) {
    WebPointerTranslator t;
    // A phone: 360x640 CSS pixels drawn at a pixel ratio of 2.
    t.SetSizes(360, 640, 720, 1280);
    // Both axes scale by 2 and y is flipped: CSS (10, 20) becomes x = 20 and y = 1280 - 40 = 1240.
    // The flag in each touch marks the fingers the event is about; the others are merely still
    // down.
    Play(t, {
                T(TouchPhase::Start, {{7, true, 10, 20}}, kPointer, PointerAction::Down, 20, 1240),
                // A second finger lands and moves: ignored, the first still steers.
                T(TouchPhase::Start, {{7, false, 10, 20}, {9, true, 300, 300}}, kNone),
                T(TouchPhase::Move, {{7, false, 10, 20}, {9, true, 310, 300}}, kNone),
                T(TouchPhase::Move, {{7, true, 180, 320}, {9, false, 310, 300}}, kPointer,
                  PointerAction::Move, 360, 640),
                // The mouse (emulated or real) is ignored while a finger is down.
                M(MousePhase::Down, 0, 5, 5, kNone),
                M(MousePhase::Move, 0, 5, 5, kNone),
                T(TouchPhase::End, {{9, true, 310, 300}}, kNone),
                T(TouchPhase::End, {{7, true, 360, 640}}, kPointer, PointerAction::Up, 720, 0),
                // The pointer is free again: the mouse counts, left button only.
                M(MousePhase::Down, 2, 5, 5, kNone),
                M(MousePhase::Down, 0, 90, 160, kPointer, PointerAction::Down, 180, 960),
                M(MousePhase::Down, 0, 90, 160, kNone),
                T(TouchPhase::Start, {{3, true, 1, 1}}, kNone),  // no finger while the mouse holds
                M(MousePhase::Up, 0, 90, 0, kPointer, PointerAction::Up, 180, 1280),
                M(MousePhase::Up, 0, 90, 0, kNone),
            });
}

TEST(WebPointerTranslator, CancelledTouchReleasesAndBadInputIsDropped) {
    WebPointerTranslator t;
    t.SetSizes(0, std::numeric_limits<double>::quiet_NaN(), 0, 0);  // sizes fall back to 1
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN start must not claim the pointer, or the valid start of the same finger after it
    // would give no Down. With a height of 1, y = 0.25 flips to 0.75.
    Play(t, {
                T(TouchPhase::Start, {{1, true, nan, 0}}, kNone),
                T(TouchPhase::Start, {{1, true, 0.25f, 0.25f}}, kPointer, PointerAction::Down,
                  0.25f, 0.75f),
                T(TouchPhase::Cancel, {{1, true, 0.5f, 0.5f}}, kPointer, PointerAction::Up, 0.5f,
                  0.5f),
                T(TouchPhase::Move, {{1, true, 0.5f, 0.5f}}, kNone),
                M(MousePhase::Move, 0, std::numeric_limits<float>::infinity(), 0, kNone),
            });
    EXPECT_FALSE(t.Held());
}

}  // namespace
