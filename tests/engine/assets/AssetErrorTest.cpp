/*
 * Pins down the exact error lines the asset database gives for broken scenes, templates and data
 * assets. Each entry of a table holds the files to write, the one to load and the lines expected;
 * a single parameterised test runs them all and also checks that a failed load leaves no object
 * behind and wakes no component. A second, smaller suite loads several files through one database,
 * to show how errors add up and when a broken template is not reported again.
 */
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetFixture.h"

namespace asset_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Picks the database call a case goes through: a scene load returns a bool, the other two return a
// pointer that is null on failure.
enum class Load { Scene, Template, Asset };

struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Pairs of path and text, written before the load. The list is empty where the file itself is
    // missing or its path is refused. The text is a std::string because one case has a NUL byte
    // inside: it passes its length, 30, since a plain literal would be cut at the NUL, after 15
    // characters.
    std::vector<std::pair<std::string, std::string>> files;
    Load load;
    // The file asked for, which need not be the one at fault: loading scenes/s.json can give a
    // line that starts with templates/missing.json.
    const char* path;
    // A line is the file, then the JSON pointer of the bad value, then the message. Text that
    // cannot be parsed has no values to point at, so it gives a line and column instead. Problems
    // of the whole file, such as its size or its absence, follow the file name directly.
    std::vector<std::string> errors;  // exactly these lines, in this order
};

// GoogleTest finds this function by its argument's type and prints the case by name instead of
// dumping the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// The fixture already is a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AssetErrorTest : public AssetFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AssetErrorTest, ReportsExactlyTheseLines) {
    const ErrorCase& c = GetParam();
    // All the files must be on disk before the load, as a scene reads its templates and data
    // assets while it loads.
    for (const auto& [path, text] : c.files) Write(path, text);
    // Starts as false, so a new kind of load needs its own case below; without one nothing would
    // be loaded and the error list would stay empty.
    bool loaded = false;
    switch (c.load) {
        case Load::Scene: loaded = Assets().LoadScene(c.path); break;
        case Load::Template: loaded = Assets().Template(c.path) != nullptr; break;
        case Load::Asset: loaded = Assets().Asset(c.path) != nullptr; break;
    }
    EXPECT_FALSE(loaded);
    // The whole list is compared, so an extra line fails as well as a missing one. Component
    // fields come in the order of their names: in MissingId, chain stands before target though the
    // file has them the other way round. A broken template's own lines come before the line of the
    // file that uses it. Overrides are checked after all entries are built, so a bad template in
    // /objects/1 is reported before a bad override in /objects/0.
    EXPECT_THAT(Assets().Errors(), ElementsAreArray(c.errors));
    // A scene is built whole or not at all: objects without a fault, such as "A" in
    // WrongValueType, must not stay behind either.
    EXPECT_THAT(RootNames(), IsEmpty());
    // Components of a file that fails must not wake, even those read before the error was met.
    EXPECT_THAT(AwakeLog(), IsEmpty());
    // Every error line also went to the log.
    for (const std::string& line : c.errors) EXPECT_TRUE(capture_->Contains(line)) << line;
}

// Several cases sit just past a limit, and their numbers follow from the text. In the nesting case
// the opening brace is level 1 and the brackets start at column 13, so level 129 is the 128th
// bracket, at column 140. In the size case 13 characters, 4194304 spaces and 2 more characters
// make 4194319 bytes. A change to the text before the fault moves the column in the expected line.
// A truncated text is reported one column past its end: 21 characters give column 22.
const ErrorCase kCases[] = {
    {"SyntaxErrorGivesLineAndColumn",
     {{"scenes/s.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: line 3, column 18: syntax error while parsing object key - unexpected '}'; expected string "
      "literal"}},
    {"TruncatedFile",
     {{"templates/t.json", "{\"root\": {\"name\": \"A\""}},
     Load::Template,
     "templates/t.json",
     {"templates/t.json: line 1, column 22: syntax error while parsing object - unexpected end of input; expected "
      "'}'"}},
    {"DeepNestingIsRefusedBeforeParsing",
     {{"scenes/s.json", "{\"objects\": " + std::string(200, '[') + std::string(200, ']') + "}"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: line 1, column 140: nesting deeper than 128 levels"}},
    {"NumberOutOfRange",
     {{"scenes/s.json", R"({"objects": [{"position": [1e999, 0, 0]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/position/0: number 1e999 is out of range (line 1, column 28)"}},
    {"NumberBeyondAFloat",
     {{"scenes/s.json", R"({"objects": [{"scale": 1e39}, {"position": [0, 3.5e38, 0]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/scale: number 1e+39 is out of range",
      "scenes/s.json: /objects/1/position/1: number 3.5e+38 is out of range"}},
    {"NulByte",
     {{"scenes/s.json", std::string("{\"objects\": []}\0{\"objects\": 3", 30)}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: line 1, column 16: a NUL byte, which JSON text cannot hold"}},
    {"FileOverTheSizeLimit",
     {{"scenes/s.json", "{\"objects\": [" + std::string(4u << 20, ' ') + "]}"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: 4194319 bytes, over the limit of 4194304 bytes for this kind of file"}},
    {"MoreComponentsThanAnObjectHolds",
     {{"templates/t.json", [] {
           // Built in a loop because the case needs 65 entries, one more than an object can hold.
           std::string components;
           // The comma goes before every entry but the first, as JSON allows none after the last.
           for (int i = 0; i < 65; ++i) components += std::string(i ? "," : "") + R"({"type": "Probe"})";
           // The error points at the list and not at an entry, as it is the number of components
           // that is wrong.
           return R"({"root": {"components": [)" + components + "]}}";
       }()}},
     Load::Template,
     "templates/t.json",
     {"templates/t.json: /root/components: 65 components; an object holds at most 64"}},
    {"MoreObjectsThanAFileBuilds",
     {{"templates/t.json", R"({"root": {"children": [)" + [] {
           // With its root this template makes 999 + 1 = 1000 game objects and no components, a
           // round number for the sum in the scene below.
           std::string children;
           for (int i = 0; i < 999; ++i) children += std::string(i ? "," : "") + "{}";
           return children;
       }() + "]}}"},
      {"scenes/s.json", R"({"objects": [)" + [] {
           // A hundred copies of 1000 objects reach the limit of 100000 exactly and are still
           // allowed. The copy at index 100 is the first to go over, so the expected pointer is
           // /objects/100.
           std::string copies;
           // One copy over the limit is enough, since nothing more is built after the error.
           for (int i = 0; i < 101; ++i) copies += std::string(i ? "," : "") + R"({"template": "templates/t.json"})";
           return copies;
       }() + "]}"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/100/template: the file builds more than 100000 objects (game objects and "
      "components); nothing more is built"}},
    {"UnknownComponentType",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Probe"}, {"type": "Rope"}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/components/1/type: unknown component type \"Rope\""}},
    {"TypeThatIsNotAComponent",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Settings"}, {"fields": {}}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/components/0/type: \"Settings\" is not a component type",
      "scenes/s.json: /objects/0/components/1: missing \"type\""}},
    {"UnknownField",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Probe", "fields": {"lenght": 2}}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/components/0/fields/lenght: Probe has no field \"lenght\""}},
    {"WrongValueType",
     {{"scenes/s.json",
       R"({"objects": [{"name": "A"}, {"components": [{"type": "Marker"}, {"type": "Probe", "fields": {"length": "2", "offset": [1, "x", 3]}}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/1/components/1/fields/length: expected a number, found string",
      "scenes/s.json: /objects/1/components/1/fields/offset/1: expected a number, found string"}},
    {"MissingId",
     {{"scenes/s.json",
       R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"target": "nowhere", "chain": ["a", "gone"]}}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/components/0/fields/chain/1: no object with id \"gone\" in this file",
      "scenes/s.json: /objects/0/components/0/fields/target: no object with id \"nowhere\" in this file"}},
    {"DuplicateId",
     {{"scenes/s.json", R"({"objects": [{"id": "a"}, {"children": [{"id": "a"}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/1/children/0/id: duplicate id \"a\" (first at /objects/0/id)"}},
    {"WrongReferenceTypes",
     {{"scenes/s.json", R"({"objects": [{"id": "m", "components": [{"type": "Marker"}]},
         {"components": [{"type": "Probe", "fields": {
            "other": "m", "settings": "m", "chain": [{"id": "m", "component": "Marker"}],
            "prefab": {"asset": "data/o.json"}}}]},
         {"components": [{"type": "Probe", "fields": {"settings": {"asset": "data/o.json"}}}]}]})"},
      {"data/o.json", R"({"type": "OtherSettings"})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/1/components/0/fields/chain/0: Marker is not a Probe",
      "scenes/s.json: /objects/1/components/0/fields/other: object \"m\" has no Probe component",
      "scenes/s.json: /objects/1/components/0/fields/prefab: \"data/o.json\" is a OtherSettings, not a GameObject",
      "scenes/s.json: /objects/1/components/0/fields/settings: object \"m\" is a game object, not a Settings",
      "scenes/s.json: /objects/2/components/0/fields/settings: \"data/o.json\" is a OtherSettings, not a Settings"}},
    {"MalformedReferences",
     {{"scenes/s.json", R"({"objects": [{"components": [{"type": "Probe", "fields": {
         "target": 3, "other": {"id": "a", "asset": "data/x.json"}, "prefab": {"template": "../outside.json"},
         "settings": {"asset": "data/x.json", "component": "Marker"}, "anyComponent": {"id": "a", "kind": 1}}}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/components/0/fields/anyComponent/kind: unknown key (expected id, template, asset, "
      "component)",
      "scenes/s.json: /objects/0/components/0/fields/other: a reference names exactly one of \"id\", \"template\" or "
      "\"asset\"",
      "scenes/s.json: /objects/0/components/0/fields/prefab/template: \"../outside.json\" is not a path inside the "
      "asset folder",
      "scenes/s.json: /objects/0/components/0/fields/settings: \"component\" selects a component of an object; a data "
      "asset has none",
      "scenes/s.json: /objects/0/components/0/fields/target: expected a reference (an id, {\"template\": path} or "
      "{\"asset\": path}), found number"}},
    {"TemplateCycleThroughAnotherTemplate",
     {{"templates/a.json", R"({"root": {"children": [{"template": "templates/b.json"}]}})"},
      {"templates/b.json", R"({"root": {"children": [{"template": "templates/a.json"}]}})"}},
     Load::Template,
     "templates/a.json",
     {"templates/b.json: /root/children/0/template: template cycle: templates/a.json -> templates/b.json -> "
      "templates/a.json",
      "templates/a.json: /root/children/0/template: cannot load \"templates/b.json\""}},
    {"TemplateThatIsAnInstanceOfItself",
     {{"templates/self.json", R"({"root": {"template": "templates/self.json"}})"}},
     Load::Template,
     "templates/self.json",
     {"templates/self.json: /root/template: template cycle: templates/self.json -> templates/self.json"}},
    {"VariantWhoseBaseRefersToTheVariant",
     // The variant's root is a copy of the base, so there is no variant root yet for the base to name.
     {{"templates/variant.json", R"({"root": {"template": "templates/base.json"}})"},
      {"templates/base.json",
       R"({"root": {"components": [{"type": "Probe", "fields": {"prefab": {"template": "templates/variant.json"}}}]}})"}},
     Load::Template,
     "templates/variant.json",
     {"templates/base.json: /root/components/0/fields/prefab: template cycle: templates/variant.json -> "
      "templates/base.json -> templates/variant.json",
      "templates/variant.json: /root/template: cannot load \"templates/base.json\""}},
    {"MissingTemplateFile",
     {{"scenes/s.json", R"({"objects": [{"template": "templates/missing.json", "id": "x"},
                                        {"components": [{"type": "Probe", "fields": {"target": "x"}}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"templates/missing.json: no such file",
      "scenes/s.json: /objects/0/template: cannot load \"templates/missing.json\""}},
    {"MissingSceneFile", {}, Load::Scene, "scenes/none.json", {"scenes/none.json: no such file"}},
    {"PathOutsideTheAssetFolder", {}, Load::Template, "../x.json", {"../x.json: not a path inside the asset folder"}},
    {"WrongDocumentShapes",
     {{"scenes/s.json", R"([{"name": "A"}])"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: expected a scene {\"objects\": [...]}, found array"}},
    {"DataAssetProblems",
     {{"data/d.json", R"({"type": "Probe", "fields": [], "notes": "x"})"}},
     Load::Asset,
     "data/d.json",
     {"data/d.json: /type: \"Probe\" is not a data asset type", "data/d.json: /fields: expected an object of fields, found array",
      "data/d.json: /notes: unknown key (expected type, fields)"}},
    {"OverridesThatDoNotMatchTheTemplate",
     {{"templates/t.json", R"({"root": {"components": [{"type": "Probe"}], "children": [{"name": "Arm"}]}})"},
      {"scenes/s.json", R"({"objects": [{"template": "templates/t.json",
         "fields": {"Marker": {"tag": 1}, "Probe": {"length": true}, "Nope": {}},
         "children": {"Leg": {}, "Arm": {"fields": {"Probe": {}}, "components": []}, "": {}},
         "components": []}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/children/: a child path must name a child",
      "scenes/s.json: /objects/0/children/Arm/components: unknown key (expected name, id, layer, active, position, "
      "rotation, scale, fields, children)",
      "scenes/s.json: /objects/0/children/Arm/fields/Probe: \"Arm\" has no Probe component",
      "scenes/s.json: /objects/0/children/Leg: \"t\" has no child \"Leg\"",
      "scenes/s.json: /objects/0/components: unknown key (expected template, name, id, layer, active, position, "
      "rotation, scale, fields, children)",
      "scenes/s.json: /objects/0/fields/Marker: \"t\" has no Marker component",
      "scenes/s.json: /objects/0/fields/Nope: unknown component type \"Nope\"",
      "scenes/s.json: /objects/0/fields/Probe/length: expected a number, found boolean"}},
    {"AComponentsOwnCheckFailsTheFileAtTheComponent",
     {{"scenes/s.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Marker", "fields": {"tag": -2}}]}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/1/components/0: tag must not be negative, found -2"}},
    {"AnOverrideIsCheckedAtTheOverrideAndABadTemplateFailsItsUsers",
     {{"templates/good.json", R"({"root": {"components": [{"type": "Marker"}]}})"},
      {"templates/bad.json", R"({"root": {"components": [{"type": "Marker", "fields": {"tag": -1}}]}})"},
      {"scenes/s.json", R"({"objects": [{"template": "templates/good.json", "fields": {"Marker": {"tag": -3}}},
                                         {"template": "templates/bad.json"}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"templates/bad.json: /root/components/0: tag must not be negative, found -1",
      "scenes/s.json: /objects/1/template: cannot load \"templates/bad.json\"",
      "scenes/s.json: /objects/0/fields/Marker: tag must not be negative, found -3"}},
    {"OneComponentOverriddenTwice",
     {{"templates/t.json", R"({"root": {"components": [{"type": "SubProbe"}]}})"},
      {"scenes/s.json", R"({"objects": [{"template": "templates/t.json",
         "fields": {"SubProbe": {"chain": ["x"]}, "Probe": {"chain": ["x"]}}, "id": "x"}]})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/fields/SubProbe: this SubProbe is already overridden at /objects/0/fields/Probe"}},
    {"SeveralErrorsOfOneFileTogether",
     {{"scenes/s.json", R"({"objects": [
         {"name": "A", "layer": 40, "posiiton": [0, 0, 0], "components": [{"type": "Probe", "fields": {"count": 1.5}}]},
         {"name": 7, "scale": [1, 2], "rotation": "up", "active": 1, "children": {}},
         "loose", {"components": {"type": "Probe"}}], "version": 2})"}},
     Load::Scene,
     "scenes/s.json",
     {"scenes/s.json: /objects/0/layer: layer must be 0..31, found 40",
      "scenes/s.json: /objects/0/posiiton: unknown key (expected name, id, layer, active, position, rotation, scale, "
      "components, children)",
      "scenes/s.json: /objects/0/components/0/fields/count: expected an integer, found number",
      "scenes/s.json: /objects/1/active: expected a boolean, found number",
      "scenes/s.json: /objects/1/name: expected a string, found number",
      "scenes/s.json: /objects/1/rotation: expected Euler angles [x, y, z] in degrees, found string",
      "scenes/s.json: /objects/1/scale: expected an array of numbers of 3 values, found 2",
      "scenes/s.json: /objects/1/children: expected an array of object entries, found object",
      "scenes/s.json: /objects/2: expected an object entry, found string",
      "scenes/s.json: /objects/3/components: expected an array of components, found object",
      "scenes/s.json: /version: unknown key (expected objects)"}},
};

// Names each test after its case instead of its index, as in
// Cases/AssetErrorTest.ReportsExactlyTheseLines/NulByte, so one case can be run by a filter and
// keeps its name when the table grows.
INSTANTIATE_TEST_SUITE_P(Cases, AssetErrorTest, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// For tests that make several loads in a row through one database and so do not fit the table's
// pattern of one load for each case.
class AssetErrorCacheTest : public AssetFixture {};

// Covers what the table cannot: the template's failure is remembered between loads, while each
// scene that needs it still fails with a line of its own.
TEST_F(AssetErrorCacheTest, ABrokenTemplateIsReportedOnceAndEachUserSaysItCannotLoadIt) {
    // The layer must be 0 to 31, so this template fails on its own, whoever uses it.
    Write("templates/bad.json", R"({"root": {"layer": -1}})");
    Write("scenes/a.json", R"({"objects": [{"template": "templates/bad.json"}]})");
    // Here the template is used one level down, so the pointer in the expected line runs through
    // /children/0.
    Write("scenes/b.json", R"({"objects": [{"children": [{"template": "templates/bad.json"}]}]})");

    EXPECT_FALSE(Assets().LoadScene("scenes/a.json"));
    EXPECT_FALSE(Assets().LoadScene("scenes/b.json"));
    // Asking for the broken template directly gives null again but adds no line, which is why the
    // list below ends with the second scene.
    EXPECT_EQ(Assets().Template("templates/bad.json"), nullptr);
    // The list grows over all three calls: one line for the template, from the first load, then
    // one for each scene in the order they were loaded.
    EXPECT_THAT(Assets().Errors(),
                ElementsAreArray({"templates/bad.json: /root/layer: layer must be 0..31, found -1",
                                  "scenes/a.json: /objects/0/template: cannot load \"templates/bad.json\"",
                                  "scenes/b.json: /objects/0/children/0/template: cannot load \"templates/bad.json\""}));
}

}  // namespace
}  // namespace asset_test
