/*
 * Loads small faulty or doubtful scenes and holds the loader to the exact text it logs for them. A
 * row of Cases() carries the JSON of a scene, sometimes also of a material, with the errors and
 * warnings expected. The fixture writes these texts into a scratch copy of the test data and
 * points the asset cache there; the one test body then loads the scene and compares the log. A row
 * with errors must yield no scene, a single log entry and an empty cache. The helpers fix where
 * objects sit in the JSON, because the expected messages quote those positions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DataFixture.h"

namespace datatest {
namespace {

// Mistakes caught while loading, instead of showing up (or not) on the first frame.
struct CheckCase {
    // Serves as the test's name, the tag of its scratch folder and the printed form of the row, so
    // it has to be unique and made of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::string scene;                  // scenes/Check.json
    // Left empty, the load must succeed. Otherwise the lines are joined with newlines and compared
    // as one text, so their order counts.
    std::vector<std::string> errors;    // the load fails with exactly these lines
    std::vector<std::string> warnings;  // logged, in order
    std::string material = R"({"type": "platform::Material", "fields": {"shader": "Lit"}})";
};

const std::string kCamera = R"({"name": "Cam", "components": [{"type": "platform::Camera"}]})";

std::string Objects(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// A box drawn with materials/Check, seen by a camera.
std::string Drawn() {
    // The camera goes first, which makes the box /objects/1 and its renderer
    // /objects/1/components/0, the position kNeeded spells out. Swapping the two would break the
    // rows that end in kNeeded.
    return Objects(kCamera +
                   R"(, {"name": "Box", "components": [{"type": "platform::MeshRenderer", )"
                   R"("fields": {"mesh": "meshes/Box", "sharedMaterial": "materials/Check"}}]})");
}

// The components land in the canvas's only child, hence the path held in kElement. An argument
// with several components has to bring its own commas.
std::string InCanvas(const std::string& components) {
    return Objects(
        R"({"name": "Canvas", "components": [{"type": "platform::Canvas"}], "children": [)"
        R"({"name": "Element", "components": [)" +
        components + "]}]}");
}

// `fields` is a complete JSON object, braces included. The collider is appended after the body, so
// the body stays at /components/0 in the expected paths with or without one.
std::string Body(const std::string& fields, bool collider) {
    return Objects(
        R"({"name": "Ball", "components": [{"type": "platform::PhysicsBody", "fields": )" + fields +
        "}" + (collider ? R"(, {"type": "platform::SphereCollider"})" : "") + "]}");
}

// Placed before the component under test, it moves that one to index 1, which is why these rows
// expect /components/1 in their paths.
const std::string kRect = R"({"type": "platform::RectTransform"})";
const std::string kElement = "scenes/Check.json: /objects/0/children/0";
// Errors in the material are reported under the material's own file name; this tail names the
// scene field that caused it to be read.
const std::string kNeeded =
    " (needed by scenes/Check.json at /objects/1/components/0/fields/sharedMaterial)";

std::vector<CheckCase> Cases() {
    // 25 bad objects against a limit of 20: the expected list holds the errors for /objects/0 to
    // /objects/19 and then the stop line, 21 lines in all, with nothing about the last five
    // objects.
    std::string manyBad;
    for (int i = 0; i < 25; ++i)
        manyBad += std::string(i ? ", " : "") + R"({"components": [{"type": "Nope"}]})";
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back("scenes/Check.json: /objects/" + std::to_string(i) +
                         "/components/0/type: unknown component type 'Nope'");
    }
    twenty.push_back("scenes/Check.json: stopped reading after 20 errors");
    // What a row leaves out at its end takes the default: no warnings and a material with the
    // shader Lit. Rows with both lists empty guard against false alarms.
    // EveryErrorOfTheFileInOrder also pins the order of reports: the bad layer of object 1 comes
    // before the bad camera field of object 0, so object keys are reported ahead of component
    // fields.
    return {
        {"UnknownTypeSuggestsTheNearest",
         Objects(R"({"components": [{"type": "platform::PhysicBody"}]})"),
         {"scenes/Check.json: /objects/0/components/0/type: unknown component type "
          "'platform::PhysicBody' (did you mean 'platform::PhysicsBody'?)"}},
        {"UnknownShortTypeSuggestsTheShortName",
         Objects(R"({"components": [{"type": "MeshRendrer"}]})"),
         {"scenes/Check.json: /objects/0/components/0/type: unknown component type "
          "'MeshRendrer' (did you mean 'MeshRenderer'?)"}},
        {"EveryErrorOfTheFileInOrder",
         Objects(
             R"({"nmae": "A", "components": [{"type": "platform::Camera", "fields": {"feildOfView": 50}}]}, )"
             R"({"layer": 40, "components": [{"type": "platform::UIImage"}]})"),
         {"scenes/Check.json: /objects/0/nmae: unknown key 'nmae' (did you mean 'name'? expected "
          "id, name, tag, layer, active, transform, components, children)",
          "scenes/Check.json: /objects/1/layer: layer 40 is outside 0..31",
          "scenes/Check.json: /objects/0/components/0/fields/feildOfView: platform::Camera has no "
          "field 'feildOfView' (did you mean 'fieldOfView'? fields: enabled, fieldOfView, "
          "nearClipPlane, farClipPlane, clearColor, skyHorizonColor, skyZenithColor, clearFlags, "
          "depthTextureMode, depth)"}},
        {"AtMostTwentyErrorsAFile", Objects(manyBad), twenty},
        {"UnknownSprite",
         InCanvas(kRect +
                  R"(, {"type": "platform::UIImage", "fields": {"sprite": "panel_roundd"}})"),
         {kElement + "/components/1/fields/sprite: unknown sprite 'panel_roundd' (did you mean "
                     "'panel_rounded'?)"}},
        {"UnknownSpriteFarFromAnyName",
         InCanvas(kRect + R"(, {"type": "platform::UIImage", "fields": {"sprite": "zzz"}})"),
         {kElement + "/components/1/fields/sprite: unknown sprite 'zzz' ('crewrun types' lists "
                     "the sprites)"}},
        {"TintedSpriteIsKnown",
         InCanvas(kRect +
                  R"(, {"type": "platform::UIImage", "fields": {"sprite": "circle_blue"}})"),
         {},
         {}},
        {"UIElementWithoutRectTransform",
         InCanvas(R"({"type": "platform::TextLabel", "fields": {"text": "Hi"}})"),
         {kElement +
          "/components/0: 'Element' has a platform::TextLabel but no platform::RectTransform, so "
          "it has no place on screen"}},
        {"UIElementOutsideACanvas",
         Objects(R"({"name": "Loose", "components": [{"type": "platform::RectTransform"}, )"
                 R"({"type": "platform::UIImage"}], "children": [{"name": "Inner", "components": )"
                 R"([{"type": "platform::RectTransform"}, {"type": "platform::UIImage"}]}]})"),
         {},
         {"scenes/Check.json: /objects/0: UI element 'Loose' is under no platform::Canvas, so it "
          "is neither drawn nor touched"}},
        {"LabelOutsideACanvasWithoutRectIsAHolder",
         Objects(R"({"name": "Words", "components": [{"type": "platform::TextLabel"}]})"),
         {},
         {}},
        {"NegativeMass",
         Body(R"({"mass": -2})", true),
         {"scenes/Check.json: /objects/0/components/0/fields/mass: mass -2 is not above 0 "
          "(kilograms)"}},
        {"BodyWithoutCollider",
         Body(R"({"mass": 2})", false),
         {},
         {"scenes/Check.json: /objects/0/components/0: 'Ball' has a platform::PhysicsBody but no "
          "collider on it or below it, so it touches nothing"}},
        {"ColourAboveOne",
         InCanvas(kRect +
                  R"(, {"type": "platform::UIImage", "fields": {"color": [255, 255, 255]}})"),
         {},
         {kElement + "/components/1/fields/color: a colour component is 255 (components run from "
                     "0 to 1; divide 0..255 values by 255)"}},
        {"UnknownTag",
         Objects(R"({"name": "A", "tag": "Playr"}, {"name": "B", "tag": "Zebra"})"),
         {},
         {"scenes/Check.json: /objects/0/tag: unknown tag 'Playr' (did you mean 'Player'?)",
          "scenes/Check.json: /objects/1/tag: unknown tag 'Zebra' (known tags: Filter, "
          "Follower, MainCamera, Obstacle, Player, Untagged)"}},
        {"SceneThatDrawsWithoutACamera",
         Objects(R"({"name": "Box", "components": [{"type": "platform::MeshRenderer", "fields": )"
                 R"({"mesh": "meshes/Box", "sharedMaterial": "materials/Check"}}]})"),
         {},
         {"scenes/Check.json: /objects/0/components/0: the scene draws ('Box' has a "
          "platform::MeshRenderer) "
          "but holds no platform::Camera, so none of it is seen"}},
        {"UnknownShader",
         Drawn(),
         {"materials/Check.json: /fields/shader: unknown shader 'Lti' (did you mean 'Lit'?) "
          "(shaders: Lit, Unlit, Water, Decal, Particles)" +
          kNeeded},
         {},
         R"({"type": "platform::Material", "fields": {"shader": "Lti"}})"},
        {"UnknownMaterialProperty",
         Drawn(),
         {"materials/Check.json: /fields/colors/0/name: shader 'Lit' has no property '_Colour' "
          "(did you mean '_Color'?) (colour properties: _Color)" +
          kNeeded},
         {},
         R"({"type": "platform::Material", "fields": {"colors": [{"name": "_Colour", "value": [1, 0, 0]}]}})"},
        {"BodyFasterThanTheWorldsHold",
         Body(R"({"velocity": [3e38, 0, 0], "angularVelocity": [0, 2e4, 0]})", true),
         {"scenes/Check.json: /objects/0/components/0/fields/velocity: velocity (3e+38, 0, 0) "
          "is beyond the limit of 100000 world units per s",
          "scenes/Check.json: /objects/0/components/0/fields/angularVelocity: angularVelocity "
          "(0, 20000, 0) is beyond the limit of 10000 radians per s"}},
        {"Body2DAtTheFloatLimit",
         Objects(
             R"({"name": "Ball", "components": [{"type": "platform::PhysicsBody2D", )"
             R"("fields": {"velocity": [3e38, 3e38]}}, {"type": "platform::CircleCollider2D"}]})"),
         {"scenes/Check.json: /objects/0/components/0/fields/velocity: velocity (3e+38, 3e+38) "
          "is beyond the limit of 100000 world units per s"}},
        {"ManyBodiesOnOneObject",
         Objects(R"({"name": "Ball", "components": [{"type": "platform::SphereCollider"}, )"
                 R"({"type": "platform::PhysicsBody"}, {"type": "platform::PhysicsBody"}, )"
                 R"({"type": "platform::PhysicsBody"}]})"),
         {"scenes/Check.json: /objects/0/components/2: 'Ball' has 3 platform::PhysicsBody "
          "components; an object is moved by one body"}},
        {"MaterialEntryWithoutNameAtTheEntry",
         Drawn(),
         {"materials/Check.json: /fields/colors/1: missing \"name\": the colour property of "
          "shader 'Lit' to set (colour properties: _Color)" +
          kNeeded},
         {},
         R"({"type": "platform::Material", "fields": {"colors": [{"name": "_Color", "value": [1, 0, 0]}, {"value": [0, 1, 0]}]}})"},
        {"MaterialPropertyOfTheWrongKind",
         Drawn(),
         {"materials/Check.json: /fields/floats/0/name: '_Color' is a colour property of shader "
          "'Lit', not a number" +
          kNeeded},
         {},
         R"({"type": "platform::Material", "fields": {"floats": [{"name": "_Color", "value": 1}]}})"},
    };
}

class LoadCheckTest : public DataTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    void SetUp() override {
        root_.Write("scenes/Check.json", GetParam().scene);
        root_.Write("materials/Check.json", GetParam().material);
        root_.Write("meshes/Box.json",
                    R"({"type": "platform::Mesh", "fields": {"primitive": "Box"}})");
        // Replaces the source-tree root chosen by the DataTest constructor; without this the load
        // would look for scenes/Check in tests/data and not among the files just written.
        Cache().Root(root_.Path());
    }

    // GoogleTest sets the parameter before it builds the fixture, so GetParam() already works in a
    // member initializer. As a member of the derived class, the folder is removed before the
    // base's world is destroyed.
    ScratchRoot root_{GetParam().name};
};

TEST_P(LoadCheckTest, ReportsWithFileAndPath) {
    const CheckCase& c = GetParam();
    world.Log().Clear();
    platform::Scene* scene = Scenes().LoadScene("Check");

    std::vector<std::string> warnings, errors;
    // Only Warning is told apart: a line of another level, even an informational one, counts as an
    // error and fails the row.
    for (const LogLine& line : world.Log().Lines())
        (line.level == LogLevel::Warning ? warnings : errors).push_back(line.text);
    // Checked ahead of the branch so that failing loads are held to their warnings too; a row that
    // lists errors alone thereby demands that no warning was logged.
    EXPECT_EQ(warnings, c.warnings);
    if (c.errors.empty()) {
        EXPECT_NE(scene, nullptr) << Scenes().LastError();
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return;
    }
    EXPECT_EQ(scene, nullptr);
    std::string all;
    for (const std::string& e : c.errors)
        all += (all.empty() ? "" : "\n") + e;
    EXPECT_EQ(Scenes().LastError(), all);
    // Stops here on a mismatch, since the next line indexes errors[0]. Even the row with 21
    // expected lines makes one entry.
    ASSERT_EQ(errors.size(), 1u) << "one log entry for the failed load";
    EXPECT_EQ(errors[0], all);
    EXPECT_EQ(Cache().Count(), 0u);
}

// Rows print as their names (test lists, failures), not as the bytes of the struct.
void PrintTo(const CheckCase& row, std::ostream* os) {
    *os << row.name;
}

// ValuesIn copies the rows, so the temporary vector from Cases() may go; `name` stays valid
// because it points at string literals.
INSTANTIATE_TEST_SUITE_P(Rows, LoadCheckTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace datatest
