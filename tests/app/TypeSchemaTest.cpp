/*
 * Keeps the JSON schemas generated from the registered types in step with the data and with the
 * files the command writes. Schemas builds them once, SchemaFor chooses the one that fits a
 * document, and SchemaErrors returns the mistakes as pointer and message. Shipped assets must give
 * no errors, the rows of Cases must give exactly the errors listed, and the written files must
 * equal the schemas built in this process. A last test walks the type registry and requires a
 * description for the fields that data can name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunCrewrun.h"
#include "SchemaSubset.h"
#include "app/crewrun/TypeSchemas.h"
#include "platform/core/Reflection.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::ordered_json;

// Built on the first call and kept until the program ends, so the references and pointers handed
// out by the tests stay valid.
const crewrun::TypeSchemas& Schemas() {
    static const crewrun::TypeSchemas schemas = crewrun::TypeSchemas::Build();
    return schemas;
}

// The schema a file is written against, told by its shape as the loader tells it.
const Json& SchemaFor(const Json& doc) {
    // An "object" key means a template in both branches. Without it, a document with "objects" or
    // without "type" is a scene, so even {} is checked as one; only a "type" with no "objects"
    // makes it settings.
    if (doc.contains("objects") || !doc.contains("type")) {
        return doc.contains("object") ? Schemas().objectTemplate : Schemas().scene;
    }
    return doc.contains("object") ? Schemas().objectTemplate : Schemas().settings;
}

TEST(TypeSchemas, EveryShippedAssetValidates) {
    const std::filesystem::path root = crewtest::TestData("../../assets");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // Malformed JSON throws here and ends the test, while schema errors are collected for the
        // whole folder.
        const Json doc = Json::parse(in);
        ++files;
        for (const std::string& e : crewtest::SchemaErrors(SchemaFor(doc), doc))
            ADD_FAILURE() << std::filesystem::relative(entry.path(), root).string() << ": " << e;
    }
    // Guards against a wrong root or a nearly empty folder, where the loop would pass without
    // checking much.
    EXPECT_GT(files, 100);
}

// Mistakes the loader refuses are caught by the schemas as an editor shows them.
struct SchemaCase {
    // Becomes part of the test's name, so it must be unique among the rows and use only letters,
    // digits and underscores.
    const char* name;
    std::string doc;
    // The complete list in order: an extra error fails the row just as a missing one does.
    std::vector<std::string> errors;
};

// The fields are pasted in as raw JSON, so the caller passes a whole object with its braces.
std::string Crew(const std::string& fields) {
    return R"({"objects": [{"name": "Crew", "components": [{"type": "Korvane::CrewController", "fields": )" +
           fields + "}]}]}";
}

// The pointer to the place where Crew puts its fields; the two must change together.
const std::string kFields = "/objects/0/components/0/fields";

// Each row holds one mistake, so that one error is expected. The number rows lie outside the
// limits in the schema: 100000 is above 1000, and 0 is below 0.001.
std::vector<SchemaCase> Cases() {
    return {
        {"CrewTooLarge",
         Crew(R"({"totGuys": 100000})"),
         {kFields + "/totGuys: above the maximum 1000.0"}},
        {"PaceZero", Crew(R"({"speed": 0})"), {kFields + "/speed: below the minimum 0.001"}},
        {"MisspeltField", Crew(R"({"totGuy": 5})"), {kFields + "/totGuy: not a known key"}},
        {"NumberAsText",
         Crew(R"({"speed": "fast"})"),
         {kFields + "/speed: expected \"number\", got \"fast\""}},
        {"UnknownComponent",
         R"({"objects": [{"components": [{"type": "CrewControler"}]}]})",
         {"/objects/0/components/0/type: \"CrewControler\" is not one of the names"}},
        {"UnknownObjectKey",
         R"({"objects": [{"nmae": "A"}]})",
         {"/objects/0/nmae: not a known key"}},
        {"OverridesWithoutTemplate",
         R"({"objects": [{"overrides": []}]})",
         {"/objects/0: a form that is not allowed"}},
        {"EnumName",
         R"({"type": "KUI::KUISettings", "fields": {"pauseColor": "BLEU"}})",
         {"/fields/pauseColor: matches none of the allowed forms"}},
        {"ColourString",
         R"({"type": "platform::Material", "fields": {"colors": [{"name": "_Color", "value": "#12345"}]}})",
         {"/fields/colors/0/value: matches none of the allowed forms"}},
    };
}

// GoogleTest finds this by argument type, so it must stay in SchemaCase's namespace; without it a
// failing row would be printed as raw bytes.
void PrintTo(const SchemaCase& row, std::ostream* os) {
    *os << row.name;
}

class SchemaRows : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(SchemaRows, ReportTheMistakeAtItsPointer) {
    const Json doc = Json::parse(GetParam().doc);
    EXPECT_EQ(crewtest::SchemaErrors(SchemaFor(doc), doc), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(Rows, SchemaRows, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TypeSchemas, TheCommandWritesThemForEditors) {
    platform::testing::TempFolder dir;
    const std::string out = dir.File("schemas");
    const auto r = crewtest::RunCrewrun({"types", "--schema", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Pairs each file name with the schema it must hold, so a swap of two files would be noticed.
    const std::pair<const char*, const Json*> files[] = {
        {"scene.schema.json", &Schemas().scene},
        {"template.schema.json", &Schemas().objectTemplate},
        {"settings.schema.json", &Schemas().settings}};
    for (const auto& [name, expected] : files) {
        const Json written = Json::parse(platform::testing::TempFolder::Read(out + "/" + name));
        EXPECT_EQ(written, *expected) << name;
        EXPECT_EQ(written["$schema"], "http://json-schema.org/draft-07/schema#");
    }
    // "file" is a regular file, so no folder can be made beneath it. That is a failure while
    // writing, reported with 1 and not the 2 of a command line mistake.
    const auto bad = crewtest::RunCrewrun({"types", "--schema", dir.Write("file", "x") + "/sub"});
    EXPECT_EQ(bad.exitCode, 1);
}

}  // namespace

namespace {

// The reference is only useful complete: a new field needs its line where it is registered.
TEST(FieldReference, EveryFieldDataMayNameSaysWhatItMeans) {
    using platform::TypeCategory;
    for (const platform::TypeInfo* t : platform::TypeRegistry::All()) {
        // Only components, assets and structs are held to the rule; types of other categories are
        // passed over.
        if (t->category != TypeCategory::Component && t->category != TypeCategory::Asset &&
            t->category != TypeCategory::Struct)
            continue;
        for (const platform::FieldInfo& f : t->fields) {
            // Does not stop at the first gap, so one run lists all the fields that still need a
            // description.
            EXPECT_FALSE(f.description.empty())
                << t->name << "." << f.name
                << " has no description: give one (and its unit) in its .Field(...) registration";
        }
    }
}

}  // namespace
