#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/storage/Store.h"
#include "platform/testing/World.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"
#include "ui/kui/KUIPrefabManager.h"

namespace kuitest {

/// The project's asset folder, from the source tree.
inline std::string ProjectAssets() {
    return crewtest::SourceDir() + "/assets";
}

/// Settings fields by name, as a designer writes them in the asset; unnamed fields keep the
/// asset's zero values.
using Fields = std::map<std::string, std::string>;

/// Every optional screen on, coins and stars on.
inline Fields Everything() {
    return {{"tutorialType", "SLIDE_HORIZONTAL"}, {"pauseColor", "BLUE"},
            {"levelCompleteCoins", "YES"},        {"levelCompleteColor", "BLUE"},
            {"levelCompleteStars", "YES"},        {"LevelLostColor", "ORANGE"},
            {"CoinsColorContainer", "BLUE"},      {"ProgressBar_type", "ROUNDED"},
            {"ProgressBar_colorBase", "GRAY"},    {"ProgressBar_colorBar", "GREEN"},
            {"ProgressBar_colorDotted", "BLUE"},  {"LevelLabel_color", "WHITE"},
            {"Gratifications_color", "YELLOW"},   {"Gratifications_particlesON", "YES"}};
}

inline Fields With(Fields base, const Fields& changes) {
    for (const auto& [k, v] : changes)
        base[k] = v;
    return base;
}

/// A start-up scene the way a game writes it: a facade object whose `settings` names a
/// KUISettings asset, loaded from a scene file over the project's templates and animations.
class KuiRig {
public:
    /// `stored`: values in the key-value store before the scene loads; `objectsBefore`: scene
    /// objects (JSON, comma-terminated) ahead of the facade; `templates`: the project's
    /// templates are there.
    explicit KuiRig(const Fields& fields, bool autoShowLobby = false,
                    const std::vector<std::pair<std::string, int>>& stored = {},
                    const std::string& objectsBefore = "", bool templates = true)
        : world() {
        for (const auto& [key, value] : stored)
            platform::Store::SetInt(key, value);
        namespace fs = std::filesystem;
        for (const char* dir : {"resources", "anim", "meshes", "materials"}) {
            if (!templates) break;
            std::error_code ec;
            fs::create_directory_symlink(ProjectAssets() + "/" + dir, root.File(dir), ec);
        }
        std::string settings = R"({"type": "KUI::KUISettings", "fields": {)";
        bool first = true;
        for (const auto& [k, v] : fields) {
            if (!first) settings += ", ";
            first = false;
            settings += "\"" + k + "\": \"" + v + "\"";
        }
        settings += "}}";
        root.Write("settings/KUISettings.json", settings);
        root.Write("scenes/Start.json", std::string(R"({"objects": [)") + objectsBefore +
                                            std::string(R"({"name": "KUI Facade", "components": [
            {"type": "KUI::KUIPrefabManager", "fields": {"settings": "settings/KUISettings",
             "autoShowLobby": )") + (autoShowLobby ? "true" : "false") +
                                            "}}]}]}");
        platform::Assets::Root(root.Path());
        loaded = platform::SceneManager::Get().LoadScene("Start") != nullptr;
        EXPECT_TRUE(loaded) << platform::SceneManager::Get().LastError();
    }

    KUI::KUIPrefabManager& Kit() {
        if (KUI::KUIPrefabManager* kit = KUI::KUIPrefabManager::Instance()) return *kit;
        throw std::runtime_error("no kit facade: " + platform::SceneManager::Get().LastError());
    }

    /// The overlay root "KUI".
    platform::SceneObject* Root() {
        const KUI::KUIManager* m = KUI::KUIPrefabManager::Instance()
                                       ? KUI::KUIPrefabManager::Instance()->Manager()
                                       : nullptr;
        return m ? m->Root().Get() : nullptr;
    }

    /// Names of the templates copied under "KUI", in order.
    std::vector<std::string> Screens() {
        std::vector<std::string> names;
        if (platform::SceneObject* r = Root()) {
            for (size_t i = 0; i < r->ChildCount(); ++i) {
                std::string n = r->Child(i).Name();
                const std::string copy = "(Clone)";
                if (n.size() > copy.size() && n.ends_with(copy)) n.resize(n.size() - copy.size());
                names.push_back(n);
            }
        }
        return names;
    }

    /// The screen's component, or null where the settings leave it out.
    template <class T>
    T* FindScreen() {
        return world.GetEngine().FindFirst<T>();
    }

    /// The screen's component. Its absence ends the test with the load's first error (a
    /// thrown exception GoogleTest reports as the failure) instead of a null to dereference.
    template <class T>
    T* Screen() {
        if (T* screen = FindScreen<T>()) return screen;
        std::string why =
            world.Log().Lines().empty() ? "nothing was logged" : world.Log().Lines().front().text;
        throw std::runtime_error(std::string("the kit made no ") + typeid(T).name() +
                                 " screen: " + why);
    }

    /// A descendant of `from` by name (depth first); null when there is none.
    static platform::SceneObject* Find(platform::SceneObject& from, const std::string& name) {
        if (from.Name() == name) return &from;
        for (size_t i = 0; i < from.ChildCount(); ++i) {
            if (platform::SceneObject* f = Find(from.Child(i), name)) return f;
        }
        return nullptr;
    }

    platform::testing::World world;
    platform::testing::TempFolder root;
    bool loaded = false;
};

}  // namespace kuitest
