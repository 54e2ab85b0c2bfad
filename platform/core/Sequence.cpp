/*
 * Records in a suspended coroutine's promise what it waits for: an absolute time on the game or
 * real clock, or another sequence's id.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Component.h"
#include "platform/core/FrameLoop.h"
#include "platform/log/Console.h"

namespace platform {

void Sequence::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled so that the handlers below can sort it by type; one
        // that is not a std::exception keeps the default text.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Object* o = Object::Resolve(owner);
    Console::Error("Sequence of '" + (o ? o->Name() : std::string("?")) + "' threw: " + what);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = WaitKind::GameSeconds;
    p.waitUntil = FrameLoop::Current().GameTime() + double(seconds);
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.waitKind = WaitKind::RealSeconds;
    p.waitUntil = FrameLoop::Current().RealTime() + double(seconds);
}

bool SequenceAwaiter::await_ready() const noexcept {
    return !FrameLoop::Current().IsSequenceRunning(target);
}

bool ChildSequenceAwaiter::await_suspend(Sequence::Handle h) {
    FrameLoop& loop = FrameLoop::Current();
    Component* owner = Ref<Component>::FromId(h.promise().owner).Get();
    // Returning false resumes the parent at once: without an owner the child cannot be started,
    // and a child that has already ended leaves nothing to wait for.
    if (!owner) return false;
    started = loop.StartSequence(*owner, std::move(child));
    if (!loop.IsSequenceRunning(started)) return false;
    h.promise().waitKind = WaitKind::Sequence;
    h.promise().waitFor = started.id;
    return true;
}

}  // namespace platform
