/*
 * Starts the analytics SDK from the one Init that OnCreate left recorded in the shared instance.
 */
#include "levelmanagement/Init.h"

#include "platform/core/TypeBuilder.h"
#include "platform/log/Console.h"
#include "platform/runtime/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "util/KeepFirst.h"

void Init::OnCreate() {
    KeepFirst(instance, *this);
}

void Init::OnStart() {
    // A duplicate loaded with a scene starts before its deferred destruction.
    if (instance.Get() == this) Initialization();
}

void Init::Initialization() {
    platform::Console::Info("<color=yellow>Analytics: initialising the SDK</color>");
    platform::AnalyticsSdk::Initialize();
}

void Init::Reflect(platform::Reflector<Init>& r) {
    // A call through this registered name skips the duplicate check, which sits in OnStart and not
    // in Initialization.
    r.Method("Initialization", &Init::Initialization);
}

PLATFORM_REGISTER_TYPE(Init)
