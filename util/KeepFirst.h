#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Engine.h"

/// The rule of components of which one lives for the run: the first created registers in
/// `slot` and its object is kept across scene loads; a later one, while the first lives,
/// has its object destroyed (at the end of the frame) and gets false.
template <class T>
bool KeepFirst(platform::Ref<T>& slot, T& self) {
    platform::Engine& engine = platform::Engine::Current();
    if (slot) {
        engine.Destroy(self.Owner());
        return false;
    }
    slot = &self;
    engine.KeepAcrossLoads(self.Owner());
    return true;
}
