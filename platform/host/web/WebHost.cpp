/*
 * Connects a page's canvas to the engine. Browser callbacks arrive at WebHostCallbacks, which
 * turns touch and mouse events into pointer events through pointer_ and passes them, with page
 * visibility changes, to Handle; from there they reach the filter, then the engine, then the
 * observer. Window resizes only set a flag, and RunFrame applies the new size just before the
 * engine's tick. Create must finish sizing and attaching the renderer before callbacks are
 * registered, and the callbacks hold a raw pointer to the host, so the destructor unregisters
 * them.
 */
#include "platform/host/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/host/web/WebGLContext.h"
#include "platform/input/Input.h"
#include "platform/log/Trace.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Engine.h"

// Module.crewPersist lives in the page's start-up script (app/web/pre.js).
EM_JS(void, crew_persist_storage, (), {
    if (Module.crewPersist) Module.crewPersist();
});

// The page's safe-area insets (CSS env(safe-area-inset-*), a notch or home indicator) in CSS
// pixels, as far as they reach into the canvas: top, right, bottom, left.
EM_JS(void, crew_safe_area_css, (const char* canvas, double* out), {
    var probe = Module.crewSafeAreaProbe;
    if (!probe) {
        // Script cannot read env() values directly, so a hidden element takes them as its padding
        // and the computed style gives them back in pixels.
        probe = document.createElement('div');
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
                              'pointer-events:none;padding:env(safe-area-inset-top,0px) ' +
                              'env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
                              'env(safe-area-inset-left,0px)';
        document.body.appendChild(probe);
        // Kept on Module so that later calls reuse one element instead of adding another to the
        // page.
        Module.crewSafeAreaProbe = probe;
    }
    var s = getComputedStyle(probe);
    var inset = [ s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft ].map(function(v) {
        // Computed padding is text such as "47px", from which parseFloat takes 47; text without a
        // number gives NaN, which counts as no inset.
        var n = parseFloat(v);
        return isFinite(n) && n > 0 ? n : 0;
    });
    var el = document.querySelector(UTF8ToString(canvas));
    var r = el ? el.getBoundingClientRect()
               : {top : 0, left : 0, right : innerWidth, bottom : innerHeight};
    var reach = [
        inset[0] - r.top, inset[1] - (innerWidth - r.right), inset[2] - (innerHeight - r.bottom),
        inset[3] - r.left
    ];
    for (var i = 0; i < 4; ++i)
        HEAPF64[(out >> 3) + i] = Math.max(0, reach[i]);
});

namespace platform {

// The browser calls plain functions with a user pointer; these forward to the host.
struct WebHostCallbacks {
    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* host = static_cast<WebHost*>(user);
        using Phase = WebPointerTranslator::TouchPhase;
        // Touchmove has no case of its own below and keeps this value.
        Phase phase = Phase::Move;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                phase = Phase::Start;
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                phase = Phase::End;
                break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                phase = Phase::Cancel;
                break;
            default:
                break;
        }
        // Bounds the count to the local array, so a larger or negative number cannot index outside
        // it.
        const int n = std::clamp(e->numTouches, 0, 32);
        WebPointerTranslator::Touch touches[32];
        for (int i = 0; i < n; ++i) {
            touches[i].id = e->touches[i].identifier;
            // Unchanged touches are passed on too; this flag lets the translator tell which
            // fingers the event is about.
            touches[i].changed = e->touches[i].isChanged != 0;
            touches[i].x = static_cast<float>(e->touches[i].targetX);
            touches[i].y = static_cast<float>(e->touches[i].targetY);
        }
        host->Handle(host->pointer_.OnTouch(phase, std::span(touches, size_t(n))));
        return EM_TRUE;  // no scrolling, zooming or emulated mouse events on the canvas
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* host = static_cast<WebHost*>(user);
        using Phase = WebPointerTranslator::MousePhase;
        const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::Down
                            : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::Up
                                                               : Phase::Move;
        host->Handle(host->pointer_.OnMouse(phase, e->button, static_cast<float>(e->targetX),
                                            static_cast<float>(e->targetY)));
        // Leaves the browser's default action in place, such as giving the page focus on a click.
        return EM_FALSE;
    }

    static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* user) {
        // Only marks the size as stale: a burst of resize events between two frames costs one
        // RefreshSize, and the canvas does not change size in the middle of a frame.
        static_cast<WebHost*>(user)->sizeDirty_ = true;
        return EM_FALSE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* host = static_cast<WebHost*>(user);
        host->Handle({e->hidden ? HostEvent::Kind::Pause : HostEvent::Kind::Resume, {}, 0, 0});
        return EM_FALSE;
    }

    static EM_BOOL Frame(double timeMs, void* user) {
        return static_cast<WebHost*>(user)->RunFrame(timeMs);
    }
};

std::unique_ptr<WebHost> WebHost::Create(Engine& engine, const Options& options,
                                         std::string& error) {
    auto context = WebGLContext::Create(options.canvas, error);
    if (!context) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    auto host = std::unique_ptr<WebHost>(new WebHost());
    host->engine_ = &engine;
    host->options_ = options;
    host->context_ = std::move(context);
    // Needs engine_, options_ and context_, set just above, and comes before Attach so that the
    // renderer starts with the canvas already sized. No observer can be set yet, so this first
    // size is not reported as a Resize event.
    host->RefreshSize();
    if (!host->drawing_.Attach(engine, *host->context_)) {
        error = "the page's WebGL 2 context cannot draw (see the log)";
        return nullptr;
    }
    const char* c = host->options_.canvas.c_str();
    // The host's address stays the same when the returned unique_ptr is moved, so the callbacks
    // can keep it.
    WebHost* self = host.get();
    emscripten_set_touchstart_callback(c, self, EM_TRUE, &WebHostCallbacks::Touch);
    emscripten_set_touchmove_callback(c, self, EM_TRUE, &WebHostCallbacks::Touch);
    emscripten_set_touchend_callback(c, self, EM_TRUE, &WebHostCallbacks::Touch);
    emscripten_set_touchcancel_callback(c, self, EM_TRUE, &WebHostCallbacks::Touch);
    emscripten_set_mousedown_callback(c, self, EM_TRUE, &WebHostCallbacks::Mouse);
    emscripten_set_mousemove_callback(c, self, EM_TRUE, &WebHostCallbacks::Mouse);
    emscripten_set_mouseup_callback(c, self, EM_TRUE, &WebHostCallbacks::Mouse);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                   &WebHostCallbacks::Resize);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, &WebHostCallbacks::Visibility);
    return host;
}

// A null function removes a callback, after which the browser no longer holds this host's address
// for that event. This also runs when Attach fails in Create, before any callback was registered.
WebHost::~WebHost() {
    const char* c = options_.canvas.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

void WebHost::RefreshSize() {
    sizeDirty_ = false;
    double cssW = 0;
    double cssH = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssW, &cssH);
    // Written as negated comparisons so that NaN is refused as well as zero. A canvas without
    // layout, for example one hidden by CSS, keeps its previous sizes.
    if (!(cssW > 0) || !(cssH > 0)) return;
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires. With
    // the default cap of 2, a device ratio of 3 becomes 2, and a 390 x 844 CSS canvas gets 780 x
    // 1688 pixels.
    const double ratio =
        std::clamp(emscripten_get_device_pixel_ratio(), 1.0, std::max(1.0, options_.maxPixelRatio));
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    if (w != context_->DrawableWidth() || h != context_->DrawableHeight()) context_->Resize(w, h);
    pointer_.SetSizes(cssW, cssH, w, h);
    // Compared before SetScreenSize hands the engine the new values, since afterwards there would
    // be no difference left to report.
    const bool resized = w != engine_->ScreenWidth() || h != engine_->ScreenHeight();
    engine_->SetScreenSize(w, h);
    if (resized && observer_) observer_({HostEvent::Kind::Resize, {}, w, h});
    double css[4] = {0, 0, 0, 0};
    // Fills top, right, bottom, left in CSS pixels. With a top inset of 47 and a canvas starting
    // 20 below the window's top, 27 reaches into the canvas, which at a ratio of 2 becomes 54
    // drawable pixels.
    crew_safe_area_css(options_.canvas.c_str(), css);
    int px[4];
    for (int i = 0; i < 4; ++i)
        px[i] = static_cast<int>(std::lround(std::clamp(css[i], 0.0, 4096.0) * ratio));
    engine_->SetSafeAreaInsets(px[0], px[1], px[2], px[3]);
}

void WebHost::Handle(const HostEvent& e) {
    // A filtered event stops here entirely: the observer does not see it either, and a filtered
    // Pause neither changes paused_ nor saves the storage.
    if (filter_ && filter_(e)) return;
    switch (e.kind) {
        case HostEvent::Kind::Pointer:
            // Presses and releases only: enough to follow a gesture in a traced page.
            if (e.pointer.action != PointerAction::Move) {
                Trace::Emit("input",
                            {{"action", e.pointer.action == PointerAction::Down ? "down" : "up"},
                             {"x", e.pointer.position.x},
                             {"y", e.pointer.position.y}});
            }
            Input::PushPointer(e.pointer.action, e.pointer.position);
            if (observer_) observer_(e);
            break;
        case HostEvent::Kind::Pause:
        case HostEvent::Kind::Resume: {
            const bool paused = e.kind == HostEvent::Kind::Pause;
            // Repeated states are dropped, so AppPause hears only real changes; a Resume with no
            // Pause before it does nothing, as paused_ starts false.
            if (paused == paused_) break;
            paused_ = paused;
            Trace::Emit("app", {{"paused", paused}});
            engine_->AppPause(paused);
            if (observer_) observer_(e);
            // A page may be closed while hidden without another chance to save.
            if (paused) PersistStorage();
            break;
        }
        // Events the translator did not turn into pointer input end here, seen only by the filter.
        default:
            break;
    }
}

void WebHost::Start(std::function<void()> afterFrame) {
    // Stored before the loop is requested, so the first frame already finds it.
    afterFrame_ = std::move(afterFrame);
    emscripten_request_animation_frame_loop(&WebHostCallbacks::Frame, this);
}

// The return value controls the loop: true asks for another animation frame, false ends it. A call
// the pacer skips must therefore still return true. When the engine quits during a tick,
// afterFrame_ still runs for that frame and the loop ends at the next call.
bool WebHost::RunFrame(double timeMs) {
    if (engine_->IsQuitting()) return false;
    // The browser calls at the display's rate; the game's frame settings pick the calls.
    if (!pacer_.Due(timeMs / 1000.0, Application::TargetFrameRate(), Application::VSyncCount()))
        return true;
    // Done before the tick so that the frame simulates and draws with the new size.
    if (sizeDirty_) RefreshSize();
    engine_->Tick();
    ++frames_;
    if (afterFrame_) afterFrame_();
    return true;
}

void WebHost::PersistStorage() {
    // Does nothing on a page whose script has not set Module.crewPersist.
    crew_persist_storage();
}

}  // namespace platform
