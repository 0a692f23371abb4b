/*
 * Runs the check of a whole asset folder and compares the lines it returns. The tests write small
 * files into the fixture's folder, some sound and some broken, and call the check on it. The
 * results must be complete and in a fixed order, and the check must neither wake a component nor
 * log an error of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetCheck.h"
#include "engine/assets/AssetFixture.h"

namespace asset_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AssetCheckTest : public AssetFixture {};

TEST_F(AssetCheckTest, ChecksEveryKindOfFileWithoutWakingAnything) {
    Write("build.json", R"({"scenes": ["scenes/a.json", "scenes/gone.json"]})");
    Write("scenes/a.json", R"({"objects": [{"template": "templates/bad.json"}, {"components": [{"type": "Probe"}]}]})");
    Write("scenes/b.json", R"({"objects": [{"template": "templates/bad.json"}]})");
    Write("templates/bad.json", R"({"root": {"components": [{"type": "Probe", "fields": {"count": "x"}}]}})");
    Write("templates/good.json", R"({"root": {"components": [{"type": "Probe"}]}})");
    Write("levels/l1.json", "{\"root\": {\n  \"name\": \"L1\"\n  \"layer\": 2}}");
    Write("data/d.json", R"({"type": "Settings", "fields": {"volume": []}})");
    Write("themes/t.json", "[1, 2");
    Write("notes.txt", "not json, not checked");

    // Files are visited by path, but a template's line comes out when the first scene that uses it
    // is checked, so templates/bad.json stands before scenes/a.json. It is reported once, though
    // scenes/b.json uses it too. Columns point at the last character of the unexpected token (two
    // spaces and the seven characters of "layer" make 9) or one past the end of the text.
    EXPECT_THAT(engine::CheckAssets(dir_),
                ElementsAre("build.json: /scenes/1: no scene file \"scenes/gone.json\"",
                            "data/d.json: /fields/volume: expected a number, found array",
                            "levels/l1.json: line 3, column 9: syntax error while parsing object - unexpected string "
                            "literal; expected '}'",
                            "templates/bad.json: /root/components/0/fields/count: expected an integer, found string",
                            "scenes/a.json: /objects/0/template: cannot load \"templates/bad.json\"",
                            "scenes/b.json: /objects/0/template: cannot load \"templates/bad.json\"",
                            "themes/t.json: line 1, column 6: syntax error while parsing array - unexpected end of "
                            "input; expected ']'"));
    EXPECT_THAT(AwakeLog(), IsEmpty());
    // The check keeps quiet: the caller prints the lines.
    EXPECT_EQ(capture_->Count(engine::LogLevel::Error), 0u);
}

TEST_F(AssetCheckTest, AGoodFolderHasNoErrorsAndAMissingSceneListIsOne) {
    Write("scenes/a.json", R"({"objects": [{"template": "templates/good.json"}]})");
    Write("templates/good.json", R"({"root": {"components": [{"type": "Probe"}]}})");
    // The scene itself is sound, so the missing list is the only line.
    EXPECT_THAT(engine::CheckAssets(dir_), ElementsAre("build.json: no such file"));

    Write("build.json", R"({"scenes": ["scenes/a.json"]})");
    // The same folder passes once the list is there: each call looks at the files anew.
    EXPECT_THAT(engine::CheckAssets(dir_), IsEmpty());
    EXPECT_THAT(engine::CheckAssets(dir_ / "nowhere"), ElementsAre((dir_ / "nowhere").string() + ": no such folder"));
}

}  // namespace
}  // namespace asset_test
