/*
 * Keeps the generated type reference and the hand-written asset guide in step with the program.
 * The types command is run in both of its forms: the Markdown must equal the stored file, and the
 * JSON must hold a few known entries and name no type that the Markdown lacks. The last test cuts
 * the scene examples out of the README, writes each to a temporary folder and runs it.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "RunCrewrun.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// Returns the first match, or null. The pointer leads into the list, so the parsed document must
// outlive it, and each entry needs a "name" because the lookup on const json does not handle a
// missing key.
const json* FindNamed(const json& list, const std::string& name) {
    for (const json& e : list) {
        if (e["name"] == name) return &e;
    }
    return nullptr;
}

// The designer's reference is generated; this fails when the file lags behind the code.
TEST(TypesCommand, TypesFileIsCurrent) {
    const std::string file = crewtest::TestData("../../assets/TYPES.md");
    const auto r = crewtest::RunCrewrun({"types"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compared inside EXPECT_TRUE so that a failure prints the command to run instead of both long
    // texts.
    EXPECT_TRUE(platform::testing::TempFolder::Read(file) == r.out)
        << "assets/TYPES.md is stale: build/bin/crewrun types > assets/TYPES.md";
}

TEST(TypesCommand, JsonListsFieldsDefaultsEnumsAndMethods) {
    const auto r = crewtest::RunCrewrun({"types", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json doc = json::parse(r.out);
    const json* camera = FindNamed(doc["types"], "platform::Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ((*camera)["category"], "component");
    const json* fov = FindNamed((*camera)["fields"], "fieldOfView");
    ASSERT_NE(fov, nullptr);
    EXPECT_EQ((*fov)["kind"], "float");
    EXPECT_TRUE((*fov).contains("default"));
    const json* material = FindNamed(doc["types"], "platform::Material");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ((*material)["category"], "asset");
    const json* lit = FindNamed(doc["shaders"], "Lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_NE(FindNamed((*lit)["properties"], "_Color"), nullptr);
    EXPECT_FALSE(doc["enums"].empty());
    EXPECT_FALSE(doc["sprites"].empty());
    bool anyMethod = false;
    for (const json& t : doc["types"])
        anyMethod = anyMethod || !t["methods"].empty();
    EXPECT_TRUE(anyMethod);
    // The Markdown lists the same types.
    const std::string md = crewtest::RunCrewrun({"types"}).out;
    // The line breaks on both sides demand the whole heading: "platform::Camera" is not satisfied
    // by a longer name that begins the same way.
    for (const json& t : doc["types"])
        EXPECT_NE(md.find("\n## " + t["name"].get<std::string>() + "\n"), std::string::npos);
}

}  // namespace

namespace {

// A scene written only from the documentation loads as it stands: every scene example of
// assets/README.md (a ```json block of {"objects": ...}) runs a frame without a word.
TEST(AssetDocs, SceneExamplesLoadAsWritten) {
    const std::string readme =
        platform::testing::TempFolder::Read(crewtest::TestData("../../assets/README.md"));
    platform::testing::TempFolder dir;
    int examples = 0;
    for (size_t at = readme.find("```json\n"); at != std::string::npos;
         at = readme.find("```json\n", at + 1)) {
        // 8 is the length of the opening fence: three backticks, "json" and the line break.
        const size_t begin = at + 8;
        const size_t end = readme.find("```", begin);
        ASSERT_NE(end, std::string::npos);
        const std::string text = readme.substr(begin, end - begin);
        // Only blocks that begin with exactly this text count as scenes; a leading space or
        // another first key leaves a block out.
        if (!text.starts_with("{\"objects\"")) continue;
        SCOPED_TRACE(text);
        const std::string file = dir.Write(
            std::string("Example").append(std::to_string(examples++)).append(".json"), text);
        const auto r = crewtest::RunCrewrun({"sim", "--scene", file, "--frames", "2"});
        EXPECT_EQ(r.exitCode, 0);
        // Any warning fails the example, even when the run itself succeeds.
        EXPECT_EQ(r.err, "");
    }
    // Without this the test would pass if the loop found no example at all.
    EXPECT_GE(examples, 1);
}

}  // namespace
