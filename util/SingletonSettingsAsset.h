#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/data/AssetCache.h"
#include "platform/runtime/Engine.h"

/// Base of settings assets loaded once: `Instance` is the first loaded asset that is a T
/// (found among the assets in memory, never read from a file, never created). While none is
/// loaded every call searches again, silently.
///
/// Not a reflected type of its own: T's table names Asset as its base.
template <class T>
class SingletonSettingsAsset : public platform::Asset {
public:
    static const platform::TypeInfo& StaticType() { return platform::Asset::StaticType(); }

    static T* Instance() {
        if (!_instance) {
            std::vector<T*> loaded;
            platform::Engine::Current().System<platform::AssetCache>().FindAll(loaded);
            _instance = loaded.empty() ? nullptr : loaded.front();
        }
        return _instance.Get();
    }

protected:
    SingletonSettingsAsset() = default;

private:
    static inline platform::Ref<T> _instance;
};
