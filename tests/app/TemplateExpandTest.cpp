/*
 * Checks that ExpandTemplates rewrites a scene's JSON in place, replacing template references with
 * the full objects they stand for. Template files are written to a TempFolder whose path is passed
 * as the root, and references name them without the .json ending. Failures are reported by a false
 * return and a message.
 */
#include "app/crewrun/TemplateExpand.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

using crewrun::ExpandTemplates;
using nlohmann::json;
using platform::testing::TempFolder;

// A template built on another, an override on an inner object by its id, and an instance
// that renames, moves and adds to its copy.
TEST(TemplateExpand, InstancesBecomeWhatTheLoaderBuilds) {
    TempFolder dir;
    dir.Write("templates/Base.json", R"({"object": {"name": "Base", "tag": "Obstacle",
        "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
        "components": [{"type": "Ns::Mover", "fields": {"speed": 1, "delay": 0}}],
        "children": [{"name": "Arm", "id": "arm", "components": [{"type": "Ns::Look"}]}]}})");
    dir.Write("templates/Derived.json", R"({"object": {"template": "templates/Base",
        "overrides": [{"object": "#arm", "type": "Look", "fields": {"colour": "red"}}]}})");
    // The instance replaces position but keeps the inherited scale, and its override sets speed to
    // 5 while delay stays 0. Derived's override finds Ns::Look by the short name Look and creates
    // its missing fields. Extra is added after the inherited child, and the overrides key is gone
    // from the result.
    json scene = json::parse(R"({"objects": [{"template": "templates/Derived", "id": "d",
        "name": "D", "transform": {"position": [0, 0, 9]},
        "overrides": [{"type": "Ns::Mover", "fields": {"speed": 5}}],
        "children": [{"name": "Extra"}]}]})");
    std::string error;
    ASSERT_TRUE(ExpandTemplates(scene, dir.Path(), error)) << error;
    const json want = json::parse(R"({"template": "templates/Derived", "id": "d", "name": "D",
        "tag": "Obstacle", "transform": {"position": [0, 0, 9], "scale": [2, 2, 2]},
        "components": [{"type": "Ns::Mover", "fields": {"speed": 5, "delay": 0}}],
        "children": [{"name": "Arm", "id": "arm",
                      "components": [{"type": "Ns::Look", "fields": {"colour": "red"}}]},
                     {"name": "Extra"}]})");
    EXPECT_EQ(scene["objects"][0], want) << scene["objects"][0].dump(1);
}

TEST(TemplateExpand, MissingOrSelfNeedingTemplatesAreErrors) {
    TempFolder dir;
    // A template that names itself would expand for ever; the nesting limit ends it with an error.
    dir.Write("templates/Loop.json", R"({"object": {"template": "templates/Loop"}})");
    for (const auto& [name, message] :
         {std::pair{"templates/Nope", "cannot read the template 'templates/Nope'"},
          std::pair{"templates/Loop", "templates nested deeper than 32"}}) {
        // The braces build {"objects": [{"template": name}]}: an array holding one object.
        json scene = {{"objects", {{{"template", name}}}}};
        std::string error;
        EXPECT_FALSE(ExpandTemplates(scene, dir.Path(), error)) << name;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
