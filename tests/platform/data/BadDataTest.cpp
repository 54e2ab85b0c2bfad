/*
 * Writes broken asset files into a scratch folder, loads them, and demands one exact error line
 * and no trace of the attempt. Each table row supplies files and the expected text; the fixture
 * writes the files and points the asset cache at them, and the shared test body takes counts,
 * loads the scene and compares. Helper functions build the JSON, mostly placing the bad part after
 * a healthy object so that work already begun has to be undone. A last test applies the same rule
 * to a template loaded through Resources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DataFixture.h"
#include "platform/data/Assets.h"
#include "platform/data/Resources.h"

namespace datatest {
namespace {

// A row lists just the files it adds. settings/Shared and templates/Follower are used by rows that
// do not list them, so they must already be under the root.
struct File {
    std::string path;  // under the asset root
    std::string text;
    // The link text is relative, so it resolves against the folder of the link: "LoopB.json"
    // inside templates/ means templates/LoopB.json.
    bool link = false;  // a symbolic link to `text` instead
};

// Has to match the default scene name of BadCase: loading "Bad" reads scenes/Bad.json.
const std::string kBad = "scenes/Bad.json";
// Prefix of the errors in fields built by MoverField. The index is 1 because AfterEarly puts its
// healthy object at 0; the Mover is the sole component, hence components/0.
const std::string kField = "scenes/Bad.json: /objects/1/components/0/fields/";

// One row of the table. The name also becomes the test's name and the name given to its scratch
// root, so it must be unique and made of letters, digits or underscores.
struct BadCase {
    const char* name;
    std::vector<File> files;
    // Compared in full with both the log line and LastError(), so a change in the wording of a
    // message has to be made here too.
    std::string expected;       // the one error line
    // Differs from "Bad" only in the row for a missing scene, which asks for a file that is not
    // there.
    std::string scene = "Bad";  // what is loaded
    // Rows of many MiB build their files when they run: the rows are copied whenever the
    // tests are listed, and every process of the suite lists them all.
    std::vector<File> (*bigFiles)() = nullptr;
};

// An object with hooks and an asset reference ahead of the bad part, so a half-done load
// would show as a hook call or a kept asset.
std::string AfterEarly(const std::string& object) {
    // The argument is pasted in as raw JSON, so it may hold several objects separated by commas;
    // they become /objects/1, /objects/2 and so on. A change to the early object's place would
    // shift the pointers in most expected texts.
    return R"({"objects": [{"id": "early", "name": "Early", "components": [{"type": "datatest::Recorder", )"
           R"("fields": {"label": "early", "settings": "settings/Shared"}}]}, )" +
           object + "]}";
}

// The value is raw JSON, so a string has to bring its own quotes: R"("fast")" gives "speed":
// "fast", while 1.5 gives a number. The id "me" lets wired calls in the value target this same
// object as "#me".
std::string MoverField(const std::string& field, const std::string& value) {
    return AfterEarly(R"({"id": "me", "components": [{"type": "datatest::Mover", "fields": {")" +
                      field + "\": " + value + "}}]}");
}

// Repeats a whole string, which the fill constructor of std::string cannot do: an emoji takes four
// bytes in UTF-8 and has to stay in one piece.
std::string Repeat(const std::string& text, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += text;
    return out;
}

// The brackets balance, so depth is the one thing wrong. The six levels around the field (file,
// objects, object, components, component, fields) count as well: 200 here makes 206, far over the
// limit of 128.
std::string Nested(int depth) {
    return MoverField("numbers", std::string(size_t(depth), '[') + std::string(size_t(depth), ']'));
}

// Joins n zeros with commas, with none before the first: 3 gives [0,0,0]. The row passes 100001,
// one element past the limit, and the elements are valid integers for the field.
std::string LongList(size_t n) {
    std::string list = "[";
    for (size_t i = 0; i < n; ++i)
        list += i ? ",0" : "0";
    return MoverField("numbers", list + "]");
}

// One root with 1000 empty children makes 1001 scene objects per instance. The object limits of
// the rows below are worked out from this number.
std::string Wide() {
    std::string children;
    for (int i = 0; i < 1000; ++i)
        children += i ? ",{}" : "{}";
    return R"({"object": {"name": "Wide", "children": [)" + children + "]}}";
}

// templates/Chain<i> holds an instance of Chain<i+1>.
std::vector<File> Chain(int length) {
    // A length of 40 writes Chain0 to Chain40. The scene needs Chain0, so Chain31 is the 32nd
    // template down, and its reference to Chain32 is the one that goes past 32. That is why the
    // expected error points into Chain31 and names Chain30 as the file that needed it.
    std::vector<File> files;
    for (int i = 0; i < length; ++i) {
        files.push_back(
            {"templates/Chain" + std::to_string(i) + ".json",
             R"({"object": {"template": "templates/Chain)" + std::to_string(i + 1) + "\"}}"});
    }
    // The last link is a plain object, so the chain ends properly and its length is the only thing
    // to report.
    files.push_back({"templates/Chain" + std::to_string(length) + ".json", R"({"object": {}})"});
    files.push_back({kBad, R"({"objects": [{"template": "templates/Chain0"}]})"});
    return files;
}

// 99 instances make 99 * 1001 = 99099 objects and still fit; the hundredth brings 100100, over
// 100000. It has index 99, hence /objects/99 in the expected error.
std::string ManyInstances() {
    std::string objects;
    for (int i = 0; i < 101; ++i)
        objects += std::string(i ? "," : "") + R"({"template": "templates/Wide"})";
    return R"({"objects": [)" + objects + "]}";
}

// Each file within its own limits, the load as a whole past its budget: the scene names
// four templates of 90 copies of Wide, whose prototypes add up.
std::vector<File> ManyLevels() {
    // A level makes 1 + 90 * 1001 = 90091 objects, under the 100000 of one file. Wide's own
    // prototype (1001) and Level0 to Level2 come to 271274. In Level3 the root and 28 copies reach
    // 299303, and the copy at index 28 would pass 300000, hence /object/children/28.
    std::vector<File> files{{"templates/Wide.json", Wide()}};
    std::string levels;
    for (int k = 0; k < 4; ++k) {
        std::string copies;
        for (int i = 0; i < 90; ++i)
            copies += std::string(i ? "," : "") + R"({"template": "templates/Wide"})";
        files.push_back({"templates/Level" + std::to_string(k) + ".json",
                         R"({"object": {"name": "L", "children": [)" + copies + "]}}"});
        // The levels are named by a reference field and not placed as instances, so the scene file
        // itself makes just four objects and stays far from its own limit.
        levels += std::string(k ? "," : "") +
                  R"({"components": [{"type": "datatest::Mover", "fields": {"spawn": )"
                  R"("templates/Level)" +
                  std::to_string(k) + "\"}}]}";
    }
    files.push_back({kBad, R"({"objects": [)" + levels + "]}"});
    return files;
}

// Five settings files of 14 MiB (mostly spaces): each within the file limit, not together.
std::vector<File> ManyBigFiles() {
    // Four files come to 56 MiB and fit in the 64 MiB of a load; the fifth would bring 70. The
    // error therefore names Big4 and the object at index 4 that needs it.
    std::vector<File> files;
    std::string objects;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "settings/Big" + std::to_string(i);
        // Whitespace after the closing brace is legal JSON, so the padding adds bytes without
        // adding anything to parse or any other error.
        files.push_back({name + ".json", R"({"type": "datatest::Settings"})" +
                                             std::string(14u * 1024u * 1024u, ' ')});
        objects += std::string(i ? "," : "") +
                   R"({"components": [{"type": "datatest::Mover", "fields": {"settings": ")" +
                   name + "\"}}]}";
    }
    files.push_back({kBad, R"({"objects": [)" + objects + "]}"});
    return files;
}

// The rows run from the shape of the file through objects, components, field values, references,
// assets, templates and wired calls to the size limits. A row should hold a single mistake, since
// the test demands exactly one line. Where a bad file is reached through another, the expected
// text names the bad file first and then who needed it, as in "(needed by scenes/Bad.json at
// /objects/1/template)". The row with one broken template used in several places expects just the
// first use to be named.
std::vector<BadCase> Cases() {
    return {
        {"MalformedJson",
         {{kBad, R"({"objects": [)"}},
         "scenes/Bad.json: not valid JSON: parse error at line 1, column 14: syntax error while "
         "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"TopLevelNotAnObject",
         {{kBad, "[]"}},
         R"(scenes/Bad.json: expected a scene {"name", "objects"} (a JSON object), got an array)"},
        {"UnknownTopLevelKey",
         {{kBad, R"({"objects": [], "extra": 1})"}},
         "scenes/Bad.json: /extra: unknown key 'extra' (expected name, objects)"},
        {"SceneMissing", {}, "scenes/Nope.json: file not found", "Nope"},
        {"UnknownObjectKey",
         {{kBad, AfterEarly(R"({"nmae": "X"})")}},
         "scenes/Bad.json: /objects/1/nmae: unknown key 'nmae' (did you mean 'name'? expected id, "
         "name, tag, layer, active, transform, components, children)"},
        // Overrides belong to template instances; without one there is nothing they change.
        {"OverridesWithoutATemplate",
         {{kBad, AfterEarly(R"({"overrides": [{"type": "datatest::Marker"}]})")}},
         "scenes/Bad.json: /objects/1/overrides: unknown key 'overrides' (expected id, name, tag, "
         "layer, active, transform, components, children)"},
        {"UnknownComponentType",
         {{kBad, AfterEarly(R"({"components": [{"type": "Nope"}]})")}},
         "scenes/Bad.json: /objects/1/components/0/type: unknown component type 'Nope'"},
        {"AssetTypeAsComponent",
         {{kBad, AfterEarly(R"({"components": [{"type": "datatest::Settings"}]})")}},
         "scenes/Bad.json: /objects/1/components/0/type: 'datatest::Settings' is not a component "
         "type"},
        {"TransformAsComponent",
         {{kBad, AfterEarly(R"({"components": [{"type": "platform::Transform"}]})")}},
         "scenes/Bad.json: /objects/1/components/0/type: every object has its Transform; set it "
         "with \"transform\""},
        {"InterpolateGivenNumber",
         {{kBad, AfterEarly(R"({"transform": {"interpolate": 0}})")}},
         "scenes/Bad.json: /objects/1/transform/interpolate: expected true or false, got the "
         "number 0"},
        {"UnknownField",
         {{kBad,
           AfterEarly(R"({"components": [{"type": "datatest::Marker", "fields": {"nope": 1}}]})")}},
         kField + "nope: datatest::Marker has no field 'nope' (did you mean 'note'? fields: "
                  "enabled, note, mover)"},
        {"FloatGivenString",
         {{kBad, MoverField("speed", R"("fast")")}},
         kField + "speed: expected a number, got the string \"fast\""},
        {"BoolGivenString",
         {{kBad, MoverField("flag", R"("yes")")}},
         kField + "flag: expected true or false, got the string \"yes\""},
        {"IntGivenFraction",
         {{kBad, MoverField("count", "1.5")}},
         kField + "count: expected an integer, got the number 1.5"},
        {"IntOutOfRangeOfItsField",
         {{kBad, MoverField("small", "300")}},
         kField + "small: the number 300 is out of range for this field"},
        {"FloatOutOfRange",
         {{kBad, MoverField("speed", "1e39")}},
         kField + "speed: the number 1e+39 is out of range for a float"},
        {"RepeatedKey",
         {{kBad, AfterEarly(R"({"id": "me", "components": [{"type": "datatest::Mover", )"
                            R"("fields": {"speed": 1, "count": 2, "speed": 3}}]})")}},
         kField + "speed: the key 'speed' is given twice in one object"},
        // Control characters from the data are escaped: the error stays one line and cannot
        // forge another.
        {"ControlCharactersInAKey",
         {{kBad,
           AfterEarly(
               R"({"components": [{"type": "datatest::Marker", "fields": {"a\nerror: b\r\f": 1}}]})")}},
         kField + "a\\nerror: b\\r\\u000c: datatest::Marker has no field 'a\\nerror: b\\r\\u000c' "
                  "(fields: enabled, note, mover)"},
        {"UnknownEnumName",
         {{kBad, MoverField("mode", R"("MEDIUM")")}},
         kField + "mode: unknown value \"MEDIUM\" of datatest::Mode (expected NONE, FAST, SLOW)"},
        {"EnumNumberNotAValue",
         {{kBad, MoverField("mode", "3")}},
         kField + "mode: 3 is not a value of datatest::Mode (expected NONE, FAST, SLOW or their "
                  "numbers)"},
        {"VectorOfWrongLength",
         {{kBad, MoverField("v3", "[1, 2]")}},
         kField + "v3: expected [x, y, z] or {\"x\", \"y\", \"z\"}, got an array of 2 elements"},
        {"BadColourText",
         {{kBad, MoverField("color", R"("#GG0000")")}},
         kField +
             "color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got the string \"#GG0000\""},
        {"FixedArrayOfWrongLength",
         {{kBad, MoverField("pair", "[1, 2, 3]")}},
         kField + "pair: expected an array of exactly 2 elements, got 3"},
        {"ListElementOfWrongType",
         {{kBad, MoverField("numbers", R"([1, "2"])")}},
         kField + "numbers/1: expected an integer, got the string \"2\""},
        {"StructUnknownField",
         {{kBad, MoverField("point", R"({"at": [0, 0, 0], "wiat": 1})")}},
         kField + "point/wiat: datatest::Waypoint has no field 'wiat' (did you mean 'wait'? "
                  "fields: at, wait)"},
        {"ReferenceNotText",
         {{kBad, MoverField("target", "5")}},
         kField +
             "target: expected null, \"#id\", \"#id/Type\" or an asset path, got the number 5"},
        {"DanglingReference",
         {{kBad, MoverField("target", R"("#nobody")")}},
         kField + "target: \"#nobody\" names no object or component in this file"},
        {"ReferencedObjectLacksTheComponent",
         {{kBad, MoverField("peer", R"("#early")")}},
         kField + "peer: \"#early\" has no datatest::Mover component"},
        {"ReferenceWithUnknownType",
         {{kBad, MoverField("target", R"("#early/Nope")")}},
         kField + "target: unknown component type 'Nope' in \"#early/Nope\""},
        {"MissingAsset",
         {{kBad, MoverField("settings", R"("settings/Nope")")}},
         kField + "settings: no asset 'settings/Nope' (file settings/Nope.json not found under the "
                  "asset root)"},
        {"AssetOfWrongType",
         {{kBad, MoverField("settings", R"("templates/Follower")")}},
         kField + "settings: 'templates/Follower' is a platform::ObjectTemplate, expected a "
                  "datatest::Settings"},
        {"AssetPathOutsideTheRoot",
         {{kBad, MoverField("settings", R"("../secret")")}},
         kField + "settings: asset path '../secret' may not contain empty, '.' or '..' segments"},
        // No file system holds these names: the mistake is the referring file's.
        {"AssetPathNameTooLong",
         {{kBad, MoverField("settings", "\"settings/" + std::string(300, 'x') + "\"")}},
         kField + "settings: a folder or file name in an asset path may not be longer than 250 "
                  "characters"},
        {"AssetPathTooLong",
         {{kBad, MoverField("settings",
                            "\"" + std::string(700, 'a') + "/" + std::string(700, 'b') + "\"")}},
         kField + "settings: an asset path may not be longer than 1024 characters"},
        {"BadAssetFile",
         {{"settings/Broken.json", R"({"type": "datatest::Settings", "fields": {"speed": true}})"},
          {kBad, MoverField("settings", R"("settings/Broken")")}},
         "settings/Broken.json: /fields/speed: expected a number, got true (needed by "
         "scenes/Bad.json at /objects/1/components/0/fields/settings)"},
        {"ObjectReferenceInAnAsset",
         {{"settings/Hash.json", R"({"type": "datatest::Settings", "fields": {"other": "#x"}})"},
          {kBad, MoverField("settings", R"("settings/Hash")")}},
         "settings/Hash.json: /fields/other: a reference to a datatest::Settings takes an asset "
         "path, got \"#x\" (needed by scenes/Bad.json at /objects/1/components/0/fields/settings)"},
        {"MissingTemplate",
         {{kBad, AfterEarly(R"({"template": "templates/Nope"})")}},
         "scenes/Bad.json: /objects/1/template: no asset 'templates/Nope' (file "
         "templates/Nope.json "
         "not found under the asset root)"},
        {"MisspeltTemplateSuggestsTheNearestFile",
         {{"templates/Walker.json", R"({"object": {"name": "Walker"}})"},
          {kBad, AfterEarly(R"({"template": "templates/Wlaker"})")}},
         "scenes/Bad.json: /objects/1/template: no asset 'templates/Wlaker' (did you mean "
         "'templates/Walker'?) (file templates/Wlaker.json not found under the asset root)"},
        {"MisspeltFolderSuggestsTheNearestPath",
         {{"templates/Walker.json", R"({"object": {"name": "Walker"}})"},
          {kBad, AfterEarly(R"({"template": "tempaltes/Walker"})")}},
         "scenes/Bad.json: /objects/1/template: no asset 'tempaltes/Walker' (did you mean "
         "'templates/Walker'?) (file tempaltes/Walker.json not found under the asset root)"},
        {"ABadTemplateIsReportedOnceWhereverItIsUsed",
         {{"templates/Broken.json",
           R"({"object": {"name": "Broken", "transform": {"scale": "big"}}})"},
          {"templates/Holder.json", R"({"object": {"template": "templates/Broken"}})"},
          {kBad,
           AfterEarly(
               R"({"template": "templates/Broken", "id": "first", "children": [{"id": "inner"}]}, )"
               R"({"template": "templates/Holder"}, {"template": "templates/Broken"}, )"
               R"({"components": [{"type": "datatest::Mover", "fields": {"target": "#first", )"
               R"("anchor": "#inner", "spawn": "templates/Broken"}}]})")}},
         "templates/Broken.json: /object/transform/scale: expected [x, y, z] or {\"x\", \"y\", "
         "\"z\"}, got the string \"big\" (needed by scenes/Bad.json at /objects/1/template)"},
        {"TemplatePathToAnotherAsset",
         {{kBad, AfterEarly(R"({"template": "settings/Shared"})")}},
         "scenes/Bad.json: /objects/1/template: 'settings/Shared' is a datatest::Settings, not an "
         "object template"},
        {"TemplateContainingItself",
         {{"templates/Loop.json",
           R"({"object": {"name": "Loop", "children": [{"template": "templates/Loop"}]}})"},
          {kBad, AfterEarly(R"({"template": "templates/Loop"})")}},
         "templates/Loop.json: /object/children/0/template: template 'templates/Loop' contains an "
         "instance of itself (needed by scenes/Bad.json at /objects/1/template)"},
        {"OverrideOfAMissingComponent",
         {{kBad,
           AfterEarly(
               R"({"template": "templates/Follower", "overrides": [{"type": "datatest::Recorder", "fields": {}}]})")}},
         "scenes/Bad.json: /objects/1/overrides/0/type: 'Follower' of template "
         "'templates/Follower' has no datatest::Recorder component"},
        {"OverrideOfAnUnknownObject",
         {{kBad,
           AfterEarly(
               R"({"template": "templates/Follower", "overrides": [{"object": "#nope", "type": "datatest::Marker"}]})")}},
         "scenes/Bad.json: /objects/1/overrides/0/object: template 'templates/Follower' has no "
         "object or component with the id \"#nope\" (expected \"#id\" of the template's file)"},
        {"DuplicateId",
         {{kBad, AfterEarly(R"({"id": "early"})")}},
         "scenes/Bad.json: /objects/1/id: the id \"early\" is already used in this file"},
        {"LayerOutOfRange",
         {{kBad, AfterEarly(R"({"layer": 32})")}},
         "scenes/Bad.json: /objects/1/layer: layer 32 is outside 0..31"},
        {"UnknownLayerName",
         {{kBad, AfterEarly(R"({"layer": "NoSuchLayer"})")}},
         "scenes/Bad.json: /objects/1/layer: unknown layer name \"NoSuchLayer\""},
        {"WiredUnknownMethod",
         {{kBad, MoverField("onDone", R"([{"target": "#early", "method": "Fly"}])")}},
         kField + "onDone/0/method: platform::SceneObject has no method 'Fly'"},
        {"WiredComponentNotOnTarget",
         {{kBad,
           MoverField(
               "onDone",
               R"([{"target": "#early", "component": "datatest::Mover", "method": "Ping"}])")}},
         kField + "onDone/0/target: \"#early\" has no datatest::Mover component"},
        {"WiredArgumentOfWrongKind",
         {{kBad,
           MoverField(
               "onDone",
               R"([{"target": "#me", "component": "datatest::Mover", "method": "SetCount", "arg": "ten"}])")}},
         kField + "onDone/0/arg: datatest::Mover.SetCount takes an int argument, got the string "
                  "\"ten\""},
        {"WiredArgumentMissing",
         {{kBad,
           MoverField(
               "onDone",
               R"([{"target": "#me", "component": "datatest::Mover", "method": "SetCount"}])")}},
         kField + "onDone/0: datatest::Mover.SetCount takes an int argument; expected \"arg\""},
        {"WiredArgumentNotTaken",
         {{kBad,
           MoverField(
               "onDone",
               R"([{"target": "#me", "component": "datatest::Mover", "method": "Ping", "arg": 1}])")}},
         kField + "onDone/0/arg: datatest::Mover.Ping takes no argument"},
        {"NestingTooDeep",
         {{kBad, Nested(200)}},
         "scenes/Bad.json: nesting is deeper than the limit of 128 levels"},
        {"ArrayTooLong",
         {{kBad, LongList(100001)}},
         "scenes/Bad.json: an array or object has more than the limit of 100000 elements"},
        {"FileTooLarge",
         {},
         "scenes/Bad.json: file is larger than the limit of 16 MiB",
         "Bad",
         [] {
             // The spaces alone fill the 16 MiB, so the JSON in front of them takes the file over
             // the limit whatever its length.
             return std::vector<File>{
                 {kBad, AfterEarly("{}") + std::string(16u * 1024u * 1024u, ' ')}};
         }},
        {"FilesNestedTooDeep", Chain(40),
         "templates/Chain31.json: /object/template: files need each other more than 32 deep "
         "(needed by templates/Chain30.json at /object/template)"},
        {"TooManyObjectsThroughTemplates",
         {{"templates/Wide.json", Wide()}, {kBad, ManyInstances()}},
         "scenes/Bad.json: /objects/99: the file makes more than the limit of 100000 scene "
         "objects"},
        {"TooManyObjectsInAllTheFilesOfALoad", ManyLevels(),
         "templates/Level3.json: /object/children/28: this load makes more than the limit of "
         "300000 scene objects in all its files (needed by scenes/Bad.json at "
         "/objects/3/components/0/fields/spawn)"},
        {"LoopOfLinks",
         {{"templates/LoopA.json", "LoopB.json", true},
          {"templates/LoopB.json", "LoopA.json", true},
          {kBad, AfterEarly(R"({"template": "templates/LoopA"})")}},
         "templates/LoopA.json: cannot reach the file: Too many levels of symbolic links (needed "
         "by scenes/Bad.json at /objects/1/template)"},
        // A name from data is cut to a readable length with its length said.
        {"LongTypeNameIsCut",
         {},
         "scenes/Bad.json: /objects/1/components/0/type: unknown component type '" +
             std::string(39, 'A') + "...' (160000 characters)",
         "Bad",
         [] {
             // The message keeps 39 characters, adds "..." and states the full length. The type
             // name has no other flaw than being unknown, so the cut is what this row shows.
             return std::vector<File>{{kBad, AfterEarly(R"({"components": [{"type": ")" +
                                                        std::string(160000, 'A') + "\"}]}")}};
         }},
        {"LongEmojiTypeNameIsCutBetweenCharacters",
         {},
         "scenes/Bad.json: /objects/1/components/0/type: unknown component type '" +
             Repeat("\U0001F600", 9) + "...' (40000 characters)",
         "Bad",
         [] {
             // Nine emoji take 36 bytes and a tenth would end at byte 40, past the 39 that the row
             // above keeps, so the cut falls after the ninth. The length is given in characters:
             // 40000, not the 160000 bytes they occupy.
             return std::vector<File>{{kBad, AfterEarly(R"({"components": [{"type": ")" +
                                                        Repeat("\U0001F600", 40000) + "\"}]}")}};
         }},
        {"LongKeyIsCutInPointerAndMessage",
         {},
         "scenes/Bad.json: /objects/1/" + std::string(39, 'k') + "...: unknown key '" +
             std::string(39, 'k') +
             "...' (100000 characters) (expected id, name, tag, layer, active, transform, "
             "components, children)",
         "Bad",
         [] {
             // The key turns up twice in the error, in the pointer and in the quoted name. Both
             // are cut to 39 characters, but the length is stated only after the quoted name.
             return std::vector<File>{
                 {kBad, AfterEarly("{\"" + std::string(100000, 'k') + "\": 1}")}};
         }},
        {"TooManyBytesInAllTheFilesOfALoad",
         {},
         "settings/Big4.json: the files of this load are larger than the limit of 64 MiB in all "
         "(needed by scenes/Bad.json at /objects/4/components/0/fields/settings)",
         "Bad",
         ManyBigFiles},
    };
}

// Runs the one test body below once per row, on top of the world, cache and scene manager that
// DataTest provides.
class BadDataTest : public DataTest, public ::testing::WithParamInterface<BadCase> {
protected:
    void SetUp() override {
        const BadCase& c = GetParam();
        // The conditional yields a vector of its own in both cases, a fresh one from bigFiles() or
        // a copy of files, and the loop keeps it alive until the last file is written.
        for (const File& f : c.bigFiles ? c.bigFiles() : c.files) {
            if (f.link) {
                // The link is made directly and not through Write. create_symlink does not create
                // parent folders, so the folder of the link has to exist by now. The target need
                // not exist yet, which lets two links point at each other.
                std::filesystem::create_symlink(f.text, root_.Path() + "/" + f.path);
            } else {
                root_.Write(f.path, f.text);
            }
        }
        Cache().Root(root_.Path());
    }

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
    // used in a member initialiser. As a member, the root lasts through the whole test body.
    ScratchRoot root_{GetParam().name};
};

// Everything is measured before the load and compared after it, so the test covers any row without
// knowing how far that load got before it failed.
TEST_P(BadDataTest, GivesOneErrorAndCreatesNothing) {
    const BadCase& c = GetParam();
    SceneManager& scenes = Scenes();
    // Stands in the active scene before the load and must come through it untouched. It is added
    // before the counts are taken, so its own creation and hooks are part of the baseline.
    auto& keeper = world.Add<Recorder>("Keeper");
    keeper.label = "keeper";
    Scene& before = scenes.ActiveScene();
    const size_t roots = before.RootCount();
    const size_t live = Object::LiveCount();
    const size_t hooks = Recorder::Log().size();
    // Clears whatever the setup logged, so the single line demanded below can only come from the
    // load.
    world.Log().Clear();

    EXPECT_EQ(scenes.LoadScene(c.scene), nullptr);

    // An assertion that stops the test, because the next two lines read element 0 and an empty log
    // has none.
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(world.Log().Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(world.Log().Lines()[0].text, c.expected);
    EXPECT_EQ(scenes.LastError(), c.expected);
    // A half-built object, a template prototype or an asset still held would raise this count
    // above the one taken before the load.
    EXPECT_EQ(Object::LiveCount(), live);
    // Most rows name settings/Shared in the early object, so an asset kept from a failed load
    // would show here as a count above 0.
    EXPECT_EQ(Cache().Count(), 0u);
    // The early object is a Recorder too. If it had been created or enabled before the bad part
    // was found, its hooks would have lengthened the log.
    EXPECT_EQ(Recorder::Log().size(), hooks);
    // Compares addresses: the same scene must still be active, not an equal one put back in its
    // place.
    EXPECT_EQ(&scenes.ActiveScene(), &before);
    EXPECT_EQ(before.RootCount(), roots);
    EXPECT_EQ(world.GetEngine().SceneCount(), 1u);
    // Shows that the failed load did not unload or switch off what was already there, which the
    // counts alone would not tell.
    EXPECT_TRUE(keeper.IsActiveAndEnabled());
}

// Rows print as their names (test lists, failures), not as the bytes of the struct.
void PrintTo(const BadCase& row, std::ostream* os) {
    *os << row.name;
}

// GoogleTest builds test names from the returned text, which is why row names hold no spaces or
// punctuation. Without this function the rows would be known by their index.
INSTANTIATE_TEST_SUITE_P(Rows, BadDataTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Templates and assets loaded on their own follow the same rule.
TEST_F(DataTest, BadTemplateLoadedAsAResourceKeepsNothing) {
    ScratchRoot root("template");
    // The asset reference stands before the bad label, so an asset picked up on the way has to be
    // let go again for the cache count to be 0.
    root.Write("resources/KUI/Broken.json",
               R"({"object": {"components": [{"type": "datatest::Recorder", "fields": )"
               R"({"settings": "settings/Shared", "label": 3}}]}})");
    Cache().Root(root.Path());
    // Taken after the root is set and before the load, so the comparison at the end covers the
    // load alone.
    const size_t live = Object::LiveCount();

    // The path is given without the resources/ folder and the .json ending, while the expected
    // error names the file with both.
    EXPECT_EQ(Resources::LoadTemplate("KUI/Broken"), nullptr);
    ASSERT_EQ(world.Log().Lines().size(), 1u);
    EXPECT_EQ(
        world.Log().Lines()[0].text,
        "resources/KUI/Broken.json: /object/components/0/fields/label: expected a string, got "
        "the number 3");
    // No prototype object and no Settings asset may outlive the failed load, even though no scene
    // was involved.
    EXPECT_EQ(Object::LiveCount(), live);
    EXPECT_EQ(Cache().Count(), 0u);
}

}  // namespace
}  // namespace datatest
